#pragma once
// Names of ZIP entries: UTF-8 when the stored bytes are valid UTF-8, otherwise the old DOS code page 437.
#include <string>
#include <string_view>

namespace fotos {

// Each byte as its code page 437 character, written as UTF-8 (the lower half is ASCII).
std::string cp437_para_utf8(std::string_view bytes);
// The stored bytes when they are valid UTF-8, else their code page 437 reading.
std::string decodificar_nome_zip(std::string_view bytes);

}  // namespace fotos
