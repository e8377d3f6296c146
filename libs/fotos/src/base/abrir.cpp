#include "base/abrir.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>

namespace fotos {

namespace {

// The folder that holds the last piece of a long path, opened step by step, and that last piece (shorter than
// PATH_MAX, relative to it). For a path the system takes whole: the current folder and the path itself.
struct Pasta {
  int fd = AT_FDCWD;
  std::string resto;
  Pasta() = default;
  Pasta(const Pasta&) = delete;
  Pasta& operator=(const Pasta&) = delete;
  ~Pasta() {
    if (fd >= 0) ::close(fd);
  }
};

// The longest start of `caminho` that ends just before one of its separators and is shorter than PATH_MAX;
// 0 when there is none.
std::size_t trecho(std::string_view caminho) {
  const std::size_t limite = std::min<std::size_t>(caminho.size(), PATH_MAX - 1);
  for (std::size_t i = limite; i > 0; --i) {
    if (caminho[i] == '/') return i;
  }
  return caminho.size() > 0 && caminho[0] == '/' ? 1 : 0;  // "/" alone, then a piece too long for any folder
}

bool abrir_pasta_do_fim(std::string_view caminho, Pasta& p) {
  if (caminho.size() < PATH_MAX) {
    p.resto.assign(caminho);
    return true;
  }
  while (caminho.size() >= PATH_MAX) {
    const std::size_t n = trecho(caminho);
    if (n == 0 || (n == 1 && p.fd != AT_FDCWD)) {
      errno = ENAMETOOLONG;
      return false;
    }
    const std::string parte(caminho.substr(0, n));
    const int fd = ::openat(p.fd, parte.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    if (p.fd >= 0) ::close(p.fd);
    p.fd = fd;
    caminho.remove_prefix(n);
    while (!caminho.empty() && caminho.front() == '/') caminho.remove_prefix(1);
  }
  p.resto.assign(caminho.empty() ? std::string_view(".") : caminho);
  return true;
}

}  // namespace

int abrir_caminho(const char* caminho, int flags, mode_t modo) {
  if (std::strlen(caminho) < PATH_MAX) return ::open(caminho, flags, modo);
  Pasta p;
  if (!abrir_pasta_do_fim(caminho, p)) return -1;
  return ::openat(p.fd, p.resto.c_str(), flags, modo);
}

int estado_caminho(const char* caminho, struct stat* st, bool seguir_ligacao) {
  const int flags = seguir_ligacao ? 0 : AT_SYMLINK_NOFOLLOW;
  if (std::strlen(caminho) < PATH_MAX) return ::fstatat(AT_FDCWD, caminho, st, flags);
  Pasta p;
  if (!abrir_pasta_do_fim(caminho, p)) return -1;
  return ::fstatat(p.fd, p.resto.c_str(), st, flags);
}

nucleo::Resultado<Aberto, int> abrir_regular(const char* caminho) {
  const int fd = abrir_caminho(caminho, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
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
