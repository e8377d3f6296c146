#pragma once
// Text helpers shared by the engine and the organiser.
#include <filesystem>
#include <string>
#include <string_view>

namespace nucleo {

// Bytes shown as UTF-8, each invalid sequence replaced by U+FFFD (paths are bytes on Linux).
std::string utf8_com_substituicao(std::string_view bytes);
inline std::string mostrar_caminho(const std::filesystem::path& p) { return utf8_com_substituicao(p.native()); }
bool utf8_valido(std::string_view bytes);
// Full Unicode lower-casing (ICU, root locale).
std::string minusculas_unicode(std::string_view texto);
// ASCII-only lower-casing.
std::string minusculas_ascii(std::string_view texto);
// Trims Unicode White_Space at both ends.
std::string_view aparar_espacos(std::string_view texto);

}  // namespace nucleo
