#pragma once
// Pieces of the item reader shared between its files.
#include <cstdint>
#include <vector>

#include "analise/leitor.hpp"

namespace fotos {

// A source opened for reading, never blocking: a FIFO or a device put in place of a photo since the scan would
// otherwise block the open, or read forever. Only a regular file is accepted (checked on the open descriptor,
// so that nothing can be swapped in between); its size is the one it has now. The caller closes `fd`.
struct Aberto {
  int fd;
  std::uint64_t tamanho;
};
[[nodiscard]] nucleo::Resultado<Aberto, ErroLeitura> abrir_comum(const Caminho& caminho);

// Reads the content to its end into `bytes` (its measured size reserved first), but never more than
// limite + 1 bytes. True when the content turned out larger than `limite`: `bytes` then holds the first
// limite + 1 bytes and the rest is still unread.
// Made for std::vector<std::uint8_t> and BytesDaEntrada.
template <class Bytes>
[[nodiscard]] nucleo::Resultado<bool, ErroLeitura> ler_ate(Conteudo& conteudo, std::uint64_t limite, Bytes& bytes);

}  // namespace fotos
