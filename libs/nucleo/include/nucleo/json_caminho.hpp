#pragma once
// Paths in the JSON that crosses between the page and the native side, in the text form of nucleo/texto.hpp: each
// byte that is not part of valid UTF-8 written "\udcXX" (U+DC80 + byte), so that a path the page sends back names
// the same bytes it was given.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace nucleo {

// A path as a JSON string literal, quotes included. With `so_ascii` every other character past ASCII is escaped
// too.
std::string literal_json_de_caminho(std::string_view bytes, bool so_ascii = false);

// A JSON list of such literals.
std::string lista_json_de_caminhos(const std::vector<std::string>& caminhos, bool so_ascii = false);

// A path placed in a JSON tree for escrever_json: the tree holds its bytes as a binary value.
nlohmann::ordered_json caminho_json(std::string_view bytes);

// The JSON text of a tree, as dump(-1, ' ', so_ascii, replace) writes it (text that is not valid UTF-8 gets U+FFFD),
// except that the paths placed by caminho_json are written by literal_json_de_caminho.
std::string escrever_json(const nlohmann::ordered_json& j, bool so_ascii = false);
std::string escrever_json(const nlohmann::json& j, bool so_ascii = false);

// Reads JSON text as nlohmann::json::parse(texto, nullptr, false) does, and as strictly, with one exception: a
// string value holding "\udc80" to "\udcff" escapes that no high surrogate escape precedes is a path in text form,
// and is read as a binary value holding the path's bytes. A key holding one is refused, like every other fault.
// The result is discarded on any fault.
nlohmann::json ler_json_com_caminhos(std::string_view texto);

// The bytes of a path value: a string as it is, or the binary value ler_json_com_caminhos made of a path with bytes
// that are not UTF-8. None for any other value.
std::optional<std::string> bytes_do_caminho(const nlohmann::json& valor);

}  // namespace nucleo
