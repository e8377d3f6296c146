/*
 * Picks a decoder from the leading bytes of the input and lets it push rows into a Receptor.
 * ColetorCheio is the receptor that keeps a whole image: inicio sizes the sample buffer, and linha
 * then writes each row at its own offset, so inicio must have succeeded first but rows may come in
 * any order.
 */
#include "imagem/decodificar.hpp"

#include <cstring>

namespace fotos::decod {

namespace {

bool comeca_com(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> assinatura,
                std::size_t desde = 0) {
  // Tested first so that memcmp cannot read past a short input: four bytes at offset 8 need at
  // least 12.
  if (bytes.size() < desde + assinatura.size()) return false;
  return std::memcmp(bytes.data() + desde, std::data(assinatura), assinatura.size()) == 0;
}

}  // namespace

Tipo reconhecer(std::span<const std::uint8_t> bytes) {
  if (comeca_com(bytes, {0xFF, 0xD8, 0xFF})) return Tipo::jpeg;
  if (comeca_com(bytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return Tipo::png;
  if (comeca_com(bytes, {'G', 'I', 'F', '8', '7', 'a'}) || comeca_com(bytes, {'G', 'I', 'F', '8', '9', 'a'}))
    return Tipo::gif;
  if (comeca_com(bytes, {'I', 'I', 0x2A, 0x00}) || comeca_com(bytes, {'M', 'M', 0x00, 0x2A})) return Tipo::tiff;
  if (comeca_com(bytes, {'B', 'M'})) return Tipo::bmp;
  // RIFF also wraps other formats, such as WAV, so the tag after the four-byte size must match
  // too.
  if (comeca_com(bytes, {'R', 'I', 'F', 'F'}) && comeca_com(bytes, {'W', 'E', 'B', 'P'}, 8)) return Tipo::webp;
  return Tipo::nenhum;
}

bool cabe_no_limite(std::uint64_t largura, std::uint64_t altura, std::uint64_t bytes_por_pixel) {
  if (largura == 0 || altura == 0 || bytes_por_pixel == 0) return false;
  // Each factor is below 2^32, so the first product cannot overflow; test the second by division.
  const std::uint64_t pixels = largura * altura;
  // Rounding down is exact for whole pixels: with 100 bytes allowed at 3 per pixel, 33 pixels pass
  // and 34 do not.
  return pixels <= LIMITE_MEMORIA_IMAGEM / bytes_por_pixel;
}

bool decodificar(std::span<const std::uint8_t> bytes, Receptor& receptor) {
  switch (reconhecer(bytes)) {
    case Tipo::jpeg: return decodificar_jpeg(bytes, receptor);
    case Tipo::png: return decodificar_png(bytes, receptor);
    case Tipo::gif: return decodificar_gif(bytes, receptor);
    case Tipo::tiff: return decodificar_tiff(bytes, receptor);
    case Tipo::bmp: return decodificar_bmp(bytes, receptor);
    case Tipo::webp: return decodificar_webp(bytes, receptor);
    case Tipo::nenhum: return false;
  }
  return false;
}

bool ColetorCheio::inicio(const Cabecalho& cabecalho) {
  // Widened before multiplying: in 32 bits, 65536 x 65536 would wrap to 0 and pass.
  if (static_cast<std::uint64_t>(cabecalho.largura) * cabecalho.altura > maximo_pixels_) return false;
  imagem.cabecalho = cabecalho;
  imagem.amostras.assign(static_cast<std::size_t>(cabecalho.largura) * cabecalho.altura * canais(cabecalho.formato), 0);
  return true;
}

void ColetorCheio::linha(std::uint32_t y, const void* amostras) {
  const std::size_t n = static_cast<std::size_t>(imagem.cabecalho.largura) * canais(imagem.cabecalho.formato);
  std::uint16_t* destino = imagem.amostras.data() + static_cast<std::size_t>(y) * n;
  if (profundo(imagem.cabecalho.formato)) {
    std::memcpy(destino, amostras, n * sizeof(std::uint16_t));
  } else {
    // Eight-bit samples keep their 0 to 255 values; they are widened, not rescaled to 65535.
    const auto* p = static_cast<const std::uint8_t*>(amostras);
    for (std::size_t i = 0; i < n; ++i) destino[i] = p[i];
  }
}

}  // namespace fotos::decod
