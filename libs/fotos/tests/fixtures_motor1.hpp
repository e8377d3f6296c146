#pragma once
// Fixtures of the scan and date tests: temporary folders, files, zips written with libzip, a pinned time zone and
// hand-built EXIF blocks in the five containers.
#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fotos/modelo.hpp"

namespace fixtures_motor1 {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytes_de(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Pins the process's local time zone for one test and puts the old one back.
class FusoFixo {
 public:
  explicit FusoFixo(const char* tz) {
    if (const char* v = std::getenv("TZ")) antigo_ = v;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  ~FusoFixo() {
    if (antigo_) {
      ::setenv("TZ", antigo_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  FusoFixo(const FusoFixo&) = delete;
  FusoFixo& operator=(const FusoFixo&) = delete;

 private:
  std::optional<std::string> antigo_;
};

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class PastaTemporaria {
 public:
  PastaTemporaria() {
    std::random_device rd;
    caminho_ = std::filesystem::temp_directory_path() /
               ("motor1-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(caminho_);
  }
  ~PastaTemporaria() {
    std::error_code ec;
    std::filesystem::remove_all(caminho_, ec);
  }
  PastaTemporaria(const PastaTemporaria&) = delete;
  PastaTemporaria& operator=(const PastaTemporaria&) = delete;
  const std::filesystem::path& caminho() const { return caminho_; }
  std::filesystem::path operator/(const std::filesystem::path& p) const { return caminho_ / p; }

 private:
  std::filesystem::path caminho_;
};

inline void escrever(const std::filesystem::path& p, std::string_view conteudo) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary);
  f.write(conteudo.data(), static_cast<std::streamsize>(conteudo.size()));
  if (!f) throw std::runtime_error("cannot write fixture " + p.string());
}

// One entry of a zip written by escrever_zip: a name stored exactly as given (raw bytes), with content; a name
// ending in "/" is a folder entry.
struct EntradaZip {
  std::string nome;
  std::string conteudo;
};

inline void escrever_zip(const std::filesystem::path& p, const std::vector<EntradaZip>& entradas) {
  std::filesystem::create_directories(p.parent_path());
  int erro = 0;
  zip_t* z = zip_open(p.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
  if (!z) throw std::runtime_error("zip_open failed");
  for (const auto& e : entradas) {
    if (!e.nome.empty() && e.nome.back() == '/') {
      if (zip_dir_add(z, e.nome.c_str(), ZIP_FL_ENC_RAW) < 0) throw std::runtime_error("zip_dir_add failed");
      continue;
    }
    zip_source_t* s = zip_source_buffer(z, e.conteudo.data(), e.conteudo.size(), 0);
    if (!s || zip_file_add(z, e.nome.c_str(), s, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE) < 0) {
      zip_source_free(s);
      throw std::runtime_error("zip_file_add failed");
    }
  }
  if (zip_close(z) != 0) throw std::runtime_error("zip_close failed");
}

inline fotos::DataHoraLocal data(std::int32_t a, unsigned m, unsigned d, unsigned h = 0, unsigned mi = 0,
                                 unsigned s = 0, std::uint32_t nanos = 0) {
  fotos::DataHoraLocal r;
  r.ano = a;
  r.mes = static_cast<std::uint8_t>(m);
  r.dia = static_cast<std::uint8_t>(d);
  r.segundos = h * 3600 + mi * 60 + s;
  r.nanos = nanos;
  return r;
}

}  // namespace fixtures_motor1
