#include "relatorio/relatorio.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "fotos/json.hpp"
#include "organizar/arquivos.hpp"
#include "relatorio/diario.hpp"
#include "nucleo/texto.hpp"
#include "nucleo/versao.hpp"

namespace fotos {
namespace {

// Every text goes in through the lossy display rule: paths and names are bytes on Linux, and the JSON writer
// refuses anything that is not UTF-8.
std::string texto(std::string_view bytes) { return nucleo::utf8_com_substituicao(bytes); }

std::string local(const std::vector<Item>& itens, Indice i) { return texto(mostrar_local(itens.at(i).onde)); }

}  // namespace

std::string relatorio_json(const DadosRelatorio& dados) {
  const auto& a = dados.analise;
  nlohmann::json origens = nlohmann::json::array();
  for (const auto& o : a.origens) origens.push_back(nucleo::mostrar_caminho(o));

  nlohmann::json iguais = nlohmann::json::array();
  for (const auto& g : a.iguais) {
    nlohmann::json copias = nlohmann::json::array();
    for (Indice i : g.outras) copias.push_back(local(dados.itens, i));
    iguais.push_back({{"copias", std::move(copias)}, {"manter", local(dados.itens, g.fica)}});
  }

  nlohmann::json parecidas = nlohmann::json::array();
  for (const auto& g : a.parecidas) {
    nlohmann::json outras = nlohmann::json::array();
    for (Indice i : g.outras) outras.push_back(local(dados.itens, i));
    parecidas.push_back({{"manter", local(dados.itens, g.fica)}, {"outras", std::move(outras)}});
  }

  nlohmann::json fotos = nlohmann::json::array();
  for (Indice k : a.unicas) {
    const Item& item = dados.itens.at(k);
    // The model keeps album names in a std::set, which is byte order already.
    nlohmann::json albuns = nlohmann::json::array();
    std::vector<std::string> nomes;
    for (const auto& al : item.albuns) nomes.push_back(texto(al));
    std::sort(nomes.begin(), nomes.end());
    for (auto& n : nomes) albuns.push_back(std::move(n));
    const auto& copia = k < dados.copias.size() ? dados.copias[k] : std::nullopt;
    fotos.push_back({
        {"albuns", std::move(albuns)},
        {"copia", copia ? nlohmann::json(nucleo::mostrar_caminho(*copia)) : nlohmann::json(nullptr)},
        {"data", item.data ? nlohmann::json(data_iso(*item.data)) : nlohmann::json(nullptr)},
        {"fonte_data", nome_fonte(item.fonte_data)},
        {"origem", local(dados.itens, k)},
        {"sha256", texto(item.sha256)},
    });
  }

  const nlohmann::json documento = {
      {"fotos", std::move(fotos)},
      {"iguais", std::move(iguais)},
      {"origens", std::move(origens)},
      {"parecidas", std::move(parecidas)},
      {"programa", std::string(NOME_PROGRAMA)},
      {"resultado", nlohmann::json(resultado_organizacao_json(dados.resultado))},
      {"resumo", nlohmann::json(resumo_json(a.resumo))},
      {"versao", std::string(nucleo::VERSAO_PROGRAMA)},
  };
  // Every text was made valid above; replacing is only a guard against an oversight turning into an exception.
  return documento.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

nucleo::Resultado<nucleo::Nada, std::error_code> gravar_relatorio(const DadosRelatorio& dados,
                                                                 std::span<const EntradaDiario> entradas) {
  if (auto r = gravar_arquivo_novo(dados.raiz / ARQUIVO_RELATORIO_JSON, relatorio_json(dados)); !r) return r;
  // The page goes where the result says it is, even when the language changed during the run.
  if (auto r = gravar_arquivo_novo(dados.resultado.relatorio, relatorio_html(dados)); !r) return r;
  return escrever_diario(entradas, dados.raiz / ARQUIVO_DIARIO);
}

}  // namespace fotos
