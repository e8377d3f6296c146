#pragma once
// Work spread over the engine's threads, for the stages whose steps do not depend on each other.
#include <cstddef>
#include <functional>

namespace fotos {

// The threads for a platform that runs `paralelos` threads at once (0: it cannot tell): at most MAX_TRABALHADORES.
unsigned contar_trabalhadores(unsigned paralelos);

// Calls fazer(inicio, fim) over [0, n) in slices of `lote`, on the calling thread and helper threads, `threads` in
// all (0: contar_trabalhadores of the platform; fewer when the slices are few or a thread cannot be started). The
// first exception a slice throws is thrown again here once every thread has ended; the slices not yet begun are
// then skipped.
void em_paralelo(std::size_t n, std::size_t lote, const std::function<void(std::size_t inicio, std::size_t fim)>& fazer,
                 unsigned threads = 0);

}  // namespace fotos
