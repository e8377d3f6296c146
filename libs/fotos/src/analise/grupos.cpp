#include "analise/grupos.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <map>
#include <string_view>

#include "datas/datas.hpp"
#include "analise/ordem.hpp"

namespace fotos {

Copias agrupar_copias(std::vector<Item>& itens) {
  // Ordered by fingerprint text so that `unicas` and `iguais` come out in ascending fingerprint order.
  std::map<std::string_view, std::vector<Indice>> por_hash;
  for (Indice i = 0; i < itens.size(); ++i) {
    if (itens[i].erro) continue;
    por_hash[itens[i].sha256].push_back(i);
  }

  Copias copias;
  copias.unicas.reserve(por_hash.size());
  for (auto& [hash, membros] : por_hash) {
    if (membros.size() > 1) ordenar_copias(membros, itens);
    const Indice fica = membros.front();
    copias.unicas.push_back(fica);
    if (membros.size() > 1) {
      // A copy left out still brings its albums to the file that is kept.
      std::set<std::string> albuns;
      auto nomes = iter_albuns_grupo(membros, itens);
      while (auto nome = nomes.proximo()) albuns.insert(std::move(*nome));
      itens[fica].albuns = std::move(albuns);
      copias.iguais.push_back(GrupoIguais{std::vector<Indice>(membros.begin() + 1, membros.end()), fica});
    }
  }
  return copias;
}

namespace {

// Disjoint sets over candidate numbers. The smaller root always wins a join, so a set's root is its smallest
// candidate number and groups come out in the order of their first candidate.
class Conjuntos {
 public:
  explicit Conjuntos(std::size_t n) : pai_(n) {
    for (std::size_t i = 0; i < n; ++i) pai_[i] = i;
  }
  std::size_t raiz(std::size_t x) {
    while (pai_[x] != x) {
      pai_[x] = pai_[pai_[x]];  // path halving: short finds without recursion
      x = pai_[x];
    }
    return x;
  }
  void unir(std::size_t a, std::size_t b) {
    a = raiz(a);
    b = raiz(b);
    if (a == b) return;
    if (a < b) std::swap(a, b);
    pai_[a] = b;
  }

 private:
  std::vector<std::size_t> pai_;
};

std::uint8_t byte_da_faixa(std::uint64_t hash, int faixa) {
  return static_cast<std::uint8_t>((hash >> (8 * faixa)) & 0xFF);
}

}  // namespace

std::vector<GrupoParecidas> agrupar_parecidas(std::vector<Item>& itens, const std::vector<Indice>& unicas) {
  std::vector<Indice> candidatos;
  for (Indice i : unicas) {
    if (itens.at(i).imagem) candidatos.push_back(i);
  }
  const std::size_t m = candidatos.size();
  std::vector<std::uint64_t> hashes(m);
  std::vector<double> proporcoes(m);
  for (std::size_t p = 0; p < m; ++p) {
    const Imagem& img = *itens[candidatos[p]].imagem;
    hashes[p] = img.dhash;
    // The reader only hashes images of at least 9 x 8, so the height is never 0.
    proporcoes[p] = static_cast<double>(img.largura) / static_cast<double>(img.altura);
  }

  // Two hashes within DISTANCIA_MAXIMA bits differ in at most that many of their eight bytes, so they share the
  // byte of at least one band: comparing only candidates that share a band never misses a pair. A table indexed
  // by (band, byte) directly keeps the lists in insertion order without any hashing.
  std::array<std::vector<std::size_t>, FAIXAS * 256> indice_faixas;
  Conjuntos conjuntos(m);
  for (std::size_t p = 0; p < m; ++p) {
    for (int b = 0; b < FAIXAS; ++b) {
      auto& lista = indice_faixas[static_cast<std::size_t>(b) * 256 + byte_da_faixa(hashes[p], b)];
      for (std::size_t q : lista) {
        if (conjuntos.raiz(q) == conjuntos.raiz(p)) continue;
        if (std::popcount(hashes[p] ^ hashes[q]) > DISTANCIA_MAXIMA) continue;
        // The later candidate's ratio is the dividend: the test is deliberately not symmetric.
        if (!(std::abs(proporcoes[p] / proporcoes[q] - 1.0) < TOLERANCIA_PROPORCAO)) continue;
        conjuntos.unir(q, p);
      }
      lista.push_back(p);
    }
  }

  std::map<std::size_t, std::vector<Indice>> por_raiz;
  for (std::size_t p = 0; p < m; ++p) por_raiz[conjuntos.raiz(p)].push_back(candidatos[p]);

  std::vector<GrupoParecidas> grupos;
  for (auto& [raiz, membros] : por_raiz) {
    if (membros.size() < 2) continue;
    // The order reads the members' own date sources, before the kept photo's date is passed on below.
    ordenar_grupo_parecidas(membros, itens);
    const Indice fica = membros.front();
    const FonteData fonte = itens[fica].fonte_data;
    const std::optional<DataHoraLocal> data = itens[fica].data;
    for (auto it = membros.begin() + 1; it != membros.end(); ++it) {
      Item& outro = itens[*it];
      if (outro.fonte_data > fonte) {
        outro.fonte_data = fonte;
        outro.data = data;
      }
    }
    grupos.push_back(GrupoParecidas{std::vector<Indice>(membros.begin() + 1, membros.end()), fica});
  }
  return grupos;
}

void agrupar(Analise& analise) {
  Copias copias = agrupar_copias(analise.itens);
  analise.parecidas = agrupar_parecidas(analise.itens, copias.unicas);
  analise.unicas = std::move(copias.unicas);
  analise.iguais = std::move(copias.iguais);
}

}  // namespace fotos
