#pragma once
// Pieces of the content reader that the organiser uses too.
#include <cstdint>
#include <vector>

#include "base/abrir.hpp"
#include "leitura/conteudo.hpp"

namespace fotos {

// A source opened for reading as abrir_regular opens it (base/abrir.hpp), its failure as a read error: the
// system's text, or "Not a regular file".
[[nodiscard]] nucleo::Resultado<Aberto, ErroLeitura> abrir_comum(const Caminho& caminho);

// Reads the content to its end into `bytes` (its measured size reserved first), but never more than
// limite + 1 bytes. True when the content turned out larger than `limite`: `bytes` then holds the first
// limite + 1 bytes and the rest is still unread.
// Made for std::vector<std::uint8_t> and BytesDaEntrada.
template <class Bytes>
[[nodiscard]] nucleo::Resultado<bool, ErroLeitura> ler_ate(Conteudo& conteudo, std::uint64_t limite, Bytes& bytes);

}  // namespace fotos
