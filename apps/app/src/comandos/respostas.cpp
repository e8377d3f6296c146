// JSON writers shared by the replies.
#include "internos.hpp"
#include "nucleo/json_caminho.hpp"

namespace qorvel_photos_app {

std::string json_compacto(const JsonOrdenado& j) { return nucleo::escrever_json(j); }

Resposta resposta_ok(const JsonOrdenado& j) { return {true, json_compacto(j)}; }

// The message becomes a quoted JSON string, so `json` holds valid JSON in a failed reply as in a
// good one.
Resposta resposta_erro_texto(std::string_view texto) {
  return {false, json_compacto(JsonOrdenado(std::string(texto)))};
}

}  // namespace qorvel_photos_app
