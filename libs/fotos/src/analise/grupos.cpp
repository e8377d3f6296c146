#include "analise/grupos.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "analise/ordem.hpp"
#include "base/paralelo.hpp"
#include "datas/datas.hpp"

namespace fotos {

namespace {

constexpr std::size_t LOTE_CORRIDAS = 1024;  // groups one thread orders at a time

// Packs the first eight bytes of a text big-endian: comparing the numbers orders texts as comparing their first
// eight bytes does (a shorter text is padded with zero bytes, so ties go on to the whole text).
std::uint64_t prefixo(std::string_view texto) {
  std::uint64_t v = 0;
  for (std::size_t k = 0; k < sizeof v; ++k)
    v = v << 8 | (k < texto.size() ? static_cast<unsigned char>(texto[k]) : 0u);
  return v;
}

}  // namespace

Copias agrupar_copias(std::vector<Item>& itens, unsigned threads) {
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
  // The index settles every tie: the order is total, the same on any number of threads.
  ordenar_em_paralelo(
      ordem,
      [&](const Chave& a, const Chave& b) {
        if (a.prefixo != b.prefixo) return a.prefixo < b.prefixo;
        if (const int c = itens[a.indice].sha256.compare(itens[b.indice].sha256); c != 0) return c < 0;
        return a.indice < b.indice;
      },
      threads);

  // Where each run begins (and, last, where the final one ends).
  std::vector<std::size_t> inicios;
  for (std::size_t inicio = 0; inicio < ordem.size();) {
    inicios.push_back(inicio);
    const std::string& hash = itens[ordem[inicio].indice].sha256;
    std::size_t fim = inicio + 1;
    while (fim < ordem.size() && ordem[fim].prefixo == ordem[inicio].prefixo && itens[ordem[fim].indice].sha256 == hash)
      ++fim;
    inicio = fim;
  }
  inicios.push_back(ordem.size());
  const std::size_t corridas = inicios.size() - 1;

  // Each group is ordered and given its albums apart (groups share no item), then all are listed in run order.
  std::vector<GrupoIguais> grupos(corridas);
  em_paralelo(
      corridas, LOTE_CORRIDAS,
      [&](std::size_t primeira, std::size_t ultima) {
        std::vector<Indice> membros;
        for (std::size_t c = primeira; c < ultima; ++c) {
          if (inicios[c + 1] - inicios[c] == 1) {
            grupos[c].fica = ordem[inicios[c]].indice;
            continue;
          }
          membros.clear();
          for (std::size_t k = inicios[c]; k < inicios[c + 1]; ++k) membros.push_back(ordem[k].indice);
          ordenar_copias(membros, itens);
          const Indice fica = membros.front();
          // A copy left out still brings its albums to the file that is kept.
          std::set<std::string> albuns;
          auto nomes = iter_albuns_grupo(membros, itens);
          while (auto nome = nomes.proximo()) albuns.insert(std::move(*nome));
          itens[fica].albuns = std::move(albuns);
          grupos[c] = GrupoIguais{std::vector<Indice>(membros.begin() + 1, membros.end()), fica};
        }
      },
      threads);

  Copias copias;
  copias.unicas.reserve(corridas);
  for (GrupoIguais& g : grupos) {
    copias.unicas.push_back(g.fica);
    if (!g.outras.empty()) copias.iguais.push_back(std::move(g));
  }
  return copias;
}

namespace {

using Numero = std::uint32_t;  // a candidate number

// Disjoint sets over candidate numbers. The smaller root always wins a join, so a set's root is its smallest
// candidate number whatever the order of the joins.
class Conjuntos {
 public:
  explicit Conjuntos(std::size_t n) : pai_(n) {
    for (std::size_t i = 0; i < n; ++i) pai_[i] = static_cast<Numero>(i);
  }
  Numero raiz(Numero x) {
    while (pai_[x] != x) {
      pai_[x] = pai_[pai_[x]];  // path halving: short finds without recursion
      x = pai_[x];
    }
    return x;
  }
  // False when the two were already in one set.
  bool unir(Numero a, Numero b) {
    a = raiz(a);
    b = raiz(b);
    if (a == b) return false;
    if (a < b) std::swap(a, b);
    pai_[a] = b;
    return true;
  }
  std::vector<std::size_t> raizes() && {
    std::vector<std::size_t> r(pai_.size());
    for (std::size_t x = 0; x < pai_.size(); ++x) r[x] = raiz(static_cast<Numero>(x));
    return r;
  }

 private:
  std::vector<Numero> pai_;
};

constexpr std::size_t CHAVES = std::size_t{1} << (8 * FAIXAS_IGUAIS);
static_assert(FAIXAS_IGUAIS == 2, "the index is keyed by pairs of bytes");

std::uint32_t byte_da_faixa(std::uint64_t hash, int faixa) {
  return static_cast<std::uint32_t>((hash >> (8 * faixa)) & 0xFF);
}

}  // namespace

std::vector<std::size_t> conjuntos_parecidos(std::span<const std::uint64_t> hashes, std::span<const double> proporcoes,
                                             unsigned threads) {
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
  // Equal hashes and ratios in candidate order: the order is total, the same on any number of threads.
  ordenar_em_paralelo(
      ordem,
      [&](Numero a, Numero b) {
        if (hashes[a] != hashes[b]) return hashes[a] < hashes[b];
        const auto ra = std::bit_cast<std::uint64_t>(proporcoes[a]), rb = std::bit_cast<std::uint64_t>(proporcoes[b]);
        if (ra != rb) return ra < rb;
        return a < b;
      },
      threads);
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
  ordenar_em_paralelo(representantes, std::less<Numero>{}, threads);
  const std::size_t r = representantes.size();

  // Two hashes within DISTANCIA_MAXIMA bits differ in at most that many of their FAIXAS bytes, so at least
  // FAIXAS_IGUAIS bytes agree at the same place: every such pair shares the key of at least one pair of byte
  // positions, and only candidates that share a key are compared. Unrelated hashes share a given key once in
  // 65,536 pairs rather than once in 256 for a single byte. Each pass puts the candidates in buckets by one key
  // (a counting sort that keeps candidate order within a bucket) and compares within each bucket.
  //
  // The passes do not depend on each other: each worker takes passes in turn and joins in sets of its own, noting
  // every join that merged two of its sets. The sets that all those joins make are the same whatever the order of
  // the joins (a set's root is its smallest member), so they are replayed at the end on one thread.
  std::vector<std::pair<int, int>> passes;
  for (int a = 0; a < FAIXAS; ++a)
    for (int b = a + 1; b < FAIXAS; ++b) passes.emplace_back(a, b);
  std::atomic<std::size_t> proxima{0};
  const unsigned trabalhadores = std::min<unsigned>(threads ? threads : contar_trabalhadores_da_plataforma(),
                                                    static_cast<unsigned>(passes.size()));
  std::vector<std::vector<std::pair<Numero, Numero>>> unioes(trabalhadores);
  em_paralelo(
      trabalhadores, 1,
      [&](std::size_t t, std::size_t) {
        std::size_t k = proxima.fetch_add(1);
        if (k >= passes.size()) return;  // a worker that started late finds nothing left
        Conjuntos proprios(m);
        std::vector<Numero> contagem(CHAVES + 1);
        std::vector<Numero> balde(r);
        std::vector<std::uint64_t> hash_no_balde(r);
        for (; k < passes.size(); k = proxima.fetch_add(1)) {
          const int a = passes[k].first, b = passes[k].second;
          const auto chave = [&](Numero p) { return byte_da_faixa(hashes[p], a) << 8 | byte_da_faixa(hashes[p], b); };
          std::fill(contagem.begin(), contagem.end(), 0);
          for (const Numero p : representantes) ++contagem[chave(p) + 1];
          for (std::size_t c = 1; c <= CHAVES; ++c) contagem[c] += contagem[c - 1];
          for (const Numero p : representantes) {
            const Numero pos = contagem[chave(p)]++;
            balde[pos] = p;
            hash_no_balde[pos] = hashes[p];
          }
          // contagem[c] is now the end of bucket c, and so the start of bucket c + 1.
          std::size_t inicio = 0;
          for (std::size_t c = 0; c < CHAVES; ++c) {
            const std::size_t fim = contagem[c];
            for (std::size_t i = inicio + 1; i < fim; ++i) {
              for (std::size_t j = inicio; j < i; ++j) {
                if (std::popcount(hash_no_balde[i] ^ hash_no_balde[j]) > DISTANCIA_MAXIMA) continue;
                if (proporcoes_concordam(balde[j], balde[i]) && proprios.unir(balde[j], balde[i]))
                  unioes[t].emplace_back(balde[j], balde[i]);
              }
            }
            inicio = fim;
          }
        }
      },
      trabalhadores);
  for (const auto& lista : unioes)
    for (const auto& [q, p] : lista) conjuntos.unir(q, p);
  return std::move(conjuntos).raizes();
}

std::vector<GrupoParecidas> agrupar_parecidas(std::vector<Item>& itens, const std::vector<Indice>& unicas,
                                              unsigned threads) {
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
  const std::vector<std::size_t> raiz = conjuntos_parecidos(hashes, proporcoes, threads);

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

  // Groups share no item: each is ordered and passes its date on apart.
  std::vector<GrupoParecidas> grupos(por_raiz.size());
  em_paralelo(
      por_raiz.size(), LOTE_CORRIDAS,
      [&](std::size_t primeiro, std::size_t ultimo) {
        for (std::size_t g = primeiro; g < ultimo; ++g) {
          std::vector<Indice>& membros = por_raiz[g];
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
          grupos[g] = GrupoParecidas{std::vector<Indice>(membros.begin() + 1, membros.end()), fica};
        }
      },
      threads);
  return grupos;
}

void agrupar(Analise& analise, unsigned threads) {
  Copias copias = agrupar_copias(analise.itens, threads);
  analise.parecidas = agrupar_parecidas(analise.itens, copias.unicas, threads);
  analise.unicas = std::move(copias.unicas);
  analise.iguais = std::move(copias.iguais);
}

}  // namespace fotos
