#pragma once
// The nine language codes and the process-wide current language.
#include <array>
#include <string_view>

namespace nucleo {

// A language code is always one of these static texts; callers may keep the view for the life of the process.
using CodigoIdioma = std::string_view;

inline constexpr std::array<std::string_view, 9> CODIGOS_IDIOMA = {"pt-BR", "pt-PT", "en", "es", "fr",
                                                                   "de",    "it",    "ja", "ar"};
inline constexpr CodigoIdioma IDIOMA_PADRAO = CODIGOS_IDIOMA[0];

// Reduces any language tag to one of the nine codes. Never fails.
CodigoIdioma normalizar_idioma(std::string_view etiqueta);

// Normalises, stores as the current language and returns the code actually set.
CodigoIdioma definir_idioma_atual(std::string_view etiqueta);

// The current language (read lock held only while the reference is copied).
CodigoIdioma idioma_atual();

}  // namespace nucleo
