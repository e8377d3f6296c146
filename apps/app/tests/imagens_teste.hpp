#pragma once
// Generated fixtures: JPEG files of a given size (a smooth gradient), read back for their size.
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>

#include "apoio/imagens.hpp"
#include "apoio/pasta_temporaria.hpp"
#include "apoio/zip.hpp"

namespace teste {

// A smooth gradient; with a seed, a grid of 9 x 8 blocks of pseudo-random greys instead, so that pictures of
// different seeds are never taken for similar photos.
inline std::vector<std::uint8_t> jpeg_gradiente(unsigned largura, unsigned altura, int semente = -1) {
  const auto img = apoio::desenhar(largura, altura, [&](std::uint32_t x, std::uint32_t y) {
    if (semente < 0) {
      return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(x * 255 / largura),
                                         static_cast<std::uint8_t>(y * 255 / altura), 128};
    }
    std::uint32_t v =
        static_cast<std::uint32_t>(semente) * 2654435761u + (x * 9 / largura) * 40503u + (y * 8 / altura) * 69069u;
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    v ^= v >> 15;
    const auto g = static_cast<std::uint8_t>(v & 0xFF);
    return std::array<std::uint8_t, 3>{g, g, g};
  });
  return apoio::jpeg(img, {.qualidade = 90});
}

// Width and height from a JPEG's header; {0, 0} when it does not read.
inline std::pair<unsigned, unsigned> tamanho_jpeg(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return {0, 0};
  jpeg_decompress_struct d{};
  jpeg_error_mgr erro{};
  d.err = jpeg_std_error(&erro);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, bytes.data(), bytes.size());
  std::pair<unsigned, unsigned> r{0, 0};
  if (jpeg_read_header(&d, TRUE) == JPEG_HEADER_OK) r = {d.image_width, d.image_height};
  jpeg_destroy_decompress(&d);
  return r;
}

using apoio::gravar;
using apoio::gravar_zip;
using apoio::PastaTemporaria;

}  // namespace teste
