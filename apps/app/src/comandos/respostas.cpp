// JSON writers shared by the replies.
#include "internos.hpp"

namespace qorvel_photos_app {

std::string json_compacto(const JsonOrdenado& j) {
  return j.dump(-1, ' ', false, JsonOrdenado::error_handler_t::replace);
}

Resposta resposta_ok(const JsonOrdenado& j) { return {true, json_compacto(j)}; }

Resposta resposta_erro_texto(std::string_view texto) {
  return {false, json_compacto(JsonOrdenado(std::string(texto)))};
}

}  // namespace qorvel_photos_app
