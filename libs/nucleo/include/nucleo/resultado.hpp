#pragma once
// A value or an error, nothing else: the way every operation here reports failure.
#include <utility>
#include <variant>

namespace nucleo {

template <class E>
struct Falha {
  E erro;
};
template <class E>
Falha(E) -> Falha<E>;

template <class T, class E>
class [[nodiscard]] Resultado {
 public:
  Resultado(T valor) : v_(std::in_place_index<0>, std::move(valor)) {}
  template <class F>
  Resultado(Falha<F> f) : v_(std::in_place_index<1>, E(std::move(f.erro))) {}

  bool ok() const noexcept { return v_.index() == 0; }
  explicit operator bool() const noexcept { return ok(); }

  T& valor() & { return std::get<0>(v_); }
  const T& valor() const& { return std::get<0>(v_); }
  T&& valor() && { return std::get<0>(std::move(v_)); }
  T& operator*() & { return valor(); }
  const T& operator*() const& { return valor(); }
  T* operator->() { return &valor(); }
  const T* operator->() const { return &valor(); }

  E& erro() & { return std::get<1>(v_); }
  const E& erro() const& { return std::get<1>(v_); }

 private:
  std::variant<T, E> v_;
};

// For operations that give nothing back but may fail.
struct Nada {};

}  // namespace nucleo
