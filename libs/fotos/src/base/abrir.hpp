#pragma once
// Opening a source file for reading, as every reader of photos and archives does it.
#include <cstdint>

#include "nucleo/resultado.hpp"

namespace fotos {

// A source opened for reading, never blocking: a FIFO or a device put in place of a photo or an archive since the
// scan would otherwise block the open, or be read forever. Only a regular file is accepted (checked on the open
// descriptor, so that nothing can be swapped in between); its size is the one it has now. The caller closes `fd`.
struct Aberto {
  int fd;
  std::uint64_t tamanho;
};

// Fails with the system's error number (EISDIR for a folder), or with 0 for what is not a regular file.
[[nodiscard]] nucleo::Resultado<Aberto, int> abrir_regular(const char* caminho);

}  // namespace fotos
