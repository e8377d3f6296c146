#pragma once
// The phrase catalogue behind nucleo::traduzir_frase: the nine built-in phrase files, parsed once into one bundle
// per language. Internal to the library; tests reach it to check the loader on texts of their own.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fluent.hpp"
#include "nucleo/resultado.hpp"

namespace nucleo::catalogo {

// One row of the language table: a language code and the full text of its phrase file.
struct Idioma {
  std::string_view codigo;
  std::string_view texto;
};

// One bundle per language, in table order.
using FrasesPorIdioma = std::vector<fluent::Pacote>;

// The nine built-in rows, in the order of the language codes. A code whose file was not embedded has an empty text
// (which the loader then refuses).
std::span<const Idioma> idiomas_embutidos();

// Parses every row into a bundle. The error is the fatal message: "código de idioma válido" for a code that is no
// language identifier, "erro em locales/<code>: [<parse errors>]" for a syntax error, "frases repetidas no .ftl"
// for an id defined twice.
[[nodiscard]] Resultado<FrasesPorIdioma, std::string> carregar_frases(std::span<const Idioma> idiomas);

// The built-in catalogue, built on first use by one thread while the others wait. A defective built-in file ends the
// program with the loader's message: it is a build fault, and no input of the user can reach it.
const FrasesPorIdioma& frases_por_idioma();

// Lookup with the chain [codigo, pt-BR, id] over a given catalogue.
std::string traduzir_em(const FrasesPorIdioma& frases, std::string_view codigo, std::string_view id,
                        const ArgumentosDaFrase* args);

}  // namespace nucleo::catalogo
