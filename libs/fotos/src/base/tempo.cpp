/*
 * Converts between calendar dates, clock readings and UTC instants, and formats dates. Pure
 * calendar arithmetic goes through day counts from 1970-01-01, while everything that depends on
 * the zone asks localtime_r for the offset at a given instant. The way from local time to an
 * instant has no direct answer, so resolver_hora_local tries candidate offsets and keeps those the
 * zone confirms. Values that do not fit their target type give nothing instead of being cut.
 */
#include "base/tempo.hpp"

#include <time.h>

#include <array>
#include <ctime>
#include <limits>

namespace fotos {
namespace {

// Two days either side of a clock reading cover every change of offset that can touch it.
constexpr std::int64_t JANELA_DE_OFFSETS = 2 * SEGUNDOS_POR_DIA;

// Floor division for negative day counts.
std::int64_t divide_para_baixo(std::int64_t a, std::int64_t b) {
  // C++ division rounds toward zero: -1 / 86400 is 0 with remainder -1. The signs differ, so q
  // becomes -1, the day before 1970-01-01.
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// The year stays 64 bits wide here, so that the caller can check its range before narrowing it.
struct Civil {
  std::int64_t ano;
  unsigned mes;
  unsigned dia;
};

// Days since 1970-01-01 to a civil date (era-based, 400-year cycles of 146,097 days).
Civil civil_de_dias(std::int64_t z) {
  // Counts from 0000-03-01 instead, which puts the leap day at the end of each counted year. Day 0
  // becomes 719468: era 4, day 135080 of the era, year 369 of the era and day 306 of that year.
  // That gives mp 10 and so January 1st, and since January belongs to the counted year 1969, the
  // result adds one: 1970.
  z += 719468;
  const std::int64_t era = divide_para_baixo(z, 146097);
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = yoe + era * 400;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const auto d = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
  const auto m = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
  return {m <= 2 ? y + 1 : y, m, d};
}

// Offset from UTC (seconds, east positive) that the local zone has at a UTC instant.
std::optional<std::int64_t> offset_em(std::int64_t utc) {
  // Checked before the cast, since time_t may be narrower than 64 bits.
  if (utc < std::numeric_limits<time_t>::min() || utc > std::numeric_limits<time_t>::max()) return std::nullopt;
  const auto t = static_cast<time_t>(utc);
  struct tm tm {};
  if (!localtime_r(&t, &tm)) return std::nullopt;
  return static_cast<std::int64_t>(tm.tm_gmtoff);
}

std::optional<DataHoraLocal> de_tm(const struct tm& tm, std::uint32_t nanos) {
  // tm_year counts from 1900; it is widened first so that the addition cannot overflow an int.
  const std::int64_t ano = static_cast<std::int64_t>(tm.tm_year) + 1900;
  if (ano < std::numeric_limits<std::int32_t>::min() || ano > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  DataHoraLocal d;
  d.ano = static_cast<std::int32_t>(ano);
  d.mes = static_cast<std::uint8_t>(tm.tm_mon + 1);
  d.dia = static_cast<std::uint8_t>(tm.tm_mday);
  // A leap second (tm_sec 60) is folded into the last second of the minute.
  const int seg = tm.tm_sec > 59 ? 59 : tm.tm_sec;
  d.segundos = static_cast<std::uint32_t>(tm.tm_hour * 3600 + tm.tm_min * 60 + seg);
  d.nanos = nanos;
  return d;
}

void anexar_numero(std::string& out, std::int64_t v, int largura) {
  // The sign does not count toward the width: -5 with width 4 gives "-0005".
  if (v < 0) {
    out.push_back('-');
    v = -v;
  }
  // Digits are produced from the last to the first, then read back in reverse. The do loop makes 0
  // yield one digit.
  std::array<char, 24> buf{};
  int n = 0;
  do {
    buf[static_cast<std::size_t>(n++)] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v > 0);
  for (int i = n; i < largura; ++i) out.push_back('0');
  while (n > 0) out.push_back(buf[static_cast<std::size_t>(--n)]);
}

}  // namespace

bool ano_bissexto(std::int64_t ano) { return (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0; }

unsigned dias_do_mes(std::int64_t ano, unsigned mes) {
  static constexpr unsigned DIAS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // With 0 days no day number can pass data_existe, so a bad month needs no check of its own
  // there.
  if (mes < 1 || mes > 12) return 0;
  if (mes == 2 && ano_bissexto(ano)) return 29;
  return DIAS[mes - 1];
}

bool data_existe(std::int64_t ano, unsigned mes, unsigned dia) { return dia >= 1 && dia <= dias_do_mes(ano, mes); }

// The reverse of civil_de_dias, with years again starting in March. For 1970-01-01: y 1969, era 4,
// yoe 369, mp 10, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
std::int64_t dias_desde_1970(std::int64_t ano, unsigned mes, unsigned dia) {
  const std::int64_t y = mes <= 2 ? ano - 1 : ano;
  const std::int64_t era = divide_para_baixo(y, 400);
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = mes > 2 ? mes - 3 : mes + 9;
  const std::int64_t doy = (153 * mp + 2) / 5 + dia - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

std::int64_t segundos_do_relogio(const DataHoraLocal& d) {
  return dias_desde_1970(d.ano, d.mes, d.dia) * SEGUNDOS_POR_DIA + d.segundos;
}

std::optional<DataHoraLocal> de_segundos_do_relogio(std::int64_t segundos, std::uint32_t nanos) {
  // Rounding down keeps the rest within 0..86399: -1 gives day -1 and second 86399, which is
  // 1969-12-31 23:59:59.
  const std::int64_t dias = divide_para_baixo(segundos, SEGUNDOS_POR_DIA);
  const Civil c = civil_de_dias(dias);
  if (c.ano < std::numeric_limits<std::int32_t>::min() || c.ano > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  DataHoraLocal d;
  d.ano = static_cast<std::int32_t>(c.ano);
  d.mes = static_cast<std::uint8_t>(c.mes);
  d.dia = static_cast<std::uint8_t>(c.dia);
  d.segundos = static_cast<std::uint32_t>(segundos - dias * SEGUNDOS_POR_DIA);
  d.nanos = nanos;
  return d;
}

DataHoraLocal agora_local() {
  struct timespec ts {};
  clock_gettime(CLOCK_REALTIME, &ts);
  if (auto d = local_de_instante({static_cast<std::int64_t>(ts.tv_sec), static_cast<std::uint32_t>(ts.tv_nsec)}))
    return *d;
  // The present always fits; should the zone be unreadable, the clock as UTC is the best answer left.
  return de_segundos_do_relogio(ts.tv_sec, static_cast<std::uint32_t>(ts.tv_nsec)).value_or(DataHoraLocal{});
}

std::optional<DataHoraLocal> local_de_instante(Instante instante) {
  if (instante.nanos > 999'999'999u) return std::nullopt;
  if (instante.segundos < std::numeric_limits<time_t>::min() || instante.segundos > std::numeric_limits<time_t>::max())
    return std::nullopt;
  const auto t = static_cast<time_t>(instante.segundos);
  struct tm tm {};
  if (!localtime_r(&t, &tm)) return std::nullopt;
  return de_tm(tm, instante.nanos);
}

std::optional<HoraLocalResolvida> resolver_hora_local(const DataHoraLocal& d) {
  if (d.segundos >= SEGUNDOS_POR_DIA || d.nanos > 999'999'999u || !data_existe(d.ano, d.mes, d.dia))
    return std::nullopt;
  const std::int64_t relogio = segundos_do_relogio(d);
  // Every offset the zone could have near this reading: those in force two days before and after, and at the
  // reading itself. An offset o fits when the zone really has offset o at the instant relogio - o.
  std::array<std::int64_t, 3> candidatos{};
  std::size_t n = 0;
  for (const std::int64_t t : {relogio - JANELA_DE_OFFSETS, relogio, relogio + JANELA_DE_OFFSETS}) {
    const auto o = offset_em(t);
    if (!o) return std::nullopt;
    bool repetido = false;
    // Each offset may stand only once, because validos counts distinct fits to tell a unique time
    // from a repeated one.
    for (std::size_t i = 0; i < n; ++i) repetido = repetido || candidatos[i] == *o;
    if (!repetido) candidatos[n++] = *o;
  }
  std::int64_t maior = std::numeric_limits<std::int64_t>::min();
  std::int64_t menor = std::numeric_limits<std::int64_t>::max();
  std::size_t validos = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // Take a change between +1 h and +2 h at 01:00 UTC. Going back, 02:30 fits both offsets: 00:30
    // UTC still has +2 h and 01:30 UTC already has +1 h. Going forward, 02:30 fits neither: 01:30
    // UTC already has +2 h and 00:30 UTC still has +1 h.
    const auto o = offset_em(relogio - candidatos[i]);
    if (!o) return std::nullopt;
    if (*o != candidatos[i]) continue;
    ++validos;
    if (candidatos[i] > maior) maior = candidatos[i];
    if (candidatos[i] < menor) menor = candidatos[i];
  }
  HoraLocalResolvida r;
  if (validos == 0) {
    r.tipo = TipoHoraLocal::pulada;
    return r;
  }
  // The larger offset is the one in force before clocks went back, so it gives the earlier instant.
  r.primeiro = {relogio - maior, d.nanos};
  // With a single fit maior and menor are equal, so both instants are the same.
  r.segundo = {relogio - menor, d.nanos};
  r.tipo = validos == 1 ? TipoHoraLocal::unica : TipoHoraLocal::repetida;
  return r;
}

// Callers cannot tell a skipped time from an invalid date or an unreadable zone;
// resolver_hora_local keeps them apart.
std::optional<Instante> instante_de_local(const DataHoraLocal& d) {
  const auto r = resolver_hora_local(d);
  if (!r || r->tipo == TipoHoraLocal::pulada) return std::nullopt;
  return r->primeiro;
}

std::string formatar_data(const DataHoraLocal& d, std::string_view formato) {
  std::string out;
  out.reserve(formato.size() + 8);
  for (std::size_t i = 0; i < formato.size(); ++i) {
    const char c = formato[i];
    // A '%' that ends the format has no letter after it and is copied as it is.
    if (c != '%' || i + 1 >= formato.size()) {
      out.push_back(c);
      continue;
    }
    switch (formato[++i]) {
      case 'Y': anexar_numero(out, d.ano, 4); break;
      case 'm': anexar_numero(out, d.mes, 2); break;
      case 'd': anexar_numero(out, d.dia, 2); break;
      case 'H': anexar_numero(out, d.hora(), 2); break;
      case 'M': anexar_numero(out, d.minuto(), 2); break;
      case 'S': anexar_numero(out, d.segundo(), 2); break;
      case '%': out.push_back('%'); break;
      // An unknown letter keeps its '%', so "%x" comes out as "%x".
      default: out.push_back('%'); out.push_back(formato[i]);
    }
  }
  return out;
}

}  // namespace fotos
