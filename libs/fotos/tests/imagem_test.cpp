/*
 * Checks the 64-bit difference hash of photos: an image is reduced to a grey grid of 9 x 8, and
 * each bit tells whether brightness rises from one cell to the next in its row. Images are drawn
 * in memory, encoded in several formats and passed to calcular_dhash, whose hash and dimensions
 * must match a known value or another encoding of the same picture. dhash_da_grade is also tested
 * alone, on grids set by hand.
 */
#include <gtest/gtest.h>

#include "apoio/imagens.hpp"
#include "fotos/imagem.hpp"
#include "imagem/decodificar.hpp"
#include "imagem/reducao.hpp"

namespace fotos {
namespace {

using apoio::Bytes;
using apoio::Rgb;

// All 64 bits set: every cell is darker than the one to its right.
constexpr std::uint64_t TODOS = ~std::uint64_t{0};

// A flat image gives 0 just as a falling one does, since equal neighbours are not a rise. The odd
// size does not divide evenly into the grid.
TEST(Dhash, CasosDeReferenciaEmFormatosSemPerda) {
  struct Caso {
    const char* nome;
    Rgb img;
    std::uint64_t esperado;
  };
  const Caso casos[] = {
      {"uniforme", apoio::uniforme(64, 48, {90, 140, 30}), 0},
      {"crescente", apoio::gradiente(64, 48, true), TODOS},
      {"decrescente", apoio::gradiente(64, 48, false), 0},
      {"crescente 9 x 8", apoio::gradiente(9, 8, true), TODOS},
      {"crescente ímpar", apoio::gradiente(101, 77, true), TODOS},
  };
  for (const auto& c : casos) {
    const Bytes formatos[] = {apoio::png(c.img), apoio::bmp(c.img), apoio::tiff(c.img), apoio::webp(c.img),
                              apoio::png(c.img, {.dezesseis = true})};
    for (const auto& b : formatos) {
      const auto r = calcular_dhash(b);
      ASSERT_TRUE(r.has_value()) << c.nome;
      EXPECT_EQ(r->dhash, c.esperado) << c.nome;
      EXPECT_EQ(r->largura, c.img.largura) << c.nome;
      EXPECT_EQ(r->altura, c.img.altura) << c.nome;
    }
  }
}

// Cell x of row y is g[y * 9 + x]; its pair with the next cell is bit 63 - (y * 8 + x). Nine cells
// make eight pairs a row, so eight rows fill 64 bits.
TEST(Dhash, BitsNaOrdemDaGrade) {
  // Only row 0 rises from column 0 to column 1: bit 63. Only row 7 rises at its last pair: bit 0.
  std::array<std::uint8_t, 72> g{};
  g[1] = 10;
  EXPECT_EQ(dhash_da_grade(g), std::uint64_t{1} << 63);
  g = {};
  // Cell 71, the last: pair 7 of row 7, bit 63 - 63 = 0.
  g[7 * 9 + 8] = 10;
  EXPECT_EQ(dhash_da_grade(g), 1u);
  g = {};
  g[3 * 9 + 4] = 5;  // row 3: rises at x = 3 (bit 63 - 27), falls at x = 4
  EXPECT_EQ(dhash_da_grade(g), std::uint64_t{1} << (63 - 27));
}

TEST(Dhash, MesmoConteudoMesmoHashEmTodosOsFormatosSemPerda) {
  // Few colours so that GIF and a palette BMP hold it exactly.
  const Rgb img = apoio::desenhar(45, 40, [](std::uint32_t x, std::uint32_t y) {
    // The remainder leaves seven values from 0 to 216, so at most seven colours. At x = 5, y = 0:
    // 37 % 7 = 2, and 2 * 36 = 72.
    const std::uint8_t v = static_cast<std::uint8_t>(((x / 5) * 37 + (y / 5) * 91) % 7 * 36);
    return std::array<std::uint8_t, 3>{v, static_cast<std::uint8_t>(v / 2), static_cast<std::uint8_t>(255 - v)};
  });
  const auto referencia = calcular_dhash(apoio::png(img));
  ASSERT_TRUE(referencia.has_value());
  // A trivial hash could agree across formats by accident.
  EXPECT_NE(referencia->dhash, 0u);
  EXPECT_NE(referencia->dhash, TODOS);
  const Bytes outros[] = {apoio::gif(img),
                          apoio::gif(img, {.entrelacado = true}),
                          apoio::tiff(img, {.linhas_por_faixa = 3}),
                          apoio::bmp(img),
                          apoio::bmp(img, {.bits = 8}),
                          apoio::webp(img),
                          apoio::png(img, {.entrelacado = true})};
  for (const auto& b : outros) {
    const auto r = calcular_dhash(b);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->dhash, referencia->dhash);
  }
}

// The grid is the minimum: 9 x 7 lacks a row and 8 x 8 lacks a column.
TEST(Dhash, ImagensMenoresQueAGradeNaoTemHash) {
  EXPECT_TRUE(calcular_dhash(apoio::png(apoio::gradiente(9, 8, true))).has_value());
  EXPECT_FALSE(calcular_dhash(apoio::png(apoio::gradiente(9, 7, true))).has_value());
  EXPECT_FALSE(calcular_dhash(apoio::png(apoio::uniforme(8, 8, {1, 2, 3}))).has_value());
  EXPECT_FALSE(calcular_dhash(apoio::png(apoio::uniforme(1, 1, {1, 2, 3}))).has_value());
}

TEST(Dhash, JpegDecodificaPeloConteudoECortadoNaoTemHash) {
  const Bytes jpeg = apoio::jpeg(apoio::gradiente(160, 120, true));
  const auto r = calcular_dhash(jpeg);  // whatever the file is called
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->dhash, TODOS);
  EXPECT_EQ(r->largura, 160u);
  EXPECT_EQ(r->altura, 120u);
  Bytes cortado = jpeg;
  // Enough is left to start decoding, but a partial image must give no hash at all, not a wrong
  // one.
  cortado.resize(jpeg.size() * 3 / 4);
  EXPECT_FALSE(calcular_dhash(cortado).has_value());
  EXPECT_FALSE(calcular_dhash(Bytes(1000, 0x42)).has_value());
}

TEST(Dhash, CinzaDeJpegColoridoUsaOsPesosDoPrograma) {
  // Red (0.2126 -> 54) next to grey 65: darker under these weights, lighter under libjpeg's own grey
  // (0.299 -> 76). Columns alternate, so each row reads 1 0 1 0 1 0 1 0 here.
  const Rgb img = apoio::desenhar(144, 64, [](std::uint32_t x, std::uint32_t) {
    // 144 / 16 = 9 stripes, one per grid column. A row reads 54, 65, 54, 65 and so on: up is 1,
    // down is 0, giving 10101010, or 0xAA.
    return (x / 16) % 2 == 0 ? std::array<std::uint8_t, 3>{255, 0, 0} : std::array<std::uint8_t, 3>{65, 65, 65};
  });
  const std::uint64_t esperado = 0xAAAAAAAAAAAAAAAAull;
  EXPECT_EQ(calcular_dhash(apoio::png(img))->dhash, esperado);
  // Full quality without chroma subsampling keeps the colours from bleeding across the stripes.
  const auto j = calcular_dhash(apoio::jpeg(img, {.qualidade = 100, .subamostrar = false}));
  ASSERT_TRUE(j.has_value());
  EXPECT_EQ(j->dhash, esperado);
}

TEST(Dhash, ImagemGrandeReduzidaEmFluxoIgualAReducaoInteira) {
  // Decoded rows go straight into the 9 x 8 sums; the whole image reduced at once must agree bit for bit.
  for (auto [w, h, semente] : {std::tuple{1001u, 777u, 1u}, std::tuple{333u, 1999u, 2u}, std::tuple{4099u, 9u, 3u}}) {
    const Rgb img = apoio::aleatoria(w, h, semente);
    for (const Bytes& b : {apoio::png(img), apoio::jpeg(img, {.qualidade = 80})}) {
      // Keeps the whole decoded image, for the reduction done in one go.
      decod::ColetorCheio c;
      ASSERT_TRUE(decod::decodificar(b, c));
      const auto cinza = decod::para_cinza(decod::reduzir_inteira(c.imagem, 9, 8));
      const auto r = calcular_dhash(b);
      ASSERT_TRUE(r.has_value());
      EXPECT_EQ(r->dhash, dhash_da_grade(std::span<const std::uint8_t, 72>(cinza.data(), 72))) << w << "x" << h;
    }
  }
}

}  // namespace
}  // namespace fotos
