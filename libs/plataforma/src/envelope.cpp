/*
 * Writes the JSON replies and event scripts sent to the page, and reads the arguments it sends
 * back.
 */
#include "plataforma/envelope.hpp"

#include "nucleo/json_caminho.hpp"
#include "nucleo/texto.hpp"

namespace plataforma {

// The json text is pasted in unchanged, so it must already be valid JSON: "7" with ok gives
// {"ok":7}.
std::string envelope(bool ok, std::string_view json) {
  std::string e = ok ? "{\"ok\":" : "{\"erro\":";
  e.append(json);
  e += '}';
  return e;
}

std::string envelope_erro_texto(std::string_view mensagem) { return envelope(false, literal_json(mensagem)); }

std::string literal_json(std::string_view texto) {
  // Non-ASCII characters are escaped, and invalid UTF-8 is replaced instead of throwing.
  return nlohmann::json(std::string(texto)).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

std::string script_de_evento(std::string_view evento, std::string_view payload) {
  // The payload is quoted as a string literal, so emitir receives text, not an object.
  return "window." + std::string(NOME_DO_INTERNO) + ".emitir(" + literal_json(evento) + ", " + literal_json(payload) +
         ");";
}

nucleo::Resultado<nlohmann::json, std::string> ler_argumentos(std::string_view comando, std::string_view texto) {
  // Paths picked on this machine may hold bytes that are not UTF-8: the page sends them back as "\udcXX".
  auto j = nucleo::ler_json_com_caminhos(texto);
  if (j.is_discarded() || !j.is_object()) {
    return nucleo::Falha{"invalid arguments of `" + nucleo::citar(comando) + "`: expected the JSON text of an object"};
  }
  return j;
}

}  // namespace plataforma
