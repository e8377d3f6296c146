// Placeholder until the phrase catalogue lands: every lookup returns the id.
#include "nucleo/frases.hpp"

#include <algorithm>

namespace nucleo {

void ArgumentosDaFrase::adicionar(std::string_view nome, ValorArgumento valor) {
  auto it = std::lower_bound(pares_.begin(), pares_.end(), nome,
                             [](const auto& par, std::string_view n) { return par.first < n; });
  if (it != pares_.end() && it->first == nome) {
    it->second = std::move(valor);
  } else {
    pares_.emplace(it, std::string(nome), std::move(valor));
  }
}

const ValorArgumento* ArgumentosDaFrase::buscar(std::string_view nome) const {
  auto it = std::lower_bound(pares_.begin(), pares_.end(), nome,
                             [](const auto& par, std::string_view n) { return par.first < n; });
  return it != pares_.end() && it->first == nome ? &it->second : nullptr;
}

std::string traduzir_frase_em(std::string_view, std::string_view id, const ArgumentosDaFrase*) {
  return std::string(id);
}

std::string traduzir_frase(std::string_view id, const ArgumentosDaFrase* args) {
  return traduzir_frase_em("pt-BR", id, args);
}

}  // namespace nucleo
