#pragma once
// The engine's local date-time from its parts. A date given alone is taken at noon, as the engine takes a date
// read from a file name without a usable time.
#include <cstdint>

#include "fotos/modelo.hpp"

namespace apoio {

inline fotos::DataHoraLocal data(std::int32_t ano, unsigned mes, unsigned dia, unsigned hora = 12, unsigned minuto = 0,
                                 unsigned segundo = 0, std::uint32_t nanos = 0) {
  fotos::DataHoraLocal d;
  d.ano = ano;
  d.mes = static_cast<std::uint8_t>(mes);
  d.dia = static_cast<std::uint8_t>(dia);
  d.segundos = hora * 3600 + minuto * 60 + segundo;
  d.nanos = nanos;
  return d;
}

}  // namespace apoio
