// JSON writers shared by the replies.
#include "internos.hpp"

namespace qorvel_photos_app {

std::string json_compacto(const JsonOrdenado& j) {
  return j.dump(-1, ' ', false, JsonOrdenado::error_handler_t::replace);
}

Resposta resposta_ok(const JsonOrdenado& j) { return {true, json_compacto(j)}; }

Resposta resposta_erro_texto(std::string_view texto) { return {false, json_compacto(JsonOrdenado(std::string(texto)))}; }

JsonOrdenado resumo_json(const fotos::Resumo& r) {
  JsonOrdenado por_fonte = JsonOrdenado::object();
  for (const auto f : fotos::TODAS_AS_FONTES) {
    const auto it = r.por_fonte.find(f);
    if (it != r.por_fonte.end()) por_fonte[fotos::nome_fonte(f)] = it->second;
  }
  JsonOrdenado j;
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

}  // namespace qorvel_photos_app
