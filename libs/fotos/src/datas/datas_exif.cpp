// The camera's date from the EXIF block.
#include <array>
#include <string_view>

#include "exif/exif_leitor.hpp"
#include "datas/datas.hpp"
#include "base/tempo.hpp"
#include "nucleo/texto.hpp"

namespace fotos {
namespace {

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

bool digitos(std::string_view s, std::size_t pos, std::size_t n) {
  for (std::size_t k = pos; k < pos + n; ++k)
    if (s[k] < '0' || s[k] > '9') return false;
  return true;
}

std::uint32_t valor(std::string_view s, std::size_t pos, std::size_t n) {
  std::uint32_t v = 0;
  for (std::size_t k = pos; k < pos + n; ++k) v = v * 10 + static_cast<std::uint32_t>(s[k] - '0');
  return v;
}

bool utf8_continua(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Exactly "YYYY:MM:DD HH:MM:SS" with a real date and time of day.
std::optional<DataHoraLocal> ler_formato_exif(std::string_view s) {
  if (s.size() != TAMANHO_DATA_EXIF) return std::nullopt;
  if (!digitos(s, 0, 4) || s[4] != ':' || !digitos(s, 5, 2) || s[7] != ':' || !digitos(s, 8, 2) || s[10] != ' ' ||
      !digitos(s, 11, 2) || s[13] != ':' || !digitos(s, 14, 2) || s[16] != ':' || !digitos(s, 17, 2))
    return std::nullopt;
  const std::uint32_t ano = valor(s, 0, 4), mes = valor(s, 5, 2), dia = valor(s, 8, 2);
  const std::uint32_t h = valor(s, 11, 2), m = valor(s, 14, 2), seg = valor(s, 17, 2);
  if (!data_existe(ano, mes, dia) || h > 23 || m > 59 || seg > 59) return std::nullopt;
  DataHoraLocal d;
  d.ano = static_cast<std::int32_t>(ano);
  d.mes = static_cast<std::uint8_t>(mes);
  d.dia = static_cast<std::uint8_t>(dia);
  d.segundos = h * 3600 + m * 60 + seg;
  return d;
}

std::optional<DataHoraLocal> data_do_campo(const exif::Campo& c) {
  if (c.tipo != exif::TIPO_ASCII || c.contagem == 0) return std::nullopt;
  std::string_view texto(reinterpret_cast<const char*>(c.valor.data()), c.valor.size());
  texto = texto.substr(0, texto.find('\0'));  // the first string
  if (!nucleo::utf8_valido(texto)) return std::nullopt;
  while (!texto.empty() && texto.back() == '\0') texto.remove_suffix(1);
  texto = nucleo::aparar_espacos(texto);
  if (texto.size() < TAMANHO_DATA_EXIF) return std::nullopt;
  if (texto.size() > TAMANHO_DATA_EXIF && utf8_continua(texto[TAMANHO_DATA_EXIF])) return std::nullopt;
  const auto d = ler_formato_exif(texto.substr(0, TAMANHO_DATA_EXIF));
  if (!d || !data_plausivel(*d)) return std::nullopt;
  return d;
}

}  // namespace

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
