#pragma once
// Small generated fixtures for the grouping and pipeline tests: PNGs of simple patterns, zips, file times.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "apoio/pasta_temporaria.hpp"
#include "fixtures_imagem.hpp"

namespace fotos::teste {

namespace fs = std::filesystem;

using apoio::PastaTemporaria;
using apoio::gravar;
using apoio::ler;

// The grey value of a pattern at (u, v) in the unit square; drawing by unit coordinates makes one pattern give
// the same difference hash at every size.
using Padrao = std::function<std::uint8_t(double u, double v)>;

inline std::uint8_t sobe(double u, double) { return static_cast<std::uint8_t>(20 + u * 210); }
inline std::uint8_t desce(double u, double) { return static_cast<std::uint8_t>(230 - u * 210); }
// Rows of the 9 x 8 grid alternately rising and falling: bytes of the hash alternate between all ones and zeros.
inline std::uint8_t zigue(double u, double v) {
  return static_cast<int>(v * 8) % 2 == 0 ? sobe(u, v) : desce(u, v);
}

// Grey RGB at libpng's own compression level, sampled at each pixel's centre.
inline std::vector<std::uint8_t> png_bytes(std::uint32_t w, std::uint32_t h, const Padrao& padrao) {
  const auto img = fixtures::desenhar(w, h, [&](std::uint32_t x, std::uint32_t y) {
    const std::uint8_t g = padrao((x + 0.5) / w, (y + 0.5) / h);
    return std::array<std::uint8_t, 3>{g, g, g};
  });
  return fixtures::png(img, {.compressao = -1});
}

struct EntradaZip {
  std::string nome;
  std::vector<std::uint8_t> bytes;
};

// Writes the entries stored without compression, so a test can find an entry's bytes in the file and damage them.
inline void criar_zip(const fs::path& p, const std::vector<EntradaZip>& entradas) {
  fs::create_directories(p.parent_path());
  int erro = 0;
  zip_t* z = zip_open(p.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
  if (!z) throw std::runtime_error("zip_open");
  for (const auto& e : entradas) {
    zip_source_t* s = zip_source_buffer(z, e.bytes.data(), e.bytes.size(), 0);
    const zip_int64_t i = zip_file_add(z, e.nome.c_str(), s, ZIP_FL_ENC_UTF_8);
    if (i < 0) throw std::runtime_error("zip_file_add");
    zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
  }
  if (zip_close(z) != 0) throw std::runtime_error("zip_close");
}

// Flips one byte inside the first occurrence of `trecho` in the file (a stored entry's data: its CRC then fails).
inline void estragar(const fs::path& p, const std::string& trecho) {
  auto bytes = ler(p);
  const std::string s(bytes.begin(), bytes.end());
  const auto pos = s.find(trecho);
  if (pos == std::string::npos) throw std::runtime_error("trecho ausente");
  bytes[pos] ^= 0xFF;
  gravar(p, bytes);
}

// Sets a file's modification time to a UTC Unix time.
inline void definir_hora(const fs::path& p, std::int64_t segundos_utc) {
  const timespec t[2] = {{static_cast<time_t>(segundos_utc), 0}, {static_cast<time_t>(segundos_utc), 0}};
  if (utimensat(AT_FDCWD, p.c_str(), t, 0) != 0) throw std::runtime_error("utimensat");
}

inline std::string json_sidecar(const std::string& titulo, std::int64_t timestamp) {
  return "{\"title\": \"" + titulo + "\", \"photoTakenTime\": {\"timestamp\": \"" + std::to_string(timestamp) +
         "\"}}";
}

}  // namespace fotos::teste
