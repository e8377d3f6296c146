// previa: one page of one preview tab of the open analysis.
#include <algorithm>

#include "internos.hpp"
#include "nucleo/frases.hpp"

namespace qorvel_photos_app {
namespace {

// `indice` is the item's position in `itens`, the same number `miniatura` takes. An unknown width,
// height or date is written as null, so the keys are there for every item.
JsonOrdenado item_previa(const std::vector<fotos::Item>& itens, fotos::Indice indice) {
  const auto& item = itens[indice];
  JsonOrdenado j;
  j["indice"] = static_cast<std::uint64_t>(indice);
  j["nome"] = item.nome;
  j["onde"] = fotos::mostrar_local(item.onde);
  j["tamanho"] = item.tamanho;
  j["largura"] = item.largura ? JsonOrdenado(*item.largura) : JsonOrdenado(nullptr);
  j["altura"] = item.altura ? JsonOrdenado(*item.altura) : JsonOrdenado(nullptr);
  j["data"] = item.data ? JsonOrdenado(fotos::data_iso(*item.data, false)) : JsonOrdenado(nullptr);
  j["fonte_data"] = fotos::nome_fonte(item.fonte_data);
  JsonOrdenado albuns = JsonOrdenado::array();
  for (const auto& a : item.albuns) albuns.push_back(a);
  j["albuns"] = std::move(albuns);
  return j;
}

JsonOrdenado grupo(const std::vector<fotos::Item>& itens, fotos::Indice fica,
                   const std::vector<fotos::Indice>& outras) {
  JsonOrdenado j;
  j["fica"] = item_previa(itens, fica);
  JsonOrdenado o = JsonOrdenado::array();
  for (const auto i : outras) o.push_back(item_previa(itens, i));
  j["outras"] = std::move(o);
  return j;
}

enum class Aba { iguais, parecidas, sem_data, datas };

// Exact, case-sensitive; every other text (the page sends "datas") is the tab of dates from side files and names.
Aba escolher_aba(std::string_view aba) {
  if (aba == "iguais") return Aba::iguais;
  if (aba == "parecidas") return Aba::parecidas;
  if (aba == "sem_data") return Aba::sem_data;
  return Aba::datas;
}

// Serves only the two tabs built from `unicas`. A single item dated from any other source appears
// in neither of them.
bool na_aba_simples(Aba aba, fotos::FonteData f) {
  if (aba == Aba::sem_data) return f == fotos::FonteData::nenhuma;
  return f == fotos::FonteData::google_fotos || f == fotos::FonteData::nome;
}

}  // namespace

// The lock is held while the entries are built, since they are read straight from the open
// analysis. An `inicio` past the end is no error: the reply has the real total and an empty
// `grupos`.
Resposta comando_previa(SlotAnalise& slot, std::string_view aba_pedida, std::uint64_t inicio, std::uint64_t quantos) {
  auto guarda = slot.travar();
  const auto& aberta = guarda.ler();
  if (!aberta) {
    guarda.liberar();
    return resposta_erro_texto(nucleo::traduzir_frase("erro-nada-aberto"));
  }
  const fotos::Analise& a = *aberta;
  quantos = std::min(quantos, LIMITE_PAGINA);

  // Only the page's entries are written; the tab is counted whole. Every index comes from the analysis itself.
  std::uint64_t total = 0;
  JsonOrdenado grupos = JsonOrdenado::array();
  // The order of the tests matters: the unsigned subtraction runs only once `posicao` has reached
  // `inicio`, and no sum `inicio + quantos` is formed that could wrap. With inicio 200 and quantos
  // 50, position 249 gives 49 and is in; 250 gives 50 and is out.
  const auto na_pagina = [&](std::uint64_t posicao) { return posicao >= inicio && posicao - inicio < quantos; };
  const Aba aba = escolher_aba(aba_pedida);
  if (aba == Aba::iguais || aba == Aba::parecidas) {
    const auto juntar = [&](const auto& lista) {
      total = lista.size();
      for (std::uint64_t p = 0; p < lista.size(); ++p) {
        if (na_pagina(p)) grupos.push_back(grupo(a.itens, lista[p].fica, lista[p].outras));
      }
    };
    if (aba == Aba::iguais)
      juntar(a.iguais);
    else
      juntar(a.parecidas);
  } else {
    static const std::vector<fotos::Indice> NENHUMA;
    for (const auto i : a.unicas) {
      if (!na_aba_simples(aba, a.itens[i].fonte_data)) continue;
      // Until it is raised below, `total` is this item's position among the matching ones, so
      // paging counts matches and not places in `unicas`.
      if (na_pagina(total)) grupos.push_back(grupo(a.itens, i, NENHUMA));
      ++total;
    }
  }
  // `grupos` and `total` hold their own data by now, so the reply is put into text without the
  // lock; `a` and `aberta` must not be used from here on.
  guarda.liberar();

  JsonOrdenado j;
  j["total"] = total;
  j["grupos"] = std::move(grupos);
  return resposta_ok(j);
}

}  // namespace qorvel_photos_app
