#pragma once
// Large tables made in one go. On some machines the first touch of fresh memory is most of the cost of building
// a table of a hundred thousand items (every page fault is a trip through the hypervisor): a table about to be
// filled is touched in advance on several threads, in huge pages where the system offers them.
#include <cstddef>
#include <vector>

namespace fotos {

// Below this many bytes the memory is left to be touched as it is filled.
inline constexpr std::size_t MINIMO_PREPARAR = std::size_t{4} << 20;

// Touches every page of [inicio, inicio + bytes), raw storage about to be filled, on `threads` threads (0: as
// em_paralelo). A hint to the system and a first write to each page; what the storage holds is left undefined.
void preparar_memoria(void* inicio, std::size_t bytes, unsigned threads = 0);

// v.reserve(n), with the storage beyond v.size() prepared as above.
template <class T>
void reservar_preparado(std::vector<T>& v, std::size_t n, unsigned threads = 0) {
  if (n <= v.capacity()) return;
  v.reserve(n);
  preparar_memoria(v.data() + v.size(), (v.capacity() - v.size()) * sizeof(T), threads);
}

// Room for one more element, growing by doubling into prepared storage: for tables filled one element at a time.
template <class T>
void crescer_preparado(std::vector<T>& v) {
  if (v.size() < v.capacity()) return;
  reservar_preparado(v, v.capacity() < 1024 ? 1024 : 2 * v.capacity());
}

}  // namespace fotos
