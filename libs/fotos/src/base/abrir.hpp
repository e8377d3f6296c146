#pragma once
// Opening a source file for reading, as every reader of photos and archives does it.
#include <sys/stat.h>
#include <sys/types.h>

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

// open(2) and stat(2) / lstat(2) for a path of any length. The system takes a path whole only below PATH_MAX
// bytes; a longer one (a file deep in a tree) is reached folder by folder from its start, each step opened
// relative to the one before, and means the same file. -1 with errno set on failure.
int abrir_caminho(const char* caminho, int flags, mode_t modo = 0);
int estado_caminho(const char* caminho, struct stat* st, bool seguir_ligacao);

}  // namespace fotos
