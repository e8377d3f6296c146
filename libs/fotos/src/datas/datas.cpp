// Plausibility of every accepted date, and dates written in file names.
#include "datas/datas.hpp"

#include <array>
#include <cstring>

#include "base/tempo.hpp"
#include "nucleo/texto.hpp"

namespace fotos {
namespace {

constexpr std::size_t DIGITOS_MILISSEGUNDOS = 13;
constexpr std::size_t DIGITOS_ANO_SEPARADO = 4;
constexpr std::size_t DIGITOS_DATA_COMPACTA = 8;
constexpr std::size_t DIGITOS_DATA_HORA = 14;
constexpr std::size_t DIGITOS_HORA_COMPACTA = 6;
constexpr std::string_view SEPARADORES_DATA = "-._";
constexpr std::string_view SEPARADORES_HORA = "-.:_";
// Word joiners between a date and its time, tried in this order; each needs the given number of bytes left.
constexpr std::array<std::string_view, 4> JUNTORES_PALAVRA = {" at ", " as ", " a las ", " um "};
constexpr std::string_view JUNTORES_UM_BYTE = "_- t.";

char minuscula_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Checks the date only; the caller must pass seconds that are already a valid time of day.
std::optional<DataHoraLocal> montar(std::uint32_t ano, std::uint32_t mes, std::uint32_t dia, std::uint32_t segundos) {
  if (!data_existe(ano, mes, dia)) return std::nullopt;
  DataHoraLocal d;
  d.ano = static_cast<std::int32_t>(ano);
  d.mes = static_cast<std::uint8_t>(mes);
  d.dia = static_cast<std::uint8_t>(dia);
  d.segundos = segundos;
  return d;
}

// Second 60 is refused, so the result stays within 0..86399.
std::optional<std::uint32_t> hora_valida(std::uint32_t h, std::uint32_t m, std::uint32_t s) {
  if (h > 23 || m > 59 || s > 59) return std::nullopt;
  return h * 3600 + m * 60 + s;
}

std::optional<DataHoraLocal> de_milissegundos(std::string_view haste) {
  // Thirteen digits: always a number, and it fits.
  const auto ms = static_cast<std::int64_t>(nucleo::valor_decimal(haste).value_or(0));
  // Splits the milliseconds: 1500000000123 gives 1500000000 seconds and 123000000 nanoseconds,
  // which are then read in the local zone.
  const auto d = local_de_instante({ms / 1000, static_cast<std::uint32_t>(ms % 1000) * 1'000'000u});
  if (!d || d->ano < ANO_MINIMO_MS || !data_plausivel(*d)) return std::nullopt;
  return d;
}

// The candidate of a digit run of length `run` starting at i, or nothing.
std::optional<DataHoraLocal> candidato(std::string_view s, std::size_t i, std::size_t run) {
  // A group that is cut short reads as 0. As month or day 0 does not exist, montar then refuses
  // the date, so the calls below need no length checks of their own.
  const auto num = [&](std::size_t pos, std::size_t n) { return ler_numero(s, pos, n).value_or(0); };
  if (run == DIGITOS_ANO_SEPARADO) {
    // Guards the read of s[i + 7]; a missing day is caught through num.
    if (i + 7 >= s.size()) return std::nullopt;
    const char sep = s[i + 4];
    // Both separators must be the same character: "2020-01-31" passes, "2020-01.31" does not.
    if (SEPARADORES_DATA.find(sep) == std::string_view::npos || s[i + 7] != sep) return std::nullopt;
    auto d = montar(num(i, 4), num(i + 5, 2), num(i + 8, 2), HORA_PADRAO);
    if (!d) return std::nullopt;
    // A third digit after the day, as in "2020-01-311", means that the group is not a day.
    if (i + 10 < s.size() && nucleo::digito_ascii(s[i + 10])) return std::nullopt;
    // The time is optional: without a valid one the date keeps HORA_PADRAO.
    if (const auto h = hora_do_nome(s, i + 10)) d->segundos = *h;
    return d;
  }
  if (run == DIGITOS_DATA_COMPACTA) {
    auto d = montar(num(i, 4), num(i + 4, 2), num(i + 6, 2), HORA_PADRAO);
    if (!d) return std::nullopt;
    if (const auto h = hora_do_nome(s, i + 8)) d->segundos = *h;
    return d;
  }
  if (run == DIGITOS_DATA_HORA) {
    auto d = montar(num(i, 4), num(i + 4, 2), num(i + 6, 2), HORA_PADRAO);
    if (!d) return std::nullopt;
    // An impossible time does not cost the date: "20200131996000" gives 2020-01-31 at 12:00:00.
    if (const auto h = hora_valida(num(i + 8, 2), num(i + 10, 2), num(i + 12, 2))) d->segundos = *h;
    return d;
  }
  return std::nullopt;
}

}  // namespace

bool data_plausivel(const DataHoraLocal& d) {
  if (d.ano < ANO_MINIMO) return false;
  const DataHoraLocal agora = agora_local();
  // The margin is added on the clock count, so it carries over the end of a month or year by
  // itself.
  const auto limite = de_segundos_do_relogio(segundos_do_relogio(agora) + MARGEM_FUTURO, agora.nanos);
  if (!limite) return true;  // the present plus one day always fits; this only guards the arithmetic
  return d <= *limite;
}

std::optional<std::uint32_t> ler_numero(std::string_view texto, std::size_t pos, std::size_t quantos) {
  // Nine digits always fit 32 bits; longer groups are refused rather than risk overflow.
  if (quantos > 9 || pos > texto.size() || texto.size() - pos < quantos) return std::nullopt;
  const auto v = nucleo::valor_decimal(texto.substr(pos, quantos));
  if (!v) return std::nullopt;
  return static_cast<std::uint32_t>(*v);
}

// Finds a joiner at p, then reads either six digits in a row or three pairs with separators.
// Anything else gives nothing, and candidato falls back to noon.
std::optional<std::uint32_t> hora_do_nome(std::string_view texto, std::size_t p) {
  const std::size_t n = texto.size();
  if (p >= n) return std::nullopt;
  const std::size_t resta = n - p;
  std::size_t q = 0;
  bool achou = false;
  // Words come before single bytes because each of them starts with a space, which is also a
  // one-byte joiner. Taken first, that space would leave q on a letter and the time would be
  // missed.
  for (const std::string_view j : JUNTORES_PALAVRA) {
    if (resta >= j.size() && nucleo::iguais_sem_caixa_ascii(texto.substr(p, j.size()), j)) {
      q = p + j.size();
      achou = true;
      break;
    }
  }
  if (!achou) {
    // Lower-cased so that the "T" of "20200131T101500" matches the 't' in the list.
    if (JUNTORES_UM_BYTE.find(minuscula_ascii(texto[p])) == std::string_view::npos) return std::nullopt;
    q = p + 1;
  }
  std::size_t digitos = 0;
  while (q + digitos < n && nucleo::digito_ascii(texto[q + digitos])) ++digitos;
  // Only the first six digits count, so milliseconds written straight after them are ignored. At
  // least six digits are known to be there, so the three reads cannot come back empty.
  if (digitos >= DIGITOS_HORA_COMPACTA)
    return hora_valida(*ler_numero(texto, q, 2), *ler_numero(texto, q + 2, 2), *ler_numero(texto, q + 4, 2));
  const auto separador = [&](std::size_t pos) {
    return pos < n && SEPARADORES_HORA.find(texto[pos]) != std::string_view::npos;
  };
  // The two separators may differ from each other, unlike those of a date.
  if (!separador(q + 2) || !separador(q + 5)) return std::nullopt;
  const auto h = ler_numero(texto, q, 2);
  const auto m = ler_numero(texto, q + 3, 2);
  const auto s = ler_numero(texto, q + 6, 2);
  if (!h || !m || !s) return std::nullopt;
  return hora_valida(*h, *m, *s);
}

std::optional<DataHoraLocal> data_do_nome(std::string_view nome) {
  const auto ponto = nome.rfind('.');
  const std::string_view haste = ponto == std::string_view::npos ? nome : nome.substr(0, ponto);
  if (haste.empty()) return std::nullopt;

  // A stem of exactly thirteen digits is settled here: if it gives no plausible date, the search
  // below is not tried.
  if (haste.size() == DIGITOS_MILISSEGUNDOS) {
    bool todos = true;
    for (const char c : haste) todos = todos && nucleo::digito_ascii(c);
    if (todos) return de_milissegundos(haste);
  }

  std::size_t i = 0;
  while (i < haste.size()) {
    if (!nucleo::digito_ascii(haste[i])) {
      ++i;
      continue;
    }
    std::size_t fim = i;
    while (fim < haste.size() && nucleo::digito_ascii(haste[fim])) ++fim;
    // Each run of digits is tried whole, and a refused one is skipped whole, so no date is read
    // from the middle of a longer number. In "IMG_1234_20200131_101500.jpg" the run 1234 fails for
    // lack of matching separators, then 20200131 gives the date and "_101500" the time 10:15:00.
    if (const auto d = candidato(haste, i, fim - i); d && data_plausivel(*d)) return d;
    i = fim;
  }
  return std::nullopt;
}

}  // namespace fotos
