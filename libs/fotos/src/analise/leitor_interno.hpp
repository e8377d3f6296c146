#pragma once
// Pieces of the item reader shared between its files.
#include <cstdint>
#include <vector>

#include "fotos/leitor.hpp"

namespace fotos {

// Reads the content to its end into `bytes` (its measured size reserved first), but never more than
// limite + 1 bytes. True when the content turned out larger than `limite`: `bytes` then holds the first
// limite + 1 bytes and the rest is still unread.
[[nodiscard]] nucleo::Resultado<bool, ErroLeitura> ler_ate(Conteudo& conteudo, std::uint64_t limite,
                                                           std::vector<std::uint8_t>& bytes);

}  // namespace fotos
