#include "analise/grupos.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "datas/datas.hpp"
#include "analise/ordem.hpp"

namespace fotos {

namespace {

// Packs the first eight bytes of a text big-endian: comparing the numbers orders texts as comparing their first
// eight bytes does (a shorter text is padded with zero bytes, so ties go on to the whole text).
std::uint64_t prefixo(std::string_view texto) {
  std::uint64_t v = 0;
  for (std::size_t k = 0; k < sizeof v; ++k)
    v = v << 8 | (k < texto.size() ? static_cast<unsigned char>(texto[k]) : 0u);
  return v;
}

}  // namespace

Copias agrupar_copias(std::vector<Item>& itens) {
  // The readable items in ascending fingerprint text, equal fingerprints in index order: the runs are the groups,
  // in the order `unicas` and `iguais` list them. The packed prefix settles almost every comparison without
  // touching the items.
  struct Chave {
    std::uint64_t prefixo;
    Indice indice;
  };
  std::vector<Chave> ordem;
  ordem.reserve(itens.size());
  for (Indice i = 0; i < itens.size(); ++i) {
    if (!itens[i].erro) ordem.push_back({prefixo(itens[i].sha256), i});
  }
  std::sort(ordem.begin(), ordem.end(), [&](const Chave& a, const Chave& b) {
    if (a.prefixo != b.prefixo) return a.prefixo < b.prefixo;
    if (const int c = itens[a.indice].sha256.compare(itens[b.indice].sha256); c != 0) return c < 0;
    return a.indice < b.indice;
  });

  Copias copias;
  std::vector<Indice> membros;
  for (std::size_t inicio = 0; inicio < ordem.size();) {
    const std::string& hash = itens[ordem[inicio].indice].sha256;
    std::size_t fim = inicio + 1;
    while (fim < ordem.size() && ordem[fim].prefixo == ordem[inicio].prefixo && itens[ordem[fim].indice].sha256 == hash)
      ++fim;
    if (fim - inicio == 1) {
      copias.unicas.push_back(ordem[inicio].indice);
      inicio = fim;
      continue;
    }
    membros.clear();
    for (std::size_t k = inicio; k < fim; ++k) membros.push_back(ordem[k].indice);
    inicio = fim;
    ordenar_copias(membros, itens);
    const Indice fica = membros.front();
    copias.unicas.push_back(fica);
    // A copy left out still brings its albums to the file that is kept.
    std::set<std::string> albuns;
    auto nomes = iter_albuns_grupo(membros, itens);
    while (auto nome = nomes.proximo()) albuns.insert(std::move(*nome));
    itens[fica].albuns = std::move(albuns);
    copias.iguais.push_back(GrupoIguais{std::vector<Indice>(membros.begin() + 1, membros.end()), fica});
  }
  return copias;
}

namespace {

// Disjoint sets over candidate numbers. The smaller root always wins a join, so a set's root is its smallest
// candidate number whatever the order of the joins.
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
  std::vector<std::size_t> raizes() && {
    for (std::size_t x = 0; x < pai_.size(); ++x) pai_[x] = raiz(x);
    return std::move(pai_);
  }

 private:
  std::vector<std::size_t> pai_;
};

using Numero = std::uint32_t;  // a candidate number inside the index
constexpr std::size_t CHAVES = std::size_t{1} << (8 * FAIXAS_IGUAIS);
static_assert(FAIXAS_IGUAIS == 2, "the index is keyed by pairs of bytes");

std::uint32_t byte_da_faixa(std::uint64_t hash, int faixa) {
  return static_cast<std::uint32_t>((hash >> (8 * faixa)) & 0xFF);
}

}  // namespace

std::vector<std::size_t> conjuntos_parecidos(std::span<const std::uint64_t> hashes, std::span<const double> proporcoes) {
  const std::size_t m = hashes.size();
  if (proporcoes.size() != m) throw std::logic_error("conjuntos_parecidos: one proportion per hash");
  if (m > std::numeric_limits<Numero>::max()) throw std::length_error("conjuntos_parecidos: candidatos demais");
  Conjuntos conjuntos(m);
  // For q before p. The later candidate's ratio is the dividend: the test is deliberately not symmetric.
  const auto proporcoes_concordam = [&](std::size_t q, std::size_t p) {
    return std::abs(proporcoes[p] / proporcoes[q] - 1.0) < TOLERANCIA_PROPORCAO;
  };

  // Candidates with the same hash and the same ratio are always joined to each other, and any other candidate
  // meets the first of them as a later candidate and the last of them as an earlier one. Those two stand for
  // the whole run in the index, so a thousand blank frames cost no more than two.
  std::vector<Numero> ordem(m);
  for (std::size_t p = 0; p < m; ++p) ordem[p] = static_cast<Numero>(p);
  std::stable_sort(ordem.begin(), ordem.end(), [&](Numero a, Numero b) {
    if (hashes[a] != hashes[b]) return hashes[a] < hashes[b];
    return std::bit_cast<std::uint64_t>(proporcoes[a]) < std::bit_cast<std::uint64_t>(proporcoes[b]);
  });
  std::vector<Numero> representantes;
  for (std::size_t inicio = 0; inicio < m;) {
    const Numero primeiro = ordem[inicio];
    std::size_t fim = inicio + 1;
    while (fim < m && hashes[ordem[fim]] == hashes[primeiro] &&
           std::bit_cast<std::uint64_t>(proporcoes[ordem[fim]]) == std::bit_cast<std::uint64_t>(proporcoes[primeiro]))
      conjuntos.unir(primeiro, ordem[fim++]);
    representantes.push_back(primeiro);
    if (fim - inicio > 1) representantes.push_back(ordem[fim - 1]);
    inicio = fim;
  }
  ordem = {};
  std::sort(representantes.begin(), representantes.end());
  const std::size_t r = representantes.size();

  // Two hashes within DISTANCIA_MAXIMA bits differ in at most that many of their FAIXAS bytes, so at least
  // FAIXAS_IGUAIS bytes agree at the same place: every such pair shares the key of at least one pair of byte
  // positions, and only candidates that share a key are compared. Unrelated hashes share a given key once in
  // 65,536 pairs rather than once in 256 for a single byte. Each pass puts the candidates in buckets by one key
  // (a counting sort that keeps candidate order within a bucket) and compares within each bucket.
  std::vector<Numero> contagem(CHAVES + 1);
  std::vector<Numero> balde(r);
  std::vector<std::uint64_t> hash_no_balde(r);
  for (int a = 0; a < FAIXAS; ++a) {
    for (int b = a + 1; b < FAIXAS; ++b) {
      const auto chave = [&](Numero p) { return byte_da_faixa(hashes[p], a) << 8 | byte_da_faixa(hashes[p], b); };
      std::fill(contagem.begin(), contagem.end(), 0);
      for (const Numero p : representantes) ++contagem[chave(p) + 1];
      for (std::size_t k = 1; k <= CHAVES; ++k) contagem[k] += contagem[k - 1];
      for (const Numero p : representantes) {
        const Numero pos = contagem[chave(p)]++;
        balde[pos] = p;
        hash_no_balde[pos] = hashes[p];
      }
      // contagem[k] is now the end of bucket k, and so the start of bucket k + 1.
      std::size_t inicio = 0;
      for (std::size_t k = 0; k < CHAVES; ++k) {
        const std::size_t fim = contagem[k];
        for (std::size_t i = inicio + 1; i < fim; ++i) {
          for (std::size_t j = inicio; j < i; ++j) {
            if (std::popcount(hash_no_balde[i] ^ hash_no_balde[j]) > DISTANCIA_MAXIMA) continue;
            if (proporcoes_concordam(balde[j], balde[i])) conjuntos.unir(balde[j], balde[i]);
          }
        }
        inicio = fim;
      }
    }
  }
  return std::move(conjuntos).raizes();
}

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
  const std::vector<std::size_t> raiz = conjuntos_parecidos(hashes, proporcoes);

  // A set's root is its smallest candidate, so walking the candidates in order meets every root before the rest
  // of its set: groups come out in the order of their first candidate, members in candidate order.
  std::vector<std::size_t> tamanho(m);
  for (std::size_t p = 0; p < m; ++p) ++tamanho[raiz[p]];
  constexpr std::size_t SEM_GRUPO = std::numeric_limits<std::size_t>::max();
  std::vector<std::size_t> grupo_da_raiz(m, SEM_GRUPO);
  std::vector<std::vector<Indice>> por_raiz;
  for (std::size_t p = 0; p < m; ++p) {
    if (tamanho[raiz[p]] < 2) continue;
    if (raiz[p] == p) {
      grupo_da_raiz[p] = por_raiz.size();
      por_raiz.emplace_back().reserve(tamanho[p]);
    }
    por_raiz[grupo_da_raiz[raiz[p]]].push_back(candidatos[p]);
  }

  std::vector<GrupoParecidas> grupos;
  grupos.reserve(por_raiz.size());
  for (auto& membros : por_raiz) {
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
