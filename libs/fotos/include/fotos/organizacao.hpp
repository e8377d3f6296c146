#pragma once
// What one organisation is asked to do and what it gives back: its options, its result and the problems met.
#include <cstdint>
#include <string>
#include <vector>

#include "fotos/modelo.hpp"

namespace fotos {

struct OpcoesOrganizar {
  Caminho destino;                 // the library folder is created inside it
  bool separarParecidas = false;   // the smaller photos of every similar group go to the review folder
  bool usarDataDoArquivo = false;  // undated kept items take their file's modification time as date
};

struct Problema {
  std::string item;    // location text of the file concerned (mostrar_local)
  std::string motivo;  // what went wrong, in the current language
  friend bool operator==(const Problema&, const Problema&) = default;
};

struct ResultadoOrganizacao {
  Caminho pasta;                      // the library folder created by the run
  Caminho relatorio;                  // the HTML report inside it
  std::uint64_t copiadas = 0;         // copies outside the review folder
  std::uint64_t bytes = 0;            // recorded sizes of every copy made, review folder included
  std::uint64_t datas_gravadas = 0;   // copies that received an Exif date
  std::uint64_t datas_ajustadas = 0;  // copies whose file times were set
  std::uint64_t sem_data = 0;         // copies outside the review folder without a date
  std::uint64_t para_revisar = 0;     // copies in the review folder
  std::uint64_t albuns = 0;           // album names that received at least one link
  std::uint64_t iguais_deixadas = 0;  // from the analysis summary
  std::uint64_t bytes_economizados = 0;
  std::vector<Problema> problemas;  // in the order they arose
  bool interrompida = false;        // the run was stopped (cancel, or the window closed) before its end
  std::uint64_t nao_copiadas = 0;   // kept items that the stop left uncopied (neither copied nor a problem)
  // The report files that could not be written (the disk filled up meanwhile, say), and why the first of them
  // could not: the copies made stay, and this result is all the record the run has of them.
  std::vector<Caminho> relatorios_nao_gravados;
  std::string erro_relatorios;
};

}  // namespace fotos
