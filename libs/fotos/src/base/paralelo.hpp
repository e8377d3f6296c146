#pragma once
// Work spread over the engine's threads, for the stages whose steps do not depend on each other.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

namespace fotos {

// The most threads one stage starts (the reading threads of an analysis among them).
inline constexpr unsigned MAX_TRABALHADORES = 8;
// Used when the platform cannot tell how many threads run in parallel.
inline constexpr unsigned TRABALHADORES_SEM_CONTAGEM = 4;

// The threads for a platform that runs `paralelos` threads at once (0: it cannot tell): at most MAX_TRABALHADORES.
unsigned contar_trabalhadores(unsigned paralelos);
// The same for this machine.
unsigned contar_trabalhadores_da_plataforma();

// Calls fazer(inicio, fim) over [0, n) in slices of `lote`, on the calling thread and helper threads, `threads` in
// all (0: contar_trabalhadores of the platform; fewer when the slices are few or a thread cannot be started). The
// first exception a slice throws is thrown again here once every thread has ended; the slices not yet begun are
// then skipped.
void em_paralelo(std::size_t n, std::size_t lote, const std::function<void(std::size_t inicio, std::size_t fim)>& fazer,
                 unsigned threads = 0);

// Sorts `v` by `menor` on `threads` threads (0: as em_paralelo): slices sorted apart, then merged pairwise. Only
// for an order in which no two elements tie, so that the result is the one std::sort gives.
template <class T, class Menor>
void ordenar_em_paralelo(std::vector<T>& v, Menor menor, unsigned threads = 0) {
  constexpr std::size_t MINIMO_POR_FATIA = 16384;
  const std::size_t n = v.size();
  std::size_t fatias =
      std::min<std::size_t>(threads ? threads : contar_trabalhadores_da_plataforma(), n / MINIMO_POR_FATIA);
  if (fatias <= 1) {
    std::sort(v.begin(), v.end(), menor);
    return;
  }
  const auto limite = [&](std::size_t k) {
    return v.begin() + static_cast<std::ptrdiff_t>(n * std::min(k, fatias) / fatias);
  };
  em_paralelo(
      fatias, 1, [&](std::size_t k, std::size_t) { std::sort(limite(k), limite(k + 1), menor); }, threads);
  for (std::size_t largura = 1; largura < fatias; largura *= 2) {
    const std::size_t pares = (fatias + 2 * largura - 1) / (2 * largura);
    em_paralelo(
        pares, 1,
        [&](std::size_t p, std::size_t) {
          const std::size_t k = p * 2 * largura;
          if (k + largura < fatias) std::inplace_merge(limite(k), limite(k + largura), limite(k + 2 * largura), menor);
        },
        threads);
  }
}

}  // namespace fotos
