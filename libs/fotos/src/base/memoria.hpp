#pragma once
// Large tables made in one go. On some machines the first touch of fresh memory is most of the cost of building
// a table of a hundred thousand items (every page fault is a trip through the hypervisor): a table about to be
// filled is touched in advance on several threads, in huge pages where the system offers them.
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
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

// An allocator whose elements made without a value are left uninitialised: for buffers that are always read into
// before they are read from, so that growing one does not first fill it with zeros.
template <class T>
struct SemZerar : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = SemZerar<U>;
  };
  SemZerar() = default;
  template <class U>
  SemZerar(const SemZerar<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
};

}  // namespace fotos
