#pragma once
// Phrase lookup in the current language, with named arguments and fallback to pt-BR, then to the id.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace nucleo {

// A count (formatted as a plain decimal integer, no grouping) or a text (inserted unchanged).
using ValorArgumento = std::variant<std::uint64_t, std::string>;

// Named arguments of one lookup, kept sorted by name (byte order) with unique names.
class ArgumentosDaFrase {
 public:
  // Adds one argument; a name already present has its value replaced.
  void adicionar(std::string_view nome, ValorArgumento valor);
  const ValorArgumento* buscar(std::string_view nome) const;
  const std::vector<std::pair<std::string, ValorArgumento>>& pares() const { return pares_; }

 private:
  std::vector<std::pair<std::string, ValorArgumento>> pares_;
};

// The phrase `id` in the current language; never fails.
std::string traduzir_frase(std::string_view id, const ArgumentosDaFrase* args = nullptr);

// The phrase `id` in the given language code (no fallback chain beyond pt-BR and the id), for tests and reports.
std::string traduzir_frase_em(std::string_view codigo, std::string_view id, const ArgumentosDaFrase* args = nullptr);

}  // namespace nucleo
