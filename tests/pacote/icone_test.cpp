#include "icone.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>

#include "apoio/pasta_temporaria.hpp"

namespace {

using Pixel = std::array<std::uint8_t, 4>;

icone::Imagem uniforme(std::uint32_t l, std::uint32_t a, Pixel cor) {
  icone::Imagem i{l, a, {}};
  for (std::uint32_t k = 0; k < l * a; ++k) i.rgba.insert(i.rgba.end(), cor.begin(), cor.end());
  return i;
}

icone::Imagem de_pixels(std::uint32_t l, std::uint32_t a, std::initializer_list<Pixel> pixels) {
  icone::Imagem i{l, a, {}};
  for (const Pixel& p : pixels) i.rgba.insert(i.rgba.end(), p.begin(), p.end());
  return i;
}

Pixel em(const icone::Imagem& i, std::uint32_t x, std::uint32_t y) {
  const auto* p = i.rgba.data() + (std::size_t{y} * i.largura + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

constexpr Pixel VERMELHO{255, 0, 0, 255};
constexpr Pixel VAZIO{0, 0, 0, 0};

TEST(Icone, ImagemLargaFicaCentradaEntreFaixasTransparentes) {
  // 4 × 2 on a 4 × 4 square: one transparent row above and below, the image unchanged between them.
  const auto r = icone::em_quadrado(uniforme(4, 2, VERMELHO), 4);
  ASSERT_EQ(r.largura, 4u);
  ASSERT_EQ(r.altura, 4u);
  for (std::uint32_t x = 0; x < 4; ++x) {
    EXPECT_EQ(em(r, x, 0), VAZIO);
    EXPECT_EQ(em(r, x, 1), VERMELHO);
    EXPECT_EQ(em(r, x, 2), VERMELHO);
    EXPECT_EQ(em(r, x, 3), VAZIO);
  }
}

TEST(Icone, ImagemAltaFicaCentradaEntreFaixasTransparentes) {
  const auto r = icone::em_quadrado(uniforme(2, 4, VERMELHO), 4);
  for (std::uint32_t y = 0; y < 4; ++y) {
    EXPECT_EQ(em(r, 0, y), VAZIO);
    EXPECT_EQ(em(r, 1, y), VERMELHO);
    EXPECT_EQ(em(r, 2, y), VERMELHO);
    EXPECT_EQ(em(r, 3, y), VAZIO);
  }
}

TEST(Icone, BordaParcialmenteCobertaGuardaACorEPerdeSoOpacidade) {
  // 3 × 1 into 2 × 2: the row sits at 1..2 of a 3-unit square, each output pixel spans 1.5 units and sees a third
  // of the row: the pixels are a third opaque and still pure red, not red darkened by the transparent black around.
  const auto r = icone::em_quadrado(uniforme(3, 1, VERMELHO), 2);
  for (std::uint32_t y = 0; y < 2; ++y) {
    for (std::uint32_t x = 0; x < 2; ++x) EXPECT_EQ(em(r, x, y), (Pixel{255, 0, 0, 85})) << x << "," << y;
  }
}

TEST(Icone, CorDePixelTransparenteNaoEntraNaMedia) {
  // Opaque red beside a fully transparent green: the mean is red at a quarter alpha (half the width, half the
  // height of the 2-unit square), with no trace of the green that nobody can see.
  const auto r = icone::em_quadrado(de_pixels(2, 1, {VERMELHO, Pixel{0, 255, 0, 0}}), 1);
  EXPECT_EQ(em(r, 0, 0), (Pixel{255, 0, 0, 64}));
}

TEST(Icone, MediaPorArea) {
  struct Caso {
    const char* nome;
    icone::Imagem origem;
    std::uint32_t lado;
    Pixel esperado;  // pixel (0, 0)
  };
  const Caso casos[] = {
      {"quatro em um",
       de_pixels(2, 2, {{0, 0, 0, 255}, {200, 100, 50, 255}, {200, 100, 50, 255}, {0, 0, 0, 255}}),
       1,
       {100, 50, 25, 255}},
      // 3 × 3 into 2 × 2: the first output pixel covers source (0,0) whole, half of (1,0) and (0,1), a quarter of
      // (1,1): weights 4:2:2:1 out of 9.
      {"fração de pixel",
       de_pixels(3, 3,
                 {{90, 0, 0, 255},
                  {0, 90, 0, 255},
                  {0, 0, 0, 255},
                  {0, 0, 90, 255},
                  {255, 255, 255, 255},
                  {0, 0, 0, 255},
                  {0, 0, 0, 255},
                  {0, 0, 0, 255},
                  {0, 0, 0, 255}}),
       2,
       {68, 48, 48, 255}},
      {"mesmo tamanho",
       de_pixels(2, 2, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}),
       2,
       {1, 2, 3, 4}},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(em(icone::em_quadrado(c.origem, c.lado), 0, 0), c.esperado) << c.nome;
  }
}

TEST(Icone, OpacidadeTotalSeConservaEmQualquerTamanho) {
  // Area averaging neither gains nor loses coverage: the output's summed alpha, scaled by the area of one output
  // pixel, equals the source's summed alpha, up to the rounding of each output pixel.
  std::mt19937 sorteio(7);
  icone::Imagem origem{37, 23, std::vector<std::uint8_t>(37 * 23 * 4)};
  for (auto& b : origem.rgba) b = static_cast<std::uint8_t>(sorteio());
  double soma_origem = 0;
  for (std::size_t k = 3; k < origem.rgba.size(); k += 4) soma_origem += origem.rgba[k];
  for (std::uint32_t lado : {1u, 5u, 16u, 24u, 36u, 37u, 50u}) {
    const auto r = icone::em_quadrado(origem, lado);
    double soma = 0;
    for (std::size_t k = 3; k < r.rgba.size(); k += 4) soma += r.rgba[k];
    const double area = (37.0 / lado) * (37.0 / lado);
    EXPECT_NEAR(soma * area, soma_origem, 0.5 * lado * lado * area) << lado;
  }
}

TEST(Icone, PngIdaEVolta) {
  apoio::PastaTemporaria pasta;
  const auto imagem = de_pixels(2, 1, {{1, 2, 3, 4}, {250, 251, 252, 253}});
  const auto caminho = pasta / "a.png";
  ASSERT_TRUE(std::holds_alternative<std::monostate>(icone::gravar_png(caminho, imagem)));
  EXPECT_FALSE(std::filesystem::exists(pasta / "a.png.parcial"));
  auto lido = icone::ler_png(caminho);
  ASSERT_TRUE(std::holds_alternative<icone::Imagem>(lido)) << std::get<icone::Erro>(lido).texto;
  const auto& volta = std::get<icone::Imagem>(lido);
  EXPECT_EQ(volta.largura, 2u);
  EXPECT_EQ(volta.altura, 1u);
  EXPECT_EQ(volta.rgba, imagem.rgba);
}

TEST(Icone, PngRuimViraErro) {
  apoio::PastaTemporaria pasta;
  struct Caso {
    const char* nome;
    apoio::Bytes conteudo;
  };
  // A valid 1 × 1 PNG cut after its header: the signature and IHDR read, the pixels are missing.
  const apoio::Bytes cortado = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I',  'H',  'D',  'R', 0,
                                0,    0,   1,   0,   0,    0,    1,    8,    6, 0, 0, 0,  0x1f, 0x15, 0xc4, 0x89};
  const Caso casos[] = {{"vazio", {}}, {"texto", apoio::bytes_de("não é PNG")}, {"cortado", cortado}};
  for (const auto& c : casos) {
    const auto caminho = pasta.escrever(c.nome, c.conteudo);
    auto lido = icone::ler_png(caminho);
    ASSERT_TRUE(std::holds_alternative<icone::Erro>(lido)) << c.nome;
    EXPECT_NE(std::get<icone::Erro>(lido).texto.find(c.nome), std::string::npos) << c.nome;
  }
  EXPECT_TRUE(std::holds_alternative<icone::Erro>(icone::ler_png(pasta / "nao-existe.png")));
  EXPECT_TRUE(
      std::holds_alternative<icone::Erro>(icone::gravar_png(pasta / "sem" / "pasta.png", de_pixels(1, 1, {VERMELHO}))));
}

}  // namespace
