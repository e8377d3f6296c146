#include "base/abrir.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace fotos {

nucleo::Resultado<Aberto, int> abrir_regular(const char* caminho) {
  const int fd = ::open(caminho, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return nucleo::Falha{errno};
  struct stat st {};
  int erro = -1;
  if (::fstat(fd, &st) != 0) {
    erro = errno;
  } else if (S_ISDIR(st.st_mode)) {
    erro = EISDIR;
  } else if (!S_ISREG(st.st_mode)) {
    erro = 0;
  } else if (const int flags = ::fcntl(fd, F_GETFL); flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    erro = errno;
  }
  if (erro >= 0) {
    ::close(fd);
    return nucleo::Falha{erro};
  }
  return Aberto{fd, static_cast<std::uint64_t>(st.st_size)};
}

}  // namespace fotos
