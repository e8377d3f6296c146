#pragma once
// SHA-256 fingerprints as 64 lower-case hex characters.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

#include "nucleo/resultado.hpp"

namespace nucleo {

inline constexpr std::size_t BLOCO_DE_LEITURA = 4 * 1024 * 1024;

std::string hex_minusculo(const std::array<std::uint8_t, 32>& digest);
std::string hash_bytes(std::span<const std::uint8_t> bytes);
// The open or read error comes back as the system gave it (a folder is an error, not an empty file).
Resultado<std::string, std::error_code> hash_arquivo(const std::filesystem::path& caminho);

// Incremental SHA-256 for callers that feed bytes as they stream them.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;
  void atualizar(const void* dados, std::size_t n);
  std::string finalizar();  // the fingerprint text; the object is then spent

 private:
  void* ctx_;
};

}  // namespace nucleo
