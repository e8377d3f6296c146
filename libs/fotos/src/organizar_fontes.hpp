#pragma once
// Reading the sources of a run: plain files and entries of the .zip archives, each archive opened once per run.
#include <memory>
#include <string>
#include <vector>

#include "copia.hpp"
#include "fotos/modelo.hpp"
#include "nucleo/resultado.hpp"

namespace fotos {

class Fontes {
 public:
  Fontes();
  ~Fontes();
  Fontes(const Fontes&) = delete;
  Fontes& operator=(const Fontes&) = delete;

  // A stream of the item's bytes; the error is a text for people.
  nucleo::Resultado<std::unique_ptr<Leitor>, std::string> abrir(const Item& item);
  // The item's bytes, read whole with its recorded size reserved; reading stops as soon as the source proves
  // longer than that size (it changed since the analysis, and the fingerprint test will say so).
  nucleo::Resultado<std::vector<std::uint8_t>, std::string> ler_inteiro(const Item& item);

 private:
  struct Zips;
  std::unique_ptr<Zips> zips_;
};

// The fingerprint of everything the copying read step hands over, or its first error.
nucleo::Resultado<std::string, std::string> hash_copiando(EscritaDupla& dupla);

}  // namespace fotos
