#pragma once
// The run's phrases in the current language, with their arguments written in place.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "nucleo/frases.hpp"

namespace fotos {

inline std::string frase(std::string_view id) { return nucleo::traduzir_frase(id); }

inline std::string frase_com(std::string_view id,
                             std::initializer_list<std::pair<std::string_view, nucleo::ValorArgumento>> a) {
  nucleo::ArgumentosDaFrase args;
  for (const auto& [nome, valor] : a) args.adicionar(nome, valor);
  return nucleo::traduzir_frase(id, &args);
}

}  // namespace fotos
