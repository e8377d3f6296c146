/*
 * Checks SHA-256 hashing by three routes that must agree: a buffer in memory, a file on disk, and
 * an incremental object fed in pieces. Published digests anchor the first two, and generated data
 * then compares all three at awkward sizes. The remaining tests cover error codes for unreadable
 * paths and the hex text of a digest.
 */
#include "nucleo/hash.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "pasta_temporaria.hpp"

namespace {

constexpr const char* SHA256_VAZIO = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
constexpr const char* SHA256_ABC = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// The span only views the string's bytes, so the string must outlive its use.
std::span<const std::uint8_t> bytes_de(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(Hash, DigestosConhecidos) {
  EXPECT_EQ(nucleo::hash_bytes({}), SHA256_VAZIO);
  EXPECT_EQ(nucleo::hash_bytes(bytes_de("abc")), SHA256_ABC);
  nucleo_teste::PastaTemporaria pasta;
  const auto vazio = pasta.escrever("vazio", "");
  const auto r = nucleo::hash_arquivo(vazio);
  ASSERT_TRUE(r.ok()) << r.erro().message();
  EXPECT_EQ(*r, SHA256_VAZIO);
  const auto abc = nucleo::hash_arquivo(pasta.escrever("abc", "abc"));
  ASSERT_TRUE(abc.ok());
  EXPECT_EQ(*abc, SHA256_ABC);
}

// Sizes around the 64-byte SHA-256 block and around the 4 MiB read block.
TEST(Hash, ArquivoIgualABytesEmTodosOsTamanhos) {
  nucleo_teste::PastaTemporaria pasta;
  const std::size_t B = nucleo::BLOCO_DE_LEITURA;
  for (const std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{65}, B - 1,
                              B, B + 1, 2 * B + 7}) {
    std::string dados(n, '\0');
    // The seed varies with n, and xorshift needs a nonzero state: from zero every byte would be
    // zero.
    std::uint32_t x = 2463534242u + static_cast<std::uint32_t>(n);
    for (auto& c : dados) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      c = static_cast<char>(x);
    }
    const auto caminho = pasta.escrever("f" + std::to_string(n), dados);
    const auto r = nucleo::hash_arquivo(caminho);
    ASSERT_TRUE(r.ok()) << n << ": " << r.erro().message();
    const std::string em_memoria = nucleo::hash_bytes(bytes_de(dados));
    EXPECT_EQ(*r, em_memoria) << n;
    ASSERT_EQ(r->size(), 64u);
    // isdigit is undefined for negative values, hence the cast.
    for (char c : *r) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f')) << *r;

    // Fed in uneven pieces, the incremental form agrees.
    nucleo::Sha256 h;
    for (std::size_t i = 0; i < n;) {
      // The leading 1 guarantees progress when i is a multiple of 97. Pieces start at 1, 1014 and
      // 45586 bytes, cut to what remains, so n = 65 is fed as 1 and 64.
      const std::size_t parte = std::min<std::size_t>(n - i, 1 + (i % 97) * 1013);
      h.atualizar(dados.data() + i, parte);
      i += parte;
    }
    EXPECT_EQ(h.finalizar(), em_memoria) << n;
  }
}

TEST(Hash, PastaECaminhoInexistenteSaoErros) {
  nucleo_teste::PastaTemporaria pasta;
  const auto de_pasta = nucleo::hash_arquivo(pasta.caminho());
  ASSERT_FALSE(de_pasta.ok());
  // Comparing with std::errc matches by condition, so a system-category code can also be equal.
  EXPECT_EQ(de_pasta.erro(), std::errc::is_a_directory);
  const auto inexistente = nucleo::hash_arquivo(pasta.caminho() / "nao-existe.jpg");
  ASSERT_FALSE(inexistente.ok());
  EXPECT_EQ(inexistente.erro(), std::errc::no_such_file_or_directory);
  EXPECT_FALSE(inexistente.erro().message().empty());
}

TEST(Hash, HexMinusculoComZeroAEsquerda) {
  std::array<std::uint8_t, 32> d{};
  d[0] = 0x0a;
  d[1] = 0xff;
  d[31] = 0x01;
  const std::string h = nucleo::hex_minusculo(d);
  EXPECT_EQ(h.substr(0, 4), "0aff");
  // Byte 31 fills characters 62 and 63.
  EXPECT_EQ(h.substr(62), "01");
  EXPECT_EQ(h.size(), 64u);
}

}  // namespace
