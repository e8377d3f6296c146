// The camera's date from the EXIF block.
#include <array>
#include <string_view>

#include "base/tempo.hpp"
#include "datas/datas.hpp"
#include "exif/exif_leitor.hpp"
#include "nucleo/texto.hpp"

namespace fotos {
namespace {

// A tag number together with the directory it must be found in.
struct TagDeData {
  std::uint16_t tag;
  exif::Diretorio diretorio;
};
// Tried in this order; a tag counts only in its own directory.
constexpr std::array<TagDeData, 3> TAGS_DE_DATA = {{
    {0x9003, exif::Diretorio::exif},  // DateTimeOriginal
    {0x9004, exif::Diretorio::exif},  // DateTimeDigitized
    {0x0132, exif::Diretorio::ifd0},  // DateTime
}};
constexpr std::size_t TAMANHO_DATA_EXIF = 19;

// Exactly "YYYY:MM:DD HH:MM:SS" with a real date and time of day.
std::optional<DataHoraLocal> ler_formato_exif(std::string_view s) {
  // The exact length makes the fixed positions below valid to index.
  if (s.size() != TAMANHO_DATA_EXIF) return std::nullopt;
  const auto ano = ler_numero(s, 0, 4), mes = ler_numero(s, 5, 2), dia = ler_numero(s, 8, 2);
  const auto h = ler_numero(s, 11, 2), m = ler_numero(s, 14, 2), seg = ler_numero(s, 17, 2);
  if (!ano || s[4] != ':' || !mes || s[7] != ':' || !dia || s[10] != ' ' || !h || s[13] != ':' || !m || s[16] != ':' ||
      !seg)
    return std::nullopt;
  // This also drops the placeholder "0000:00:00 00:00:00", since month 0 has no days.
  if (!data_existe(*ano, *mes, *dia) || *h > 23 || *m > 59 || *seg > 59) return std::nullopt;
  DataHoraLocal d;
  d.ano = static_cast<std::int32_t>(*ano);
  d.mes = static_cast<std::uint8_t>(*mes);
  d.dia = static_cast<std::uint8_t>(*dia);
  d.segundos = *h * 3600 + *m * 60 + *seg;
  return d;
}

std::optional<DataHoraLocal> data_do_campo(const exif::Campo& c) {
  // Only text fields with content can hold a date.
  if (c.tipo != exif::TIPO_ASCII || c.contagem == 0) return std::nullopt;
  std::string_view texto(reinterpret_cast<const char*>(c.valor.data()), c.valor.size());
  // Without a NUL, find returns npos and substr keeps the whole text.
  texto = texto.substr(0, texto.find('\0'));  // the first string
  if (!nucleo::utf8_valido(texto)) return std::nullopt;
  while (!texto.empty() && texto.back() == '\0') texto.remove_suffix(1);
  // Trimmed before the length check, so that spaces around the date do not shift its fixed
  // positions.
  texto = nucleo::aparar_espacos(texto);
  if (texto.size() < TAMANHO_DATA_EXIF) return std::nullopt;
  // Longer text is accepted and cut after 19 bytes, so "2020:01:31 10:15:00+02:00" gives 10:15:00
  // and the offset is ignored. The cut must not fall inside a multi-byte character.
  if (texto.size() > TAMANHO_DATA_EXIF && nucleo::continuacao_utf8(texto[TAMANHO_DATA_EXIF])) return std::nullopt;
  const auto d = ler_formato_exif(texto.substr(0, TAMANHO_DATA_EXIF));
  if (!d || !data_plausivel(*d)) return std::nullopt;
  return d;
}

}  // namespace

// A missing tag and a tag with an unusable or implausible value are treated alike: the next one in
// TAGS_DE_DATA is tried. For example, a DateTimeOriginal of all zeros still lets DateTimeDigitized
// supply the date.
std::optional<DataHoraLocal> data_exif(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> reserva;
  const auto bloco = exif::bloco_exif(bytes, reserva);
  if (!bloco) return std::nullopt;
  const auto campos = exif::ler_tiff(*bloco);
  if (!campos) return std::nullopt;
  for (const auto& t : TAGS_DE_DATA) {
    const exif::Campo* c = campos->buscar(t.diretorio, t.tag);
    if (!c) continue;
    if (auto d = data_do_campo(*c)) return d;
  }
  return std::nullopt;
}

}  // namespace fotos
