// The free names of a run's copies.
#include "organizar/nomes_livres.hpp"

#include <optional>
#include <utility>

#include "nucleo/nomes.hpp"
#include "nucleo/texto.hpp"

namespace fotos {

std::string NomesLivres::chave(const Caminho& c) const {
  return sem_caixa_ ? nucleo::minusculas_unicode(c.native()) : c.native();
}

bool NomesLivres::candidato_tomado(const Caminho& pasta, const PartesDoNome& partes, std::uint64_t n) const {
  return tomado(candidato_de_copia(pasta, partes, n)) || tomado(parcial_de_copia(pasta, partes, n));
}

// The search starts where the last one for the same folder and name found the settled copies end: settled names
// are never given back, so every candidate before that stays taken, and a thousand photos of one name cost a
// thousand looks, not half a million.
template <class Ocupado>
std::uint64_t NomesLivres::primeiro_livre(const Caminho& pasta, const PartesDoNome& partes, Ocupado&& ocupado) {
  std::string lembrar = chave(pasta);
  lembrar.append(1, '\0').append(chave(partes.tronco)).append(1, '\0').append(chave(partes.extensao));
  const auto lembrado = primeiro_nao_tomado_.find(lembrar);
  std::uint64_t inicio = lembrado == primeiro_nao_tomado_.end() ? 1 : lembrado->second;
  while (candidato_tomado(pasta, partes, inicio)) ++inicio;
  // Only names met more than once are remembered: most names of a collection are met once.
  if (lembrado != primeiro_nao_tomado_.end()) {
    lembrado->second = inicio;
  } else if (inicio > 1) {
    primeiro_nao_tomado_.emplace(std::move(lembrar), inicio);
  }
  return nucleo::procurar_nome_livre(inicio, [&](std::uint64_t n) -> std::optional<std::uint64_t> {
    if (ocupado(candidato_de_copia(pasta, partes, n))) return std::nullopt;
    if (ocupado(parcial_de_copia(pasta, partes, n))) return std::nullopt;
    return n;
  });
}

void NomesLivres::dar_nome(EmMaos& t) {
  t.numero = primeiro_livre(t.pasta, t.partes, [&](const Caminho& c) { return ocupado_para_novo(c); });
  t.nome = candidato_de_copia(t.pasta, t.partes, t.numero);
  t.esperado = t.nome;
  esperados_.insert(chave(t.esperado));
}

void NomesLivres::rever(const std::deque<std::unique_ptr<EmMaos>>& em_maos) {
  esperados_.clear();
  for (const auto& t : em_maos) {
    if (t->falha_antes) continue;
    const auto n = primeiro_livre(t->pasta, t->partes, [&](const Caminho& c) { return ocupado_para_novo(c); });
    t->esperado = candidato_de_copia(t->pasta, t->partes, n);
    esperados_.insert(chave(t->esperado));
  }
}

nucleo::Resultado<Caminho, std::error_code> NomesLivres::nome_final(EmMaos& t) {
  using Resposta = nucleo::Resultado<Caminho, std::error_code>;
  const std::uint64_t primeiro = primeiro_livre(t.pasta, t.partes, [&](const Caminho& c) { return tomado(c); });
  if (t.deu == EmMaos::Nome::dado && candidato_de_copia(t.pasta, t.partes, primeiro) == t.nome) return t.nome;
  // A name taken meanwhile by something else in the folder is skipped like one this run settled.
  return nucleo::procurar_nome_livre(primeiro, [&](std::uint64_t n) -> std::optional<Resposta> {
    if (candidato_tomado(t.pasta, t.partes, n)) return std::nullopt;
    Caminho final = candidato_de_copia(t.pasta, t.partes, n);
    if (final == t.arquivo()) return Resposta(std::move(final));
    auto movido = nomear_copia(t, t.arquivo().filename(), final.filename());
    if (movido) return Resposta(std::move(final));
    if (movido.erro() != std::errc::file_exists || copia_perdida(t, movido.erro())) {
      return Resposta(nucleo::Falha{movido.erro()});
    }
    return std::nullopt;
  });
}

}  // namespace fotos
