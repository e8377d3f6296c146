#pragma once
// Writing the journal of a run as diario.txt.
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "fotos/diario.hpp"
#include "fotos/modelo.hpp"
#include "nucleo/resultado.hpp"

namespace fotos {

inline constexpr std::size_t LARGURA_TAG = 14;  // characters; a longer tag is written whole

// The four-character marker in front of each line.
std::string_view marcador(TipoEntrada tipo);

// A journal text as it is written: invalid UTF-8 and control characters become U+FFFD, so a file name cannot
// break a line or forge one.
std::string texto_do_diario(std::string_view texto);

// The bytes of diario.txt for these entries.
std::string texto_diario(std::span<const EntradaDiario> entradas);

// Writes the entries, one line each (two when `extra` is present), into a new file (never replacing one) that
// appears under its name only once complete.
[[nodiscard]] nucleo::Resultado<nucleo::Nada, std::error_code> escrever_diario(std::span<const EntradaDiario> entradas,
                                                                               const Caminho& caminho);
// The same, `caminho` taken relative to the open folder `dir`.
[[nodiscard]] nucleo::Resultado<nucleo::Nada, std::error_code> escrever_diario(std::span<const EntradaDiario> entradas,
                                                                               int dir, const Caminho& caminho);

}  // namespace fotos
