#include "analise/ordem.hpp"

#include <algorithm>
#include <cstdint>

#include "base/paralelo.hpp"
#include "nucleo/texto.hpp"

namespace fotos {

namespace {
constexpr std::size_t LOTE_CHAVES = 65536;  // keys one thread gathers at a time
}  // namespace

bool nome_de_copia(std::string_view nome) {
  const std::string minusculo = nucleo::minusculas_unicode(nome);
  return std::any_of(MARCAS_DE_COPIA.begin(), MARCAS_DE_COPIA.end(),
                     [&](std::string_view marca) { return minusculo.find(marca) != std::string::npos; });
}

ChaveCopia chave_copia(const std::vector<Item>& itens, Indice i) {
  const Item& item = itens.at(i);
  return ChaveCopia{item.fonte_data, !item.albuns.empty(), nome_de_copia(item.nome), item.nome.size()};
}

void ordenar_copias(std::vector<Indice>& membros, const std::vector<Item>& itens) {
  // Groups are small: the key (with its lower-casing) is recomputed on every comparison rather than cached.
  std::stable_sort(membros.begin(), membros.end(),
                   [&](Indice a, Indice b) { return chave_copia(itens, a) < chave_copia(itens, b); });
}

namespace {

std::uint64_t pixels(const Item& item) {
  if (!item.largura || !item.altura) return 0;
  return std::uint64_t{*item.largura} * std::uint64_t{*item.altura};
}

}  // namespace

void ordenar_grupo_parecidas(std::vector<Indice>& membros, const std::vector<Item>& itens) {
  std::stable_sort(membros.begin(), membros.end(), [&](Indice ia, Indice ib) {
    const Item& a = itens.at(ia);
    const Item& b = itens.at(ib);
    // The order of the rule: more pixels, then the better date source, then the bigger file.
    if (pixels(a) != pixels(b)) return pixels(a) > pixels(b);
    if (a.fonte_data != b.fonte_data) return a.fonte_data < b.fonte_data;
    return a.tamanho > b.tamanho;
  });
}

void ordenar_por_data(std::vector<Indice>& unicas, const std::vector<Item>& itens, unsigned threads) {
  // The keys are gathered first so that the sort compares packed values instead of reaching into the items.
  // The index settles every tie, so the order is total: any sort, on any number of threads, gives the same.
  struct Chave {
    bool sem_data;
    DataHoraLocal data;
    Indice indice;
  };
  std::vector<Chave> chaves(unicas.size());
  em_paralelo(
      unicas.size(), LOTE_CHAVES,
      [&](std::size_t inicio, std::size_t fim) {
        for (std::size_t k = inicio; k < fim; ++k) {
          const auto& d = itens.at(unicas[k]).data;
          chaves[k] = {!d.has_value(), d.value_or(DataHoraLocal{}), unicas[k]};
        }
      },
      threads);
  ordenar_em_paralelo(
      chaves,
      [](const Chave& a, const Chave& b) {
        if (a.sem_data != b.sem_data) return b.sem_data;
        if (!a.sem_data && a.data != b.data) return a.data < b.data;
        return a.indice < b.indice;
      },
      threads);
  for (std::size_t k = 0; k < chaves.size(); ++k) unicas[k] = chaves[k].indice;
}

}  // namespace fotos
