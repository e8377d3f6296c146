// A small strict BMP reader: uncompressed and bit-field bitmaps with 1, 4, 8, 16, 24 or 32 bits per pixel.
// Every offset is checked against the file before it is read; anything unusual (run-length compression,
// unknown header sizes, palette indices past the palette, pixel data past the end) is refused.
#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "base/bytes.hpp"
#include "imagem/decodificar.hpp"

namespace fotos::decod {

namespace {

// Turns a bitmap held in memory into rows of 8-bit RGB and passes them to a `Receptor`.
// `decodificar_bmp` works in stages that lean on one another: header fields, channel masks,
// palette extent, then row stride and total pixel size; only after these does it call `inicio` and
// touch pixel data. Thanks to those checks the row loop reads through plain pointers and tests
// nothing but palette indices. `Canal` serves the 16- and 32-bit depths, where `criar` prepares a
// mask once and `valor` applies it to each pixel.
constexpr std::size_t TAMANHO_CABECALHO_ARQUIVO = 14;
constexpr std::uint32_t CABECALHO_CORE = 12;
constexpr std::uint32_t CABECALHO_INFO = 40;
constexpr std::uint32_t CABECALHOS_ACEITOS[] = {CABECALHO_CORE, CABECALHO_INFO, 52, 56, 108, 124};
constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_BITFIELDS = 3;
constexpr std::uint32_t BI_ALPHABITFIELDS = 6;

// One colour channel of a bit-field pixel, scaled to 8 bits.
struct Canal {
  std::uint32_t mascara = 0;
  unsigned deslocamento = 0;
  std::uint32_t maximo = 0;

  // Shifts the mask down to bit 0 and accepts it only if the result is a solid run of ones. 0x03E0
  // shifts by 5 to 0x1F, and 0x1F & 0x20 is 0, so it passes; 0x0500 shifts to 5, and 5 & 6 is 4,
  // so it fails. A full 32-bit mask also passes, because `bits + 1` wraps to 0.
  static bool criar(std::uint32_t mascara, Canal& c) {
    c.mascara = mascara;
    if (mascara == 0) return true;  // an absent channel reads as 0
    c.deslocamento = static_cast<unsigned>(std::countr_zero(mascara));
    const std::uint32_t bits = mascara >> c.deslocamento;
    if ((bits & (bits + 1)) != 0) return false;  // not one run of ones
    c.maximo = bits;
    return true;
  }
  // Rounds to nearest by adding half the divisor: with a 5-bit channel, 16 becomes (4080 + 15) /
  // 31 = 132 and 31 becomes 255. The sum is 64-bit because a wide mask times 255 would overflow 32
  // bits. The zero-mask exit also prevents a division by zero.
  std::uint8_t valor(std::uint32_t pixel) const {
    if (mascara == 0) return 0;
    const std::uint64_t v = (pixel & mascara) >> deslocamento;
    return static_cast<std::uint8_t>((v * 255 + maximo / 2) / maximo);
  }
};

}  // namespace

bool decodificar_bmp(std::span<const std::uint8_t> bytes, Receptor& receptor) {
  if (!cabe(0, TAMANHO_CABECALHO_ARQUIVO + 4, bytes.size()) || bytes[0] != 'B' || bytes[1] != 'M') return false;
  const std::uint32_t inicio_pixels = le32(bytes, 10);
  const std::uint32_t tamanho_cabecalho = le32(bytes, 14);
  if (std::find(std::begin(CABECALHOS_ACEITOS), std::end(CABECALHOS_ACEITOS), tamanho_cabecalho) ==
      std::end(CABECALHOS_ACEITOS))
    return false;
  // Once the whole declared header is known to fit, the fixed-offset reads below need no checks of
  // their own: the last one ends at byte 50, inside the 54 that the smallest non-core header
  // guarantees.
  if (!cabe(TAMANHO_CABECALHO_ARQUIVO, tamanho_cabecalho, bytes.size())) return false;

  std::int64_t largura = 0, altura = 0;
  std::uint32_t planos = 0, bits = 0, compressao = BI_RGB, cores_usadas = 0;
  std::size_t bytes_por_cor = 4;
  if (tamanho_cabecalho == CABECALHO_CORE) {
    largura = le16(bytes, 18);
    altura = le16(bytes, 20);
    planos = le16(bytes, 22);
    bits = le16(bytes, 24);
    bytes_por_cor = 3;
  } else {
    largura = static_cast<std::int32_t>(le32(bytes, 18));
    altura = static_cast<std::int32_t>(le32(bytes, 22));
    planos = le16(bytes, 26);
    bits = le16(bytes, 28);
    compressao = le32(bytes, 30);
    cores_usadas = le32(bytes, 46);
  }
  // The minimum 32-bit height has no positive counterpart in that type, so it is refused along
  // with zero sizes. A non-zero height also keeps the later division by `h` valid.
  if (planos != 1 || largura <= 0 || altura == 0 || altura == std::numeric_limits<std::int32_t>::min()) return false;
  const bool de_cima = altura < 0;  // a negative height stores the top row first
  const std::uint64_t w = static_cast<std::uint64_t>(largura);
  const std::uint64_t h = static_cast<std::uint64_t>(de_cima ? -altura : altura);

  // Bit fields: after a 40-byte header they follow it; larger headers carry them inside.
  Canal vermelho, verde, azul;
  std::size_t fim_cabecalhos = TAMANHO_CABECALHO_ARQUIVO + tamanho_cabecalho;
  bool tem_alfa = false;
  if (compressao == BI_BITFIELDS || compressao == BI_ALPHABITFIELDS) {
    if (bits != 16 && bits != 32) return false;
    // Offset 54 serves both layouts: it is just past a 40-byte header and also where the larger
    // headers keep their masks. Only in the first case do the masks lengthen the headers, so only
    // there does `fim_cabecalhos` move.
    std::size_t pos_mascaras = TAMANHO_CABECALHO_ARQUIVO + CABECALHO_INFO;
    if (tamanho_cabecalho == CABECALHO_INFO) {
      const std::size_t n = compressao == BI_ALPHABITFIELDS ? 16 : 12;
      if (!cabe(pos_mascaras, n, bytes.size())) return false;
      fim_cabecalhos += n;
    } else if (tamanho_cabecalho < 52) {
      return false;
    }
    if (!Canal::criar(le32(bytes, pos_mascaras), vermelho) || !Canal::criar(le32(bytes, pos_mascaras + 4), verde) ||
        !Canal::criar(le32(bytes, pos_mascaras + 8), azul))
      return false;
    // The alpha mask itself is never read; this flag only raises the size counted against the
    // limit to 4 bytes per pixel.
    tem_alfa = tamanho_cabecalho >= 56 || compressao == BI_ALPHABITFIELDS;
  } else if (compressao == BI_RGB) {
    if (bits == 16) {
      (void)Canal::criar(0x7C00, vermelho);
      (void)Canal::criar(0x03E0, verde);
      (void)Canal::criar(0x001F, azul);
    } else if (bits == 32) {
      (void)Canal::criar(0x00FF0000, vermelho);
      (void)Canal::criar(0x0000FF00, verde);
      (void)Canal::criar(0x000000FF, azul);
    } else if (bits != 1 && bits != 4 && bits != 8 && bits != 24) {
      return false;
    }
  } else {
    return false;  // run-length, embedded JPEG or PNG: not read here
  }

  // Palette.
  std::uint32_t cores = 0;
  if (bits <= 8) {
    const std::uint32_t maximo = 1u << bits;
    // Zero colours used means a full palette of 2^bits entries. The core header has no such field,
    // so it takes this path too.
    cores = cores_usadas == 0 ? maximo : cores_usadas;
    if (cores > maximo) return false;
    if (!cabe(fim_cabecalhos, static_cast<std::uint64_t>(cores) * bytes_por_cor, bytes.size())) return false;
    // The palette must end at or before the pixel data; a gap between them is allowed.
    if (fim_cabecalhos + static_cast<std::uint64_t>(cores) * bytes_por_cor > inicio_pixels) return false;
  }
  if (inicio_pixels < fim_cabecalhos) return false;

  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits give (120 + 31) / 32 * 4 = 16
  // bytes, 15 of them used.
  const std::uint64_t passo = (w * bits + 31) / 32 * 4;
  if (passo > std::numeric_limits<std::uint64_t>::max() / h || !cabe(inicio_pixels, passo * h, bytes.size()))
    return false;

  Cabecalho cab;
  cab.largura = static_cast<std::uint32_t>(w);
  cab.altura = static_cast<std::uint32_t>(h);
  cab.formato = Formato::RGB8;
  // Must come before `inicio` and the row buffer, so that an oversized image is turned away before
  // memory is set aside for its pixels.
  if (!cabe_no_limite(w, h, bits == 32 && tem_alfa ? 4 : 3)) return false;
  if (!receptor.inicio(cab)) return false;

  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * 3);
  const std::uint8_t* paleta = bytes.data() + fim_cabecalhos;
  for (std::uint64_t i = 0; i < h; ++i) {
    const std::uint8_t* linha = bytes.data() + static_cast<std::size_t>(inicio_pixels + i * passo);
    for (std::uint64_t x = 0; x < w; ++x) {
      std::uint8_t* p = rgb.data() + x * 3;
      if (bits <= 8) {
        const std::uint64_t bit = x * bits;
        // Packed pixels start at the high bits. At 4 bits, pixel 2 starts at bit 8 and shifts by 4
        // (high half of byte 1), while pixel 3 starts at bit 12 and shifts by 0 (low half).
        const unsigned deslocamento = static_cast<unsigned>(8 - bits - bit % 8);
        const std::uint32_t indice = (linha[bit / 8] >> deslocamento) & ((1u << bits) - 1);
        // A palette may hold fewer than 2^bits colours, so an index can exceed it. This failure
        // can come after earlier rows have already been delivered.
        if (indice >= cores) return false;
        const std::uint8_t* cor = paleta + static_cast<std::size_t>(indice) * bytes_por_cor;  // B, G, R
        p[0] = cor[2];
        p[1] = cor[1];
        p[2] = cor[0];
      } else if (bits == 24) {
        const std::uint8_t* q = linha + x * 3;
        p[0] = q[2];
        p[1] = q[1];
        p[2] = q[0];
      } else {
        const std::uint8_t* q = linha + x * (bits / 8);
        const std::uint32_t pixel =
            bits == 16 ? static_cast<std::uint32_t>(q[0] | q[1] << 8)
                       : static_cast<std::uint32_t>(q[0]) | static_cast<std::uint32_t>(q[1]) << 8 |
                             static_cast<std::uint32_t>(q[2]) << 16 | static_cast<std::uint32_t>(q[3]) << 24;
        p[0] = vermelho.valor(pixel);
        p[1] = verde.valor(pixel);
        p[2] = azul.valor(pixel);
      }
    }
    // Bottom-up files deliver rows in descending order: with `h` = 3, the first stored row is sent
    // as y = 2.
    const std::uint64_t y = de_cima ? i : h - 1 - i;
    receptor.linha(static_cast<std::uint32_t>(y), rgb.data());
  }
  return true;
}

}  // namespace fotos::decod
