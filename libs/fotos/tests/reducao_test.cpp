/*
 * Checks how images are shrunk to small grids, turned grey and resampled. Most tests compare two
 * routes to the same samples: reduzir_inteira works on a finished image, while Redutor is fed row
 * by row through comecar, somar_linha and resultado, in that order. The helper reduzir_em_fluxo
 * drives the second route with rows in whatever order the test asks for, and the results must be
 * equal bit for bit. Both rest on blocos, which says which source pixels each target cell
 * averages, so its limits are tested first. The remaining tests fix rounding, refused sizes, grey
 * weights and enlargement by exact values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "imagem/reducao.hpp"

namespace fotos::decod {
namespace {

// The raw generator output is reduced modulo the maximum plus one, so both ends of the format's
// range can occur. No library distribution is used, since their results differ between
// implementations, and one seed therefore gives one image everywhere.
ImagemCheia aleatoria(std::uint32_t w, std::uint32_t h, Formato f, unsigned semente) {
  std::mt19937 g(semente);
  ImagemCheia img;
  img.cabecalho = {w, h, f};
  img.amostras.resize(static_cast<std::size_t>(w) * h * canais(f));
  for (auto& a : img.amostras) a = static_cast<std::uint16_t>(g() % (maximo_amostra(f) + 1));
  return img;
}

// Rows handed to the reducer as a decoder would: packed 8-bit or 16-bit samples, in the given order.
Reduzida reduzir_em_fluxo(const ImagemCheia& img, std::uint32_t tw, std::uint32_t th,
                          const std::vector<std::uint32_t>& ordem) {
  Redutor r(tw, th);
  EXPECT_TRUE(r.comecar(img.cabecalho));
  // This counts samples, not pixels: a row of 37 RGB pixels holds 37 * 3 = 111 samples.
  const std::size_t n = static_cast<std::size_t>(img.cabecalho.largura) * canais(img.cabecalho.formato);
  std::vector<std::uint8_t> l8(n);
  for (std::uint32_t y : ordem) {
    // Rows are found by their own number y, not by their turn in ordem, so a shuffled order still
    // pairs each number with its own samples.
    const std::uint16_t* p = img.amostras.data() + y * n;
    if (profundo(img.cabecalho.formato)) {
      r.somar_linha(y, p);
    } else {
      // Narrowing loses nothing, because samples of the 8-bit formats fit in a byte. The one
      // buffer is overwritten for the next row, so the reducer has to be done with it when
      // somar_linha returns.
      std::copy(p, p + n, l8.begin());
      r.somar_linha(y, l8.data());
    }
  }
  return r.resultado();
}

TEST(Reducao, BlocosCobremOrigemEmOrdemSemFicarVazios) {
  for (std::uint32_t origem : {9u, 10u, 17u, 100u, 4000u, 4032u, 12345u, 99991u}) {
    for (std::uint32_t destino : {1u, 8u, 9u, 240u, 320u}) {
      // Blocks are checked only for targets no larger than the source; with fewer pixels than
      // cells, some cells would have none of their own.
      if (destino > origem) continue;
      const auto bs = blocos(origem, destino);
      ASSERT_EQ(bs.size(), destino);
      EXPECT_EQ(bs.front().inicio, 0u) << origem << "/" << destino;
      EXPECT_EQ(bs.back().fim, origem) << origem << "/" << destino;
      for (std::size_t i = 0; i < bs.size(); ++i) {
        // An empty block would leave its cell with no pixels to average.
        EXPECT_LT(bs[i].inicio, bs[i].fim) << origem << "/" << destino << " bloco " << i;
        if (i) {
          // Starts and ends may repeat from one cell to the next but must not go backwards.
          EXPECT_LE(bs[i - 1].inicio, bs[i].inicio);
          EXPECT_LE(bs[i - 1].fim, bs[i].fim);
        }
      }
    }
  }
}

TEST(Reducao, BlocosSeguemOTetoEmPrecisaoSimples) {
  // 10 / 9 in single precision is 1.1111112; cell 8 starts at ceil(8.888889) = 9.
  const auto bs = blocos(10, 9);
  EXPECT_EQ(bs[0].inicio, 0u);
  // Cell 0 ends where cell 1 starts, at ceil(1.1111112) = 2, so it averages pixels 0 and 1.
  EXPECT_EQ(bs[0].fim, 2u);
  EXPECT_EQ(bs[1].inicio, 2u);
  EXPECT_EQ(bs[8].inicio, 9u);
  EXPECT_EQ(bs[8].fim, 10u);
  // Equal sizes: one pixel per cell.
  for (std::uint32_t i = 0; i < 9; ++i) {
    EXPECT_EQ(blocos(9, 9)[i].inicio, i);
    EXPECT_EQ(blocos(9, 9)[i].fim, i + 1);
  }
}

TEST(Reducao, EmFluxoIgualAReducaoDaImagemInteira) {
  struct Caso {
    std::uint32_t w, h, tw, th;
  };
  // The shapes go from equal sizes, through barely larger sources such as 333x331 to 320x319, to
  // very wide, very tall and one pixel wide ones. Ten shapes in four formats give 40 different
  // images, each reduced both in row order and shuffled.
  const Caso casos[] = {{9, 8, 9, 8},      {10, 9, 9, 8},    {37, 23, 9, 8},       {101, 77, 9, 8},
                        {1001, 13, 9, 8},  {17, 999, 9, 8},  {641, 481, 320, 240}, {333, 331, 320, 319},
                        {5000, 3, 320, 1}, {1, 1000, 1, 320}};
  const Formato formatos[] = {Formato::L8, Formato::L16, Formato::RGB8, Formato::RGB16};
  unsigned semente = 1;
  for (const auto& c : casos) {
    for (Formato f : formatos) {
      const auto img = aleatoria(c.w, c.h, f, semente++);
      const auto inteira = reduzir_inteira(img, c.tw, c.th);
      std::vector<std::uint32_t> ordem(c.h);
      std::iota(ordem.begin(), ordem.end(), 0u);
      EXPECT_EQ(reduzir_em_fluxo(img, c.tw, c.th, ordem).amostras, inteira.amostras)
          << c.w << "x" << c.h << " formato " << int(f);
      // Interlaced decoders hand rows over out of order.
      std::shuffle(ordem.begin(), ordem.end(), std::mt19937(semente));
      // Exact equality is required here as well: the accumulated sums must not depend on the order
      // in which rows arrive.
      EXPECT_EQ(reduzir_em_fluxo(img, c.tw, c.th, ordem).amostras, inteira.amostras)
          << c.w << "x" << c.h << " formato " << int(f) << " (fora de ordem)";
    }
  }
}

TEST(Reducao, ColunasAltasDeAmostrasMaximasNaoTransbordamASomaPorAmostra) {
  // Rows are summed per sample (in 16 bits for 8-bit samples, in 32 bits for 16-bit ones) until they are folded
  // into the cells: a block taller than one sum holds at full scale must come out exact, in order and out of order.
  struct Caso {
    Formato f;
    std::uint32_t w, tw, th;
  };
  const Caso casos[] = {{Formato::L16, 1, 1, 1},  {Formato::RGB16, 3, 2, 1}, {Formato::L16, 2, 1, 2},
                        {Formato::L8, 1, 1, 1},   {Formato::RGB8, 3, 2, 1},  {Formato::L8, 2, 1, 2},
                        {Formato::RGB8, 29, 9, 8}};
  for (const auto& c : casos) {
    // With L as the limit, 2L + 3 rows pass it twice and leave a remainder. When split over two
    // target rows, each block still has about L + 1.5 rows, which is more than one sum may hold.
    const std::uint32_t h = Redutor::limite_de_linhas(c.f) * 2 + 3;
    ImagemCheia img;
    img.cabecalho = {c.w, h, c.f};
    img.amostras.resize(static_cast<std::size_t>(c.w) * h * canais(c.f));
    // Near full scale, so that a wrapped sum would be far off.
    for (std::size_t i = 0; i < img.amostras.size(); ++i)
      img.amostras[i] = static_cast<std::uint16_t>(maximo_amostra(c.f) - i % 7);
    std::vector<std::uint32_t> ordem(h);
    std::iota(ordem.begin(), ordem.end(), 0u);
    const auto inteira = reduzir_inteira(img, c.tw, c.th);
    EXPECT_EQ(reduzir_em_fluxo(img, c.tw, c.th, ordem).amostras, inteira.amostras) << int(c.f) << " " << c.w;
    // Going backwards, the last target row is filled first, so folding cannot count on blocks
    // being finished from top to bottom.
    std::reverse(ordem.begin(), ordem.end());
    EXPECT_EQ(reduzir_em_fluxo(img, c.tw, c.th, ordem).amostras, inteira.amostras) << int(c.f) << " " << c.w;
  }
}

TEST(Reducao, MediaArredondaAMetadeParaCima) {
  // 2 x 1 pixels into 1 x 1: (1 + 2 + 1) / 2 = 2; (1 + 1 + 1) / 2 = 1.
  ImagemCheia img;
  img.cabecalho = {2, 1, Formato::L8};
  img.amostras = {1, 2};
  EXPECT_EQ(reduzir_inteira(img, 1, 1).amostras[0], 2);
  img.amostras = {1, 0};
  EXPECT_EQ(reduzir_inteira(img, 1, 1).amostras[0], 1);
  // The rounding term alone must not lift black: (0 + 0 + 1) / 2 = 0.
  img.amostras = {0, 0};
  EXPECT_EQ(reduzir_inteira(img, 1, 1).amostras[0], 0);
}

TEST(Reducao, RedutorRecusaAlvoMaiorQueAOrigem) {
  Redutor r(9, 8);
  // One side being too small is enough to refuse: here the width, 8 < 9, and next the height, 7 <
  // 8. Equal sizes are accepted, and a refusal leaves the same object ready for another comecar.
  EXPECT_FALSE(r.comecar({8, 8, Formato::RGB8}));
  EXPECT_FALSE(r.comecar({9, 7, Formato::RGB8}));
  EXPECT_TRUE(r.comecar({9, 8, Formato::RGB8}));
}

TEST(Cinza, PesosDaLuminanciaEArredondamento) {
  struct Caso {
    Formato f;
    std::vector<std::uint16_t> amostras;
    std::uint8_t esperado;
  };
  // The 16-bit cases come down to 8 bits by a factor of 257: 65535 / 257 = 255 and 25700 / 257 =
  // 100. The three weights add up to 1, so white stays at 255. The last case would give 18 if the
  // weighted sum were cut off instead of rounded.
  const Caso casos[] = {
      {Formato::RGB8, {255, 0, 0}, 54},   // 0.2126 * 255 = 54.213
      {Formato::RGB8, {0, 255, 0}, 182},  // 182.376
      {Formato::RGB8, {0, 0, 255}, 18},   // 18.411
      {Formato::RGB8, {255, 255, 255}, 255},
      {Formato::RGB8, {0, 0, 0}, 0},
      {Formato::L8, {77}, 77},  // a grey source keeps its value
      {Formato::L16, {65535}, 255},
      {Formato::L16, {257 * 100}, 100},
      {Formato::RGB16, {65535, 0, 0}, 54},
      {Formato::RGB8, {10, 20, 30}, 19},  // 0.2126*10 + 0.7152*20 + 0.0722*30 = 18.56 -> 19
  };
  for (const auto& c : casos) {
    Reduzida r{1, 1, c.f, c.amostras};
    EXPECT_EQ(para_cinza(r)[0], c.esperado) << int(c.f) << " " << c.amostras[0];
  }
}

TEST(Reamostrar, AmpliacaoMisturaVizinhosEReducaoSegueOsBlocos) {
  ImagemCheia um;
  um.cabecalho = {1, 1, Formato::RGB8};
  um.amostras = {10, 200, 30};
  const auto grande = reamostrar(um, 320, 320);
  ASSERT_EQ(grande.amostras.size(), 320u * 320u * 3u);
  for (std::size_t i = 0; i < grande.amostras.size(); i += 3) {
    ASSERT_EQ(grande.amostras[i], 10);
    ASSERT_EQ(grande.amostras[i + 1], 200);
    ASSERT_EQ(grande.amostras[i + 2], 30);
  }
  // Two pixels, 0 and 200, enlarged to 8: cells whose block holds a pixel take it, the others a blend.
  ImagemCheia dois;
  dois.cabecalho = {2, 1, Formato::L8};
  dois.amostras = {0, 200};
  const auto linha = reamostrar(dois, 8, 1);
  // A cell is 0.25 source pixels wide. Cells 0 and 4 hold the two pixels; the centres of cells 1
  // to 3 lie at 0.375, 0.625 and 0.875, which times 200 gives 75, 125 and 175. Cells 5 to 7 are
  // past the last pixel and repeat it.
  EXPECT_EQ(linha.amostras, (std::vector<std::uint16_t>{0, 75, 125, 175, 200, 200, 200, 200}));
  // Reducing, it is the block rule.
  const auto img = aleatoria(97, 61, Formato::RGB8, 7);
  EXPECT_EQ(reamostrar(img, 9, 8).amostras, reduzir_inteira(img, 9, 8).amostras);
}

}  // namespace
}  // namespace fotos::decod
