/*
 * Splits the indices below n into slices that threads claim from one shared counter, so that a
 * slow slice does not hold back the rest. The calling thread works beside its helpers and joins
 * them before it returns, since they use its local variables by reference. The first exception is
 * kept and rethrown after the joins.
 */
#include "base/paralelo.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace fotos {

unsigned contar_trabalhadores(unsigned paralelos) {
  // hardware_concurrency gives 0 when the count is unknown.
  if (paralelos == 0) return TRABALHADORES_SEM_CONTAGEM;
  return std::min(paralelos, MAX_TRABALHADORES);
}

unsigned contar_trabalhadores_da_plataforma() { return contar_trabalhadores(std::thread::hardware_concurrency()); }

void em_paralelo(std::size_t n, std::size_t lote, const std::function<void(std::size_t, std::size_t)>& fazer,
                 unsigned threads) {
  if (n == 0) return;
  lote = std::max<std::size_t>(lote, 1);
  std::atomic<std::size_t> proximo{0};
  std::mutex trava;
  std::exception_ptr falha;
  const auto trabalhar = [&] {
    try {
      for (;;) {
        const std::size_t inicio = proximo.fetch_add(lote);
        if (inicio >= n) return;
        fazer(inicio, std::min(n, inicio + lote));
      }
    } catch (...) {
      const std::lock_guard l(trava);
      if (!falha) falha = std::current_exception();
      proximo.store(n);  // the others stop at their next slice
    }
  };
  if (threads == 0) threads = contar_trabalhadores_da_plataforma();
  // No more threads than slices: n = 10 and lote = 4 give (10 - 1) / 4 + 1 = 3. Rounding up this
  // way cannot overflow, as n + lote - 1 could.
  const std::size_t usados = std::min<std::size_t>(threads, (n - 1) / lote + 1);
  std::vector<std::thread> ajudantes;
  for (std::size_t t = 1; t < usados; ++t) {
    try {
      ajudantes.emplace_back(trabalhar);
    } catch (const std::system_error&) {
      break;  // fewer helpers: the calling thread does the rest
    }
  }
  trabalhar();
  for (auto& t : ajudantes) t.join();
  if (falha) std::rethrow_exception(falha);
}

}  // namespace fotos
