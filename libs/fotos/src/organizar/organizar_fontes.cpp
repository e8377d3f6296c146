/*
 * Opens an item's content through the zip cache kept in Fontes and wraps it as a heap-allocated
 * stream; the copy's fingerprint comes from feeding its reads to hash_em_fluxo.
 */
#include "organizar/organizar_fontes.hpp"

namespace fotos {

nucleo::Resultado<std::unique_ptr<LeitorConteudo>, ErroLeitura> Fontes::abrir(const Onde& onde) {
  auto conteudo = abrir_conteudo(onde, zips_);
  if (!conteudo) return nucleo::Falha{std::move(conteudo.erro())};
  return std::make_unique<LeitorConteudo>(std::move(*conteudo));
}

nucleo::Resultado<std::string, ErroLeitura> hash_copiando(EscritaDupla& dupla) {
  return hash_em_fluxo(
      dupla, [](EscritaDupla& d, std::uint8_t* buffer, std::size_t capacidade) { return d.ler(buffer, capacidade); });
}

}  // namespace fotos
