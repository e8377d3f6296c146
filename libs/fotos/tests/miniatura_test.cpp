/*
 * Makes thumbnails from fixture images built in memory and checks the JPEG that comes back in two
 * ways. Size and colour are judged by decoding the result again; sampling, quantisation and the
 * absence of metadata are read straight from its marker segments, since decoded pixels would not
 * show them. The sources vary in size, format, transparency and tags, and damaged or empty input
 * has to yield no value.
 */
#include <gtest/gtest.h>

#include "apoio/imagens.hpp"
#include "fotos/imagem.hpp"
#include "imagem/decodificar.hpp"

namespace fotos {
namespace {

using apoio::Bytes;

// The checks here are EXPECT because gtest's ASSERT macros return without a value, which this
// function cannot do. After a failed decode the caller still gets whatever the collector holds,
// and its own checks run on that.
decod::ImagemCheia decodificar_de_volta(const Bytes& jpeg) {
  decod::ColetorCheio c;
  EXPECT_EQ(decod::reconhecer(jpeg), decod::Tipo::jpeg);
  EXPECT_TRUE(decod::decodificar(jpeg, c));
  return c.imagem;
}

TEST(Miniatura, TamanhoCabeNaCaixaComOLadoMaiorNela) {
  struct Caso {
    std::uint32_t w, h, mw, mh;
  };
  // The longer side becomes 320 and the other follows in proportion, rounded and kept at 1 or
  // more: 640x5 gives 2.5, so 3; 321x320 gives 319.003, so 319; 5000x3 gives 0.19, raised to 1.
  // Small sources such as 100x50 are enlarged to the same box.
  const Caso casos[] = {
      {4000, 3000, 320, 240}, {3000, 4000, 240, 320}, {4032, 3024, 320, 240}, {1080, 1920, 180, 320},
      {100, 50, 320, 160},    {1, 1, 320, 320},       {1, 1000, 1, 320},      {5000, 3, 320, 1},
      {640, 5, 320, 3},       {321, 320, 320, 319},
  };
  for (const auto& c : casos) {
    // BMP is the quickest fixture to make at 12 megapixels.
    const auto m = miniatura_jpeg(apoio::bmp(apoio::uniforme(c.w, c.h, {30, 160, 220})));
    ASSERT_TRUE(m.has_value()) << c.w << "x" << c.h;
    const auto img = decodificar_de_volta(*m);
    EXPECT_EQ(img.cabecalho.largura, c.mw) << c.w << "x" << c.h;
    EXPECT_EQ(img.cabecalho.altura, c.mh) << c.w << "x" << c.h;
    EXPECT_EQ(img.cabecalho.formato, decod::Formato::RGB8);
    // One pixel is enough because the source is a single flat colour; the margin of 3 leaves room
    // for JPEG's lossy colour conversion and rounding.
    EXPECT_NEAR(img.amostra(0, 0, 0), 30, 3);
    EXPECT_NEAR(img.amostra(0, 0, 1), 160, 3);
    EXPECT_NEAR(img.amostra(0, 0, 2), 220, 3);
  }
}

// The marker segments of a JPEG up to the scan, as (marker, offset of its data).
std::vector<std::pair<std::uint8_t, std::size_t>> segmentos(const Bytes& j) {
  std::vector<std::pair<std::uint8_t, std::size_t>> s;
  // Starts after the two-byte start-of-image marker, which has no length field.
  std::size_t p = 2;
  while (p + 4 <= j.size() && j[p] == 0xFF) {
    const std::uint8_t m = j[p + 1];
    const std::size_t n = static_cast<std::size_t>(j[p + 2]) << 8 | j[p + 3];
    s.push_back({m, p + 4});
    // Compressed data follows the scan header, and it cannot be walked by segment lengths.
    if (m == 0xDA) break;
    // The length counts its own two bytes but not the marker's: a segment at 2 with length 16 puts
    // the next marker at 20.
    p += 2 + n;
  }
  return s;
}

TEST(Miniatura, JpegBaselineQualidade75SemSubamostragemNemMetadados) {
  Bytes fonte = apoio::jpeg(apoio::aleatoria(640, 480, 5));
  // The source carries an Exif segment; the thumbnail must not.
  const Bytes exif{0xFF, 0xE1, 0x00, 0x0A, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I'};
  // Offset 2 places the segment right after the start-of-image marker. Its length of 10 covers the
  // two length bytes and the eight that follow.
  fonte.insert(fonte.begin() + 2, exif.begin(), exif.end());
  const auto m = miniatura_jpeg(fonte);
  ASSERT_TRUE(m.has_value());
  const Bytes& j = *m;
  ASSERT_GE(j.size(), 4u);
  EXPECT_EQ(j[0], 0xFF);
  EXPECT_EQ(j[1], 0xD8);
  // The checks inside the loop run only for segments that are present, so these flags make an
  // absent one fail the test.
  bool jfif = false, sof0 = false, dqt_luz = false;
  for (auto [marcador, d] : segmentos(j)) {
    EXPECT_NE(marcador, 0xE1) << "Exif";
    EXPECT_NE(marcador, 0xE2) << "ICC";
    EXPECT_NE(marcador, 0xC2) << "progressive";
    if (marcador == 0xE0) {
      jfif = std::memcmp(&j[d], "JFIF\0", 5) == 0;
      EXPECT_EQ(j[d + 7], 0);  // no density unit
      EXPECT_EQ((j[d + 8] << 8) | j[d + 9], 1);
      EXPECT_EQ((j[d + 10] << 8) | j[d + 11], 1);
    }
    if (marcador == 0xC0) {
      sof0 = true;
      ASSERT_EQ(j[d + 5], 3);  // Y, Cb, Cr
      // Each component takes three bytes, the middle one holding its sampling factors; 0x11 is 1
      // by 1, so chroma keeps full resolution.
      for (int c = 0; c < 3; ++c) EXPECT_EQ(j[d + 6 + c * 3 + 1], 0x11) << "component " << c;
    }
    if (marcador == 0xDB && (j[d] & 0x0F) == 0) {
      // Stored in zig-zag order; the first row of the table sits at these positions.
      const int zigue[] = {0, 1, 5, 6, 14, 15, 27, 28};
      // Quality 75 halves the standard luminance table with rounding: 16 becomes 8, 11 becomes 6,
      // 61 becomes 31.
      const int primeira_linha[] = {8, 6, 5, 8, 12, 20, 26, 31};
      dqt_luz = true;
      for (int i = 0; i < 8; ++i) EXPECT_EQ(j[d + 1 + zigue[i]], primeira_linha[i]) << i;
    }
  }
  EXPECT_TRUE(jfif);
  EXPECT_TRUE(sof0);
  EXPECT_TRUE(dqt_luz);
}

TEST(Miniatura, FormatoPeloConteudoETransparenciaMostraACorGuardada) {
  // A PNG whatever its name; pixels fully transparent keep their stored red.
  const auto img = apoio::uniforme(64, 32, {250, 10, 10});
  const Bytes png = apoio::png(img, {.alfa = true, .transparente = [](auto, auto) { return true; }});
  const auto m = miniatura_jpeg(png);
  ASSERT_TRUE(m.has_value());
  const auto d = decodificar_de_volta(*m);
  EXPECT_EQ(d.cabecalho.largura, 320u);
  EXPECT_EQ(d.cabecalho.altura, 160u);
  EXPECT_NEAR(d.amostra(100, 50, 0), 250, 4);
  EXPECT_NEAR(d.amostra(100, 50, 1), 10, 4);
}

TEST(Miniatura, OrientacaoExifNaoEAplicada) {
  // Landscape pixels tagged "rotate 90" still give a landscape thumbnail.
  Bytes fonte = apoio::jpeg(apoio::aleatoria(400, 300, 8));
  // The length 0x22 is 34: two bytes for itself, six for the Exif identifier and 26 of TIFF data.
  // Were the rotation applied, the result would be 240x320 instead of 320x240.
  const Bytes app1{0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I',
                   0x2A, 0,    8,    0,    0,   0,                            // TIFF header, IFD0 at 8
                   1,    0,                                                   // one entry
                   0x12, 0x01, 3,    0,    1,   0,   0,   0,   6, 0, 0,   0,  // Orientation = 6
                   0,    0,    0,    0};
  fonte.insert(fonte.begin() + 2, app1.begin(), app1.end());
  const auto m = miniatura_jpeg(fonte);
  ASSERT_TRUE(m.has_value());
  const auto d = decodificar_de_volta(*m);
  EXPECT_EQ(d.cabecalho.largura, 320u);
  EXPECT_EQ(d.cabecalho.altura, 240u);
}

TEST(Miniatura, ConteudoCortadoOuAleatorioNaoDaNada) {
  Bytes jpeg = apoio::jpeg(apoio::aleatoria(200, 100, 1));
  jpeg.resize(jpeg.size() / 2);
  EXPECT_FALSE(miniatura_jpeg(jpeg).has_value());
  apoio::Bytes aleatorios(5000);
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 g(3);
  for (auto& b : aleatorios) b = static_cast<std::uint8_t>(g());
  EXPECT_FALSE(miniatura_jpeg(aleatorios).has_value());
  EXPECT_FALSE(miniatura_jpeg({}).has_value());
}

}  // namespace
}  // namespace fotos
