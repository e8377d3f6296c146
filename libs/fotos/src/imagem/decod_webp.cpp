// WebP through libwebp. libwebp writes into a whole output image, so this decoder keeps one (within the
// allowance, checked from the header first). Animated files are not decoded.
#include <webp/decode.h>

#include <memory>

#include "imagem/decodificar.hpp"

namespace fotos::decod {

bool decodificar_webp(std::span<const std::uint8_t> bytes, Receptor& receptor) {
  WebPBitstreamFeatures caracteristicas{};
  if (WebPGetFeatures(bytes.data(), bytes.size(), &caracteristicas) != VP8_STATUS_OK) return false;
  if (caracteristicas.has_animation || caracteristicas.width <= 0 || caracteristicas.height <= 0) return false;

  Cabecalho cab;
  cab.largura = static_cast<std::uint32_t>(caracteristicas.width);
  cab.altura = static_cast<std::uint32_t>(caracteristicas.height);
  cab.formato = Formato::RGB8;
  if (!cabe_no_limite(cab.largura, cab.altura, caracteristicas.has_alpha ? 4 : 3)) return false;

  if (!receptor.inicio(cab)) return false;

  // Alpha is dropped (RGB output is not premultiplied, so the colours stay as stored).
  const std::size_t passo = static_cast<std::size_t>(cab.largura) * 3;
  // Left uninitialised: libwebp writes every row of an image it decodes, and a file cut short or damaged (a few
  // bytes may declare 16383 x 16383) fails after writing only its first rows, so its pages are never touched.
  const std::size_t tamanho = passo * cab.altura;
  const auto imagem = std::make_unique_for_overwrite<std::uint8_t[]>(tamanho);
  if (WebPDecodeRGBInto(bytes.data(), bytes.size(), imagem.get(), tamanho, static_cast<int>(passo)) == nullptr)
    return false;
  for (std::uint32_t y = 0; y < cab.altura; ++y) receptor.linha(y, imagem.get() + passo * y);
  return true;
}

}  // namespace fotos::decod
