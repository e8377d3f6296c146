#pragma once
// Generated fixtures: JPEG files of a given size (a smooth gradient), read back for their size, and zips.
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>
#include <zip.h>

#include "apoio/pasta_temporaria.hpp"
#include "fixtures_imagem.hpp"

namespace teste {

// A smooth gradient; with a seed, a grid of 9 x 8 blocks of pseudo-random greys instead, so that pictures of
// different seeds are never taken for similar photos.
inline std::vector<std::uint8_t> jpeg_gradiente(unsigned largura, unsigned altura, int semente = -1) {
  const auto img = fixtures::desenhar(largura, altura, [&](std::uint32_t x, std::uint32_t y) {
    if (semente < 0) {
      return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(x * 255 / largura),
                                         static_cast<std::uint8_t>(y * 255 / altura), 128};
    }
    std::uint32_t v = static_cast<std::uint32_t>(semente) * 2654435761u + (x * 9 / largura) * 40503u +
                      (y * 8 / altura) * 69069u;
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    v ^= v >> 15;
    const auto g = static_cast<std::uint8_t>(v & 0xFF);
    return std::array<std::uint8_t, 3>{g, g, g};
  });
  return fixtures::jpeg(img, {.qualidade = 90});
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

// A zip holding the given entries (stored with deflate), in order.
inline void gravar_zip(const std::filesystem::path& p,
                       const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entradas) {
  int erro = 0;
  zip_t* z = zip_open(p.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
  for (const auto& [nome, bytes] : entradas) {
    zip_source_t* s = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    zip_file_add(z, nome.c_str(), s, ZIP_FL_ENC_UTF_8);
  }
  zip_close(z);
}

using apoio::PastaTemporaria;

}  // namespace teste
