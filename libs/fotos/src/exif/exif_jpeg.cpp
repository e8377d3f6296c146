/*
 * Walks the marker segments at the head of a JPEG to see whether one holds Exif data, and builds a
 * fixed-size APP1 segment carrying a date for files that have none. The walk hands each segment to
 * a callback; the Exif test uses it to note both the presence of Exif and the insertion point. The
 * segment builder runs that test first and serialises the bytes in strict order, because the
 * offsets inside them are constants. The copying function then splices the result between the two
 * halves of the original, which is never modified.
 */
#include "exif/exif_jpeg.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <string>

#include "base/bytes.hpp"
#include "base/tempo.hpp"

namespace fotos {
namespace {

constexpr std::uint8_t MARCADOR = 0xFF;
constexpr std::uint8_t SOI = 0xD8;
constexpr std::uint8_t EOI = 0xD9;
constexpr std::uint8_t SOS = 0xDA;
constexpr std::uint8_t APP0 = 0xE0;

// Layout of the TIFF block written into the segment (offsets count from its first byte).
constexpr std::size_t TAMANHO_BLOCO_TIFF = 96;
// Each offset is the previous one plus what is written there. IFD0 takes 2 + 12 + 4 = 18 bytes, so
// 8 + 18 = 26; the Exif directory takes 2 + 2 * 12 + 4 = 30, giving 56; each date takes 20, giving
// 76 and a total of 96. Adding an entry shifts everything after it.
constexpr std::uint32_t OFFSET_IFD0 = 8;
constexpr std::uint32_t OFFSET_IFD_EXIF = 26;
constexpr std::uint32_t OFFSET_VALOR_ORIGINAL = 56;
constexpr std::uint32_t OFFSET_VALOR_DIGITALIZADO = 76;
constexpr std::uint16_t TAG_PONTEIRO_EXIF = 0x8769;
constexpr std::uint16_t TAG_DATA_ORIGINAL = 0x9003;
constexpr std::uint16_t TAG_DATA_DIGITALIZADA = 0x9004;
constexpr std::uint16_t TIPO_ASCII = 2;
constexpr std::uint16_t TIPO_LONG = 4;
constexpr std::uint32_t TAMANHO_VALOR_DATA = 20;  // 19 characters and one NUL

// Appends only, through a reference, so the vector must outlive the writer.
class Escritor {
 public:
  explicit Escritor(std::vector<std::uint8_t>& out) : out_(out) {}
  void u8(std::uint8_t v) { out_.push_back(v); }
  void u16le(std::uint16_t v) {
    u8(static_cast<std::uint8_t>(v & 0xFF));
    u8(static_cast<std::uint8_t>(v >> 8));
  }
  void u32le(std::uint32_t v) {
    u16le(static_cast<std::uint16_t>(v & 0xFFFF));
    u16le(static_cast<std::uint16_t>(v >> 16));
  }
  void u16be(std::uint16_t v) {
    u8(static_cast<std::uint8_t>(v >> 8));
    u8(static_cast<std::uint8_t>(v & 0xFF));
  }
  void bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    out_.insert(out_.end(), b, b + n);
  }

 private:
  std::vector<std::uint8_t>& out_;
};

// One 12-byte directory entry. `valor` is the value itself when it fits in four bytes, as the LONG
// pointer does, and otherwise an offset, as for the 20-byte dates.
void entrada_ifd(Escritor& e, std::uint16_t tag, std::uint16_t tipo, std::uint32_t contagem, std::uint32_t valor) {
  e.u16le(tag);
  e.u16le(tipo);
  e.u32le(contagem);
  e.u32le(valor);
}

}  // namespace

bool comeca_com_identificador_exif(std::span<const std::uint8_t> dados) {
  return dados.size() >= IDENTIFICADOR_EXIF.size() &&
         std::equal(IDENTIFICADOR_EXIF.begin(), IDENTIFICADOR_EXIF.end(), dados.begin());
}

bool percorrer_segmentos_jpeg(std::span<const std::uint8_t> bytes,
                              const std::function<bool(const SegmentoJpeg&)>& visitar) {
  const std::size_t n = bytes.size();
  for (std::size_t p = 2; cabe(p, 4, n);) {
    if (bytes[p] != MARCADOR) break;
    const std::uint8_t m = bytes[p + 1];
    if (m == EOI || m == SOS) break;
    const std::size_t l = be16(bytes, p + 2);
    // The length counts its own two bytes but not the marker: at p = 2 a length of 16 ends the
    // segment at 20. Requiring at least 2 also makes every step advance by four bytes or more.
    if (l < 2 || !cabe(p + 2, l, n)) return false;
    const SegmentoJpeg s{m, p, p + 2 + l};
    if (!visitar(s)) break;
    p = s.fim;
  }
  return true;
}

std::optional<SegmentosJpeg> jpeg_tem_exif(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 3 || bytes[0] != MARCADOR || bytes[1] != SOI || bytes[2] != MARCADOR) return std::nullopt;
  SegmentosJpeg r;
  const bool inteira = percorrer_segmentos_jpeg(bytes, [&](const SegmentoJpeg& s) {
    // Only an APP0 that starts exactly at the current insertion point moves it, so one that comes
    // after another kind of segment is ignored.
    if (s.marcador == APP0 && r.posicao_insercao == s.inicio) r.posicao_insercao = s.fim;
    // The identifier is looked for wherever the bytes reach, whatever the segment's length says.
    if (s.marcador == MARCADOR_APP1 && comeca_com_identificador_exif(bytes.subspan(s.inicio + 4))) r.tem_exif = true;
    // Continues even after Exif is found, so that a break later in the chain still rejects the
    // file.
    return true;
  });
  if (!inteira) return std::nullopt;
  return r;
}

std::optional<std::vector<std::uint8_t>> gravar_data_exif(std::span<const std::uint8_t> bytes,
                                                          const DataHoraLocal& data) {
  const auto com_data = segmento_de_data_exif(bytes, data);
  if (!com_data) return std::nullopt;
  const auto meio = bytes.begin() + static_cast<std::ptrdiff_t>(com_data->posicao);
  std::vector<std::uint8_t> out;
  out.reserve(bytes.size() + TAMANHO_SEGMENTO_EXIF);
  out.insert(out.end(), bytes.begin(), meio);
  out.insert(out.end(), com_data->segmento.begin(), com_data->segmento.end());
  out.insert(out.end(), meio, bytes.end());
  return out;
}

std::optional<SegmentoDeData> segmento_de_data_exif(std::span<const std::uint8_t> bytes, const DataHoraLocal& data) {
  const auto walk = jpeg_tem_exif(bytes);
  if (!walk || walk->tem_exif) return std::nullopt;
  if (data.ano < 0 || data.ano > 9999 || data.segundos >= SEGUNDOS_POR_DIA) return std::nullopt;
  const std::string texto = formatar_data(data, FORMATO_EXIF);
  // A text of any other length would shift the second date away from its fixed offset.
  if (texto.size() + 1 != TAMANHO_VALOR_DATA) return std::nullopt;

  std::vector<std::uint8_t> out;
  out.reserve(TAMANHO_SEGMENTO_EXIF);
  Escritor e(out);
  e.u8(MARCADOR);
  e.u8(MARCADOR_APP1);
  // JPEG lengths are big-endian, unlike the TIFF block that follows: 96 + 2 + 6 = 104, written as
  // 00 68.
  e.u16be(static_cast<std::uint16_t>(TAMANHO_BLOCO_TIFF + 2 + IDENTIFICADOR_EXIF.size()));
  e.bytes(IDENTIFICADOR_EXIF.data(), IDENTIFICADOR_EXIF.size());
  // TIFF header, little-endian.
  e.u8('I');
  e.u8('I');
  e.u16le(42);
  e.u32le(OFFSET_IFD0);
  // IFD0: only the pointer to the Exif sub-directory.
  e.u16le(1);
  entrada_ifd(e, TAG_PONTEIRO_EXIF, TIPO_LONG, 1, OFFSET_IFD_EXIF);
  e.u32le(0);
  // Exif sub-directory: the date as taken and as digitised.
  e.u16le(2);
  entrada_ifd(e, TAG_DATA_ORIGINAL, TIPO_ASCII, TAMANHO_VALOR_DATA, OFFSET_VALOR_ORIGINAL);
  entrada_ifd(e, TAG_DATA_DIGITALIZADA, TIPO_ASCII, TAMANHO_VALOR_DATA, OFFSET_VALOR_DIGITALIZADO);
  e.u32le(0);
  for (int i = 0; i < 2; ++i) {
    e.bytes(texto.data(), texto.size());
    e.u8(0);
  }
  // Must precede the copy below, which writes out.size() bytes into a fixed array.
  if (out.size() != TAMANHO_SEGMENTO_EXIF) throw std::logic_error("the date segment came out at the wrong size");
  SegmentoDeData r;
  r.posicao = walk->posicao_insercao;
  std::copy(out.begin(), out.end(), r.segmento.begin());
  return r;
}

}  // namespace fotos
