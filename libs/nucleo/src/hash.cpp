/*
 * Computes SHA-256 digests with OpenSSL and returns them as 64 lowercase hex digits. Memory and
 * files go through the same incremental hasher, so equal contents give equal strings whichever way
 * they are read.
 */
#include "nucleo/hash.hpp"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <stdexcept>

namespace nucleo {

// The high half of each byte comes first: 0xA7 gives 'a' from 10 and then '7'.
std::string hex_minusculo(const std::array<std::uint8_t, 32>& digest) {
  static constexpr char DIGITOS[] = "0123456789abcdef";
  std::string out(64, '0');
  for (std::size_t i = 0; i < digest.size(); ++i) {
    out[2 * i] = DIGITOS[digest[i] >> 4];
    out[2 * i + 1] = DIGITOS[digest[i] & 0x0F];
  }
  return out;
}

Sha256::Sha256() : ctx_(EVP_MD_CTX_new()) {
  if (!ctx_ || EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(ctx_), EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 is not available");
  }
}

Sha256::~Sha256() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(ctx_)); }

void Sha256::atualizar(const void* dados, std::size_t n) {
  // An empty span may carry a null pointer, so nothing is passed on when there are no bytes.
  if (n) EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(ctx_), dados, n);
}

// Ends the computation: the context is not initialised again, so each digest needs a new Sha256.
std::string Sha256::finalizar() {
  std::array<std::uint8_t, 32> digest{};
  unsigned int len = 0;
  EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(ctx_), digest.data(), &len);
  return hex_minusculo(digest);
}

std::string hash_bytes(std::span<const std::uint8_t> bytes) {
  Sha256 h;
  h.atualizar(bytes.data(), bytes.size());
  return h.finalizar();
}

Resultado<std::string, std::error_code> hash_arquivo(const std::filesystem::path& caminho) {
  const int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Falha{std::error_code(errno, std::generic_category())};
  // Closes the descriptor on every way out, including the error return in the loop and an
  // exception from Sha256.
  struct Fecha {
    int fd;
    ~Fecha() { ::close(fd); }
  } fecha{fd};

  Sha256 h;
  auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(BLOCO_DE_LEITURA);
  for (;;) {
    const ssize_t n = ::read(fd, buffer.get(), BLOCO_DE_LEITURA);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EPIPE) break;  // the other end of a pipe closed: end of the data
      return Falha{std::error_code(errno, std::generic_category())};
    }
    // A read may return fewer bytes than asked for. Only those n are hashed, and where the blocks
    // are split does not change the digest.
    h.atualizar(buffer.get(), static_cast<std::size_t>(n));
  }
  return h.finalizar();
}

}  // namespace nucleo
