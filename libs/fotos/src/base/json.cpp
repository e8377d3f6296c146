/*
 * Builds the JSON objects of a summary and of an organising result, one field at a time. The keys
 * come out in the order of the assignments, because ordered_json keeps insertion order. Problem
 * texts go through utf8_com_substituicao first, as the library's dump throws by default on a
 * string that is not valid UTF-8.
 */
#include "fotos/json.hpp"

#include "nucleo/texto.hpp"

namespace fotos {

nlohmann::ordered_json resumo_json(const Resumo& r) {
  // Made an object at once: a default value would be written as null, not {}, when no source was
  // counted.
  nlohmann::ordered_json por_fonte = nlohmann::ordered_json::object();
  for (const auto& [fonte, n] : r.por_fonte) por_fonte[nome_fonte(fonte)] = n;
  nlohmann::ordered_json j;
  j["arquivos"] = r.arquivos;
  j["fotos"] = r.fotos;
  j["videos"] = r.videos;
  j["bytes"] = r.bytes;
  j["copias_iguais"] = r.copias_iguais;
  j["bytes_iguais"] = r.bytes_iguais;
  j["parecidas"] = r.parecidas;
  j["grupos_parecidas"] = r.grupos_parecidas;
  j["por_fonte"] = std::move(por_fonte);
  j["datas_corrigidas"] = r.datas_corrigidas;
  j["albuns"] = r.albuns;
  j["zips"] = r.zips;
  j["com_problema"] = r.com_problema;
  return j;
}

nlohmann::ordered_json resultado_organizacao_json(const ResultadoOrganizacao& r) {
  // For the same reason this starts as an array, so that no problems reads [].
  nlohmann::ordered_json problemas = nlohmann::ordered_json::array();
  for (const auto& p : r.problemas) {
    nlohmann::ordered_json e;
    e["item"] = nucleo::utf8_com_substituicao(p.item);
    e["motivo"] = nucleo::utf8_com_substituicao(p.motivo);
    problemas.push_back(std::move(e));
  }
  nlohmann::ordered_json j;
  j["pasta"] = nucleo::mostrar_caminho(r.pasta);
  j["relatorio"] = nucleo::mostrar_caminho(r.relatorio);
  j["copiadas"] = r.copiadas;
  j["bytes"] = r.bytes;
  j["datas_gravadas"] = r.datas_gravadas;
  j["datas_ajustadas"] = r.datas_ajustadas;
  j["sem_data"] = r.sem_data;
  j["para_revisar"] = r.para_revisar;
  j["albuns"] = r.albuns;
  j["iguais_deixadas"] = r.iguais_deixadas;
  j["bytes_economizados"] = r.bytes_economizados;
  j["problemas"] = std::move(problemas);
  j["interrompida"] = r.interrompida;
  j["nao_copiadas"] = r.nao_copiadas;
  nlohmann::ordered_json nao_gravados = nlohmann::ordered_json::array();
  for (const auto& c : r.relatorios_nao_gravados) nao_gravados.push_back(nucleo::mostrar_caminho(c));
  j["relatorios_nao_gravados"] = std::move(nao_gravados);
  // With no unwritten report the key stays but holds null, whatever erro_relatorios contains.
  j["erro_relatorios"] = r.relatorios_nao_gravados.empty()
                             ? nlohmann::ordered_json(nullptr)
                             : nlohmann::ordered_json(nucleo::utf8_com_substituicao(r.erro_relatorios));
  return j;
}

}  // namespace fotos
