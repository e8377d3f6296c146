#include "base/memoria.hpp"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "base/paralelo.hpp"

namespace fotos {

namespace {
constexpr std::size_t PAGINA = 4096;       // the smallest page of the systems we run on
constexpr std::size_t LOTE_PAGINAS = 512;  // pages one thread touches at a time (2 MiB)
}  // namespace

void preparar_memoria(void* inicio, std::size_t bytes, unsigned threads) {
  if (bytes < MINIMO_PREPARAR) return;
  auto* base = static_cast<unsigned char*>(inicio);
#if defined(__linux__)
  // Only the whole pages inside the range: the ones at its ends may hold other data.
  const auto a = (reinterpret_cast<std::uintptr_t>(base) + PAGINA - 1) & ~std::uintptr_t{PAGINA - 1};
  const auto b = (reinterpret_cast<std::uintptr_t>(base) + bytes) & ~std::uintptr_t{PAGINA - 1};
  if (b > a) ::madvise(reinterpret_cast<void*>(a), b - a, MADV_HUGEPAGE);  // a hint: its failure changes nothing
#endif
  const std::size_t paginas = (bytes + PAGINA - 1) / PAGINA;
  em_paralelo(
      paginas, LOTE_PAGINAS,
      [&](std::size_t primeira, std::size_t ultima) {
        for (std::size_t p = primeira; p < ultima; ++p) {
          // A volatile write, so that the touch is not left out: the storage is raw and about to be filled.
          *static_cast<volatile unsigned char*>(base + p * PAGINA) = 0;
        }
      },
      threads);
}

}  // namespace fotos
