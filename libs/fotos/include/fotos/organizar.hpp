#pragma once
// Building the new, dated library from a finished analysis: the options, the result, the journal and the run.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fotos/modelo.hpp"
#include "fotos/progresso.hpp"
#include "nucleo/resultado.hpp"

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
  Caminho pasta;      // the library folder created by the run
  Caminho relatorio;  // the HTML report inside it
  std::uint64_t copiadas = 0;          // copies outside the review folder
  std::uint64_t bytes = 0;             // recorded sizes of every copy made, review folder included
  std::uint64_t datas_gravadas = 0;    // copies that received an Exif date
  std::uint64_t datas_ajustadas = 0;   // copies whose file times were set
  std::uint64_t sem_data = 0;          // copies outside the review folder without a date
  std::uint64_t para_revisar = 0;      // copies in the review folder
  std::uint64_t albuns = 0;            // album names that received at least one link
  std::uint64_t iguais_deixadas = 0;   // from the analysis summary
  std::uint64_t bytes_economizados = 0;
  std::vector<Problema> problemas;     // in the order they arose
};

// ---- Journal ----

enum class TipoEntrada : std::uint8_t { Inicio = 0, Fim = 1, Cancelado = 2, Copia = 3 };

struct EntradaDiario {
  std::string quando;  // local time of recording, "%Y-%m-%d %H:%M:%S"
  std::string tag;
  std::string texto;
  std::optional<std::string> extra;
  TipoEntrada tipo = TipoEntrada::Inicio;
};

// The journal of one run, kept in memory and written once as diario.txt.
class Diario {
 public:
  using Ouvinte = std::function<void(const EntradaDiario&)>;

  Diario() = default;
  explicit Diario(Ouvinte ouvinte) : ouvinte(std::move(ouvinte)) {}

  // Stamps the entry with the local time now, tells the listener (if any), then appends it.
  void registrar(TipoEntrada tipo, std::string_view tag, std::string texto,
                 std::optional<std::string> extra = std::nullopt);

  std::vector<EntradaDiario> entradas;
  Ouvinte ouvinte;
};

// ---- The run ----

// Copies one file of every distinct content of `analise` into a new library folder inside `opcoes.destino`,
// proving each copy by its fingerprint, and writes relatorio.json, the HTML report and diario.txt there.
// Per-file failures become `problemas`; a stop through `cancelar` is no failure (the result counts what was
// done). Fails with Erro::Tipo::Destino when the library folder cannot be made or the reports cannot be written.
[[nodiscard]] nucleo::Resultado<ResultadoOrganizacao, Erro> organizar(const Analise& analise,
                                                                      const OpcoesOrganizar& opcoes, Diario& diario,
                                                                      const std::atomic<bool>& cancelar,
                                                                      Progresso& progresso);

}  // namespace fotos
