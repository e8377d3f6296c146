#pragma once
// Calendar arithmetic and the computer's local time zone (which follows TZ on Linux).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fotos/modelo.hpp"

namespace fotos {

inline constexpr std::int64_t SEGUNDOS_POR_DIA = 86400;

// A point in time: whole seconds since 1970-01-01 00:00:00 UTC plus a fraction.
struct Instante {
  std::int64_t segundos = 0;
  std::uint32_t nanos = 0;  // 0..999,999,999
  friend auto operator<=>(const Instante&, const Instante&) = default;
  friend bool operator==(const Instante&, const Instante&) = default;
};

// Proleptic Gregorian calendar.
[[nodiscard]] bool ano_bissexto(std::int64_t ano);
[[nodiscard]] unsigned dias_do_mes(std::int64_t ano, unsigned mes);  // 0 for a month outside 1..12
[[nodiscard]] bool data_existe(std::int64_t ano, unsigned mes, unsigned dia);
// Days from 1970-01-01 to the given (existing) date; negative before it.
[[nodiscard]] std::int64_t dias_desde_1970(std::int64_t ano, unsigned mes, unsigned dia);

// The clock reading of a local date-time counted as if it were UTC (seconds since 1970-01-01 00:00:00 on the same
// clock). Differences of these values are differences of wall-clock readings.
[[nodiscard]] std::int64_t segundos_do_relogio(const DataHoraLocal& d);
// The inverse; nothing when the year does not fit the date type.
[[nodiscard]] std::optional<DataHoraLocal> de_segundos_do_relogio(std::int64_t segundos, std::uint32_t nanos = 0);

// The present local time, read from the system clock anew on every call.
[[nodiscard]] DataHoraLocal agora_local();
// The local time of a UTC instant with the offset the local zone has at that instant; nothing when it cannot be
// represented.
[[nodiscard]] std::optional<DataHoraLocal> local_de_instante(Instante instante);

// How a local date-time maps onto instants in the local zone.
enum class TipoHoraLocal : std::uint8_t {
  unica = 0,     // exactly one instant shows this clock reading
  repetida = 1,  // clocks went back: two instants show it
  pulada = 2,    // clocks went forward over it: no instant shows it
};
struct HoraLocalResolvida {
  TipoHoraLocal tipo = TipoHoraLocal::unica;
  Instante primeiro;  // unica: the instant; repetida: the earlier one (offset before the change); pulada: unset
  Instante segundo;   // repetida: the later one; otherwise equal to primeiro
};
// Nothing when the zone's offsets around that time cannot be obtained.
[[nodiscard]] std::optional<HoraLocalResolvida> resolver_hora_local(const DataHoraLocal& d);
// The instant of a local date-time: the only one, the earlier of a repeated time, nothing for a skipped time.
[[nodiscard]] std::optional<Instante> instante_de_local(const DataHoraLocal& d);

// strftime-like formatting of a local date-time, independent of the C locale: %Y (four digits at least, sign when
// negative), %m %d %H %M %S (two digits) and %%; any other character is copied.
[[nodiscard]] std::string formatar_data(const DataHoraLocal& d, std::string_view formato);

}  // namespace fotos
