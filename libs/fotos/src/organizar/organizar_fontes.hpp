#pragma once
// Reading the sources of a run: plain files and entries of the .zip archives, each archive opened once per run.
#include <memory>
#include <string>

#include "analise/leitor.hpp"
#include "fotos/modelo.hpp"
#include "nucleo/resultado.hpp"
#include "organizar/copia.hpp"

namespace fotos {

// One item's content seen as the organiser's byte stream.
class LeitorConteudo final : public Leitor {
 public:
  explicit LeitorConteudo(Conteudo conteudo) : conteudo_(std::move(conteudo)) {}
  nucleo::Resultado<std::size_t, ErroLeitura> ler(std::uint8_t* buffer, std::size_t capacidade) override {
    return conteudo_.ler(buffer, capacidade);
  }
  std::uint64_t tamanho() const { return conteudo_.tamanho(); }
  Conteudo& conteudo() { return conteudo_; }

 private:
  Conteudo conteudo_;
};

class Fontes {
 public:
  // A stream of the item's bytes; the error is a text for people.
  nucleo::Resultado<std::unique_ptr<LeitorConteudo>, ErroLeitura> abrir(const Onde& onde);

 private:
  CacheZip zips_;
};

// The fingerprint of everything the copying read step hands over, or its first error.
nucleo::Resultado<std::string, ErroLeitura> hash_copiando(EscritaDupla& dupla);

}  // namespace fotos
