#pragma once
// Small generated fixtures for the grouping and pipeline tests: PNGs of simple patterns, file times, side files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "apoio/imagens.hpp"
#include "apoio/pasta_temporaria.hpp"
#include "apoio/zip.hpp"

namespace fotos::teste {

namespace fs = std::filesystem;

using apoio::estragar;
using apoio::gravar;
using apoio::ler;
using apoio::PastaTemporaria;

// The grey value of a pattern at (u, v) in the unit square; drawing by unit coordinates makes one pattern give
// the same difference hash at every size.
using Padrao = std::function<std::uint8_t(double u, double v)>;

inline std::uint8_t sobe(double u, double) { return static_cast<std::uint8_t>(20 + u * 210); }
inline std::uint8_t desce(double u, double) { return static_cast<std::uint8_t>(230 - u * 210); }
// Rows of the 9 x 8 grid alternately rising and falling: bytes of the hash alternate between all ones and zeros.
inline std::uint8_t zigue(double u, double v) { return static_cast<int>(v * 8) % 2 == 0 ? sobe(u, v) : desce(u, v); }

// Grey RGB at libpng's own compression level, sampled at each pixel's centre.
inline std::vector<std::uint8_t> png_bytes(std::uint32_t w, std::uint32_t h, const Padrao& padrao) {
  const auto img = apoio::desenhar(w, h, [&](std::uint32_t x, std::uint32_t y) {
    const std::uint8_t g = padrao((x + 0.5) / w, (y + 0.5) / h);
    return std::array<std::uint8_t, 3>{g, g, g};
  });
  return apoio::png(img, {.compressao = -1});
}

// Sets a file's modification time to a UTC Unix time.
inline void definir_hora(const fs::path& p, std::int64_t segundos_utc) {
  const timespec t[2] = {{static_cast<time_t>(segundos_utc), 0}, {static_cast<time_t>(segundos_utc), 0}};
  if (utimensat(AT_FDCWD, p.c_str(), t, 0) != 0) throw std::runtime_error("utimensat");
}

inline std::string json_sidecar(const std::string& titulo, std::int64_t timestamp) {
  return "{\"title\": \"" + titulo + "\", \"photoTakenTime\": {\"timestamp\": \"" + std::to_string(timestamp) + "\"}}";
}

}  // namespace fotos::teste
