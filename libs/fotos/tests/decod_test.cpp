#include <gtest/gtest.h>

#include <png.h>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "apoio/em_processo.hpp"
#include "apoio/entradas_hostis.hpp"
#include "apoio/imagens.hpp"
#include "imagem/decodificar.hpp"

namespace fotos::decod {
namespace {

using apoio::Bytes;
using apoio::Rgb;

struct Decodificada {
  bool ok = false;
  ImagemCheia img;
};

Decodificada decodificar_tudo(const Bytes& b) {
  // A mutated header may announce a huge image; the fixtures are all small.
  ColetorCheio c(std::uint64_t{1} << 22);
  Decodificada d;
  d.ok = decodificar(b, c);
  d.img = std::move(c.imagem);
  return d;
}

// Every pixel as 8-bit RGB, to compare with the picture a fixture was made from.
Rgb como_rgb(const ImagemCheia& img) {
  Rgb r{img.cabecalho.largura, img.cabecalho.altura, {}};
  const unsigned nc = canais(img.cabecalho.formato);
  const bool fundo = profundo(img.cabecalho.formato);
  for (std::size_t i = 0; i < img.amostras.size(); i += nc)
    for (unsigned c = 0; c < 3; ++c) {
      const std::uint16_t v = img.amostras[i + (nc == 1 ? 0 : c)];
      r.px.push_back(static_cast<std::uint8_t>(fundo ? v / 257 : v));
    }
  return r;
}

// A picture with few colours (GIF and palette BMP take it) and no symmetry, so flips would show.
Rgb desenho(std::uint32_t w, std::uint32_t h) {
  return apoio::desenhar(w, h, [](std::uint32_t x, std::uint32_t y) {
    const std::uint8_t v = static_cast<std::uint8_t>((x * 7 + y * 3) % 16 * 16);
    return std::array<std::uint8_t, 3>{v, static_cast<std::uint8_t>(255 - v), static_cast<std::uint8_t>(y % 2 * 200)};
  });
}

TEST(Decodificar, FormatosSemPerdaDevolvemOsPixelsGuardados) {
  const Rgb img = desenho(37, 23);
  struct Caso {
    const char* nome;
    Bytes bytes;
    Formato formato;
  };
  const Caso casos[] = {
      {"png", apoio::png(img), Formato::RGB8},
      {"png entrelaçado", apoio::png(img, {.entrelacado = true}), Formato::RGB8},
      {"png 16 bits", apoio::png(img, {.dezesseis = true}), Formato::RGB16},
      {"png com alfa", apoio::png(img, {.alfa = true, .transparente = [](auto x, auto) { return x % 3 == 0; }}),
       Formato::RGB8},
      {"gif", apoio::gif(img), Formato::RGB8},
      {"gif entrelaçado", apoio::gif(img, {.entrelacado = true}), Formato::RGB8},
      {"gif animado", apoio::gif(img, {.quadros = 3}), Formato::RGB8},
      {"tiff uma faixa", apoio::tiff(img), Formato::RGB8},
      {"tiff faixas de 5", apoio::tiff(img, {.linhas_por_faixa = 5, .lzw = true}), Formato::RGB8},
      {"tiff ladrilhos", apoio::tiff(img, {.ladrilho = 16}), Formato::RGB8},
      {"bmp 24", apoio::bmp(img), Formato::RGB8},
      {"bmp 24 de cima", apoio::bmp(img, {.de_cima = true}), Formato::RGB8},
      {"bmp 32", apoio::bmp(img, {.bits = 32}), Formato::RGB8},
      {"bmp 8 paleta", apoio::bmp(img, {.bits = 8}), Formato::RGB8},
      {"bmp v5", apoio::bmp(img, {.cabecalho = 124}), Formato::RGB8},
      {"webp sem perda", apoio::webp(img), Formato::RGB8},
  };
  for (const auto& c : casos) {
    const auto d = decodificar_tudo(c.bytes);
    ASSERT_TRUE(d.ok) << c.nome;
    EXPECT_EQ(d.img.cabecalho.largura, 37u) << c.nome;
    EXPECT_EQ(d.img.cabecalho.altura, 23u) << c.nome;
    EXPECT_EQ(d.img.cabecalho.formato, c.formato) << c.nome;
    EXPECT_EQ(como_rgb(d.img).px, img.px) << c.nome;
  }
}

TEST(Decodificar, CinzaFicaCinzaEBitsBaixosDaPaleta) {
  const Rgb cinza = apoio::aleatoria(19, 11, 3, false);
  const auto png8 = decodificar_tudo(apoio::png(cinza, {.cinza = true}));
  ASSERT_TRUE(png8.ok);
  EXPECT_EQ(png8.img.cabecalho.formato, Formato::L8);
  EXPECT_EQ(como_rgb(png8.img).px, cinza.px);
  const auto png16 = decodificar_tudo(apoio::png(cinza, {.cinza = true, .dezesseis = true}));
  ASSERT_TRUE(png16.ok);
  EXPECT_EQ(png16.img.cabecalho.formato, Formato::L16);
  EXPECT_EQ(png16.img.amostras[0], cinza.px[0] * 257);

  const Rgb duas = apoio::desenhar(21, 9, [](auto x, auto y) {
    const std::uint8_t v = (x + y) % 2 ? 255 : 0;
    return std::array<std::uint8_t, 3>{v, 0, static_cast<std::uint8_t>(255 - v)};
  });
  for (unsigned bits : {1u, 4u}) {
    const auto d = decodificar_tudo(apoio::bmp(duas, {.bits = bits}));
    ASSERT_TRUE(d.ok) << bits;
    EXPECT_EQ(como_rgb(d.img).px, duas.px) << bits;
  }
}

TEST(Decodificar, Bmp16BitsComCamposDeBits) {
  // 5-6-5 fields: colours whose low bits are zero come back exactly after scaling.
  const Rgb img = apoio::desenhar(10, 9, [](auto x, auto y) {
    return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(x % 2 ? 255 : 0),
                                       static_cast<std::uint8_t>(y % 2 ? 255 : 0), 0};
  });
  const auto d = decodificar_tudo(apoio::bmp(img, {.bits = 16}));
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(como_rgb(d.img).px, img.px);
}

TEST(Decodificar, GifColocaOPrimeiroQuadroNaTela) {
  const Rgb img = apoio::uniforme(10, 8, {200, 100, 50});
  const auto d = decodificar_tudo(apoio::gif(img, {.tela_largura = 20, .tela_altura = 16, .esquerda = 5, .topo = 4}));
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.img.cabecalho.largura, 20u);
  EXPECT_EQ(d.img.cabecalho.altura, 16u);
  EXPECT_EQ(d.img.amostra(0, 0, 0), 0);
  EXPECT_EQ(d.img.amostra(5, 4, 0), 200);
  EXPECT_EQ(d.img.amostra(14, 11, 1), 100);
  EXPECT_EQ(d.img.amostra(15, 11, 0), 0);
  EXPECT_EQ(d.img.amostra(14, 12, 0), 0);
}

TEST(Decodificar, TiffLinhaALinhaIgualAFaixaAFaixa) {
  // The row-by-row way, taken when a strip would not fit beside the image, gives the very pixels of the strip
  // reader for every strip layout it can take.
  const apoio::Rgb img = apoio::aleatoria(37, 29, 5);
  struct Caso {
    const char* descricao;
    Bytes bytes;
  };
  const std::vector<Caso> casos = {
      {"uma faixa", apoio::tiff(img)},
      {"faixas de 5 lzw", apoio::tiff(img, {.linhas_por_faixa = 5, .lzw = true})},
      {"faixa unica lzw", apoio::tiff(img, {.lzw = true})},
      {"de baixo para cima", apoio::tiff(img, {.linhas_por_faixa = 4, .orientacao = ORIENTATION_BOTLEFT})},
      {"deflate de zeros", apoio::hostis::tiff_faixa_unica_deflate(40, 30)},
  };
  for (const auto& c : casos) {
    ColetorCheio faixas, linhas;
    ASSERT_TRUE(decodificar_tiff(c.bytes, faixas, ModoTiff::automatico)) << c.descricao;
    ASSERT_TRUE(decodificar_tiff(c.bytes, linhas, ModoTiff::por_linhas)) << c.descricao;
    EXPECT_EQ(linhas.imagem.cabecalho.largura, faixas.imagem.cabecalho.largura) << c.descricao;
    EXPECT_EQ(linhas.imagem.cabecalho.altura, faixas.imagem.cabecalho.altura) << c.descricao;
    EXPECT_EQ(linhas.imagem.amostras, faixas.imagem.amostras) << c.descricao;
  }
}

TEST(Decodificar, TiffDeUmaFaixaEnormeNaoGuardaAFaixaInteira) {
  // 11,000 x 11,000 pixels fit the allowance, but the decoded strip (363 MB) beside them does not: decoding
  // held 842 MB. Run in a child whose address space may grow by 256 MiB only: the image must still decode.
  const Bytes t = apoio::hostis::tiff_faixa_unica_deflate(11'000, 11'000);
  const auto resposta = apoio::em_processo_filho(
      [&] {
        std::ifstream status("/proc/self/status");
        std::string linha;
        std::uint64_t kb = 0;
        while (std::getline(status, linha))
          if (linha.rfind("VmSize:", 0) == 0) kb = std::stoull(linha.substr(7));
        const rlimit limite{(kb << 10) + (256ull << 20), (kb << 10) + (256ull << 20)};
        if (kb == 0 || ::setrlimit(RLIMIT_AS, &limite) != 0) return false;
        const auto img = calcular_dhash(t);
        return img && img->largura == 11'000 && img->altura == 11'000 && img->dhash == 0;
      },
      std::chrono::seconds(120));
  ASSERT_TRUE(resposta.has_value()) << "did not end";
  EXPECT_TRUE(*resposta);
}

TEST(Decodificar, TiffComOrientacaoEntregaAsLinhasComoGuardadas) {
  const Rgb img = desenho(20, 12);
  const auto d = decodificar_tudo(apoio::tiff(img, {.linhas_por_faixa = 4, .orientacao = ORIENTATION_BOTLEFT}));
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(como_rgb(d.img).px, img.px);
}

TEST(Decodificar, JpegCoresCinzaECmyk) {
  const Rgb cor = apoio::uniforme(16, 16, {200, 40, 90});
  const auto rgb = decodificar_tudo(apoio::jpeg(cor, {.qualidade = 100, .subamostrar = false}));
  ASSERT_TRUE(rgb.ok);
  EXPECT_EQ(rgb.img.cabecalho.formato, Formato::RGB8);
  EXPECT_NEAR(rgb.img.amostra(7, 7, 0), 200, 2);
  EXPECT_NEAR(rgb.img.amostra(7, 7, 1), 40, 2);
  EXPECT_NEAR(rgb.img.amostra(7, 7, 2), 90, 2);

  const auto cinza = decodificar_tudo(apoio::jpeg(apoio::uniforme(16, 16, {120, 120, 120}), {.cinza = true}));
  ASSERT_TRUE(cinza.ok);
  EXPECT_EQ(cinza.img.cabecalho.formato, Formato::L8);
  EXPECT_NEAR(cinza.img.amostra(3, 3, 0), 120, 1);

  const auto cmyk = decodificar_tudo(apoio::jpeg(cor, {.qualidade = 100, .subamostrar = false, .cmyk = true}));
  ASSERT_TRUE(cmyk.ok);
  EXPECT_EQ(cmyk.img.cabecalho.formato, Formato::RGB8);
  EXPECT_NEAR(cmyk.img.amostra(7, 7, 0), 200, 2);
  EXPECT_NEAR(cmyk.img.amostra(7, 7, 1), 40, 2);
  EXPECT_NEAR(cmyk.img.amostra(7, 7, 2), 90, 2);

  const auto progressivo = decodificar_tudo(apoio::jpeg(cor, {.qualidade = 100, .progressivo = true}));
  ASSERT_TRUE(progressivo.ok);
  EXPECT_NEAR(progressivo.img.amostra(7, 7, 0), 200, 3);
}

Bytes cortado(Bytes b, std::size_t fim) {
  b.resize(fim);
  return b;
}

// libjpeg's own RGB, asked one row per call with its default settings.
std::vector<std::uint8_t> jpeg_linha_a_linha(const Bytes& b) {
  jpeg_decompress_struct c{};
  jpeg_error_mgr erro{};
  c.err = jpeg_std_error(&erro);
  jpeg_create_decompress(&c);
  jpeg_mem_src(&c, b.data(), static_cast<unsigned long>(b.size()));
  jpeg_read_header(&c, TRUE);
  c.out_color_space = c.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_start_decompress(&c);
  const std::size_t n = static_cast<std::size_t>(c.output_width) * c.output_components;
  std::vector<std::uint8_t> tudo(n * c.output_height);
  while (c.output_scanline < c.output_height) {
    JSAMPROW l = tudo.data() + n * c.output_scanline;
    jpeg_read_scanlines(&c, &l, 1);
  }
  jpeg_finish_decompress(&c);
  jpeg_destroy_decompress(&c);
  return tudo;
}

TEST(Decodificar, JpegDaOsMesmosPixelsQueOLibjpegComOsSeusPadroes) {
  // The hash must match what plain libjpeg makes of a file (same DCT, same upsampling, no colour
  // shortcuts) whatever the sampling factors, the scan order or the height against the row groups.
  struct Caso {
    int h, v;
    bool progressivo;
    bool cinza;
  };
  const Caso casos[] = {{1, 1, false, false}, {2, 2, false, false}, {2, 1, false, false}, {1, 2, false, false},
                        {1, 4, false, false}, {4, 2, false, false}, {2, 2, true, false},  {1, 2, false, true}};
  const Rgb img = apoio::desenhar(29, 37, [](std::uint32_t x, std::uint32_t y) {
    return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(y * 6),
                                       static_cast<std::uint8_t>((x * y) % 251)};
  });
  for (const auto& c : casos) {
    const Bytes b = apoio::jpeg(
        img, {.qualidade = 90, .cinza = c.cinza, .progressivo = c.progressivo, .fator_h = c.h, .fator_v = c.v});
    const auto d = decodificar_tudo(b);
    ASSERT_TRUE(d.ok) << c.h << "x" << c.v;
    const auto esperado = jpeg_linha_a_linha(b);
    ASSERT_EQ(d.img.amostras.size(), esperado.size()) << c.h << "x" << c.v;
    EXPECT_TRUE(std::equal(esperado.begin(), esperado.end(), d.img.amostras.begin()))
        << c.h << "x" << c.v << (c.progressivo ? " progressivo" : "") << (c.cinza ? " cinza" : "");
  }
}

TEST(Decodificar, ConteudoCortadoOuEstragadoNaoDecodifica) {
  const Rgb img = apoio::aleatoria(64, 48, 9);
  const Bytes jpeg = apoio::jpeg(img);
  const Bytes png = apoio::png(img);
  const Bytes gif = apoio::gif(desenho(64, 48));
  const Bytes tiff = apoio::tiff(img, {.linhas_por_faixa = 8});
  const Bytes bmp = apoio::bmp(img);
  const Bytes webp = apoio::webp(img, false);
  Bytes jpeg_estragado = jpeg;
  // Garbage in the middle of the entropy-coded data.
  for (std::size_t i = jpeg.size() / 2; i < jpeg.size() / 2 + 64; ++i) jpeg_estragado[i] = 0xFF;
  Bytes png_crc = png;
  png_crc[40] ^= 0x55;  // inside IDAT: its CRC no longer matches
  struct Caso {
    const char* nome;
    Bytes bytes;
  };
  const Caso casos[] = {
      {"jpeg cortado", cortado(jpeg, jpeg.size() * 2 / 3)},
      {"jpeg sem EOI", cortado(jpeg, jpeg.size() - 2)},
      {"jpeg estragado", jpeg_estragado},
      {"png cortado", cortado(png, png.size() / 2)},
      {"png com crc errado", png_crc},
      {"gif cortado", cortado(gif, gif.size() / 2)},
      {"tiff cortado", cortado(tiff, tiff.size() / 2)},
      {"bmp cortado", cortado(bmp, bmp.size() - 1)},
      {"webp cortado", cortado(webp, webp.size() / 2)},
      {"só a assinatura jpeg", Bytes{0xFF, 0xD8, 0xFF}},
      {"só a assinatura png", Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}},
      {"BM e nada", Bytes{'B', 'M'}},
      {"vazio", Bytes{}},
      {"texto", Bytes{'o', 'l', 'a'}},
  };
  for (const auto& c : casos) EXPECT_FALSE(decodificar_tudo(c.bytes).ok) << c.nome;
}

TEST(Decodificar, JpegComBytesSobrandoAntesDeUmMarcadorDecodifica) {
  // Many phones leave stray bytes between segments; libjpeg warns ("extraneous bytes") and goes on.
  Bytes jpeg = apoio::jpeg(apoio::aleatoria(32, 32, 4));
  const Bytes lixo{0x00, 0x11, 0x22};
  jpeg.insert(jpeg.end() - 2, lixo.begin(), lixo.end());
  EXPECT_TRUE(decodificar_tudo(jpeg).ok);
}

// Records whether the decoder got as far as the pixels.
class Espiao final : public Receptor {
 public:
  bool inicio(const Cabecalho& c) override {
    chamado = true;
    cab = c;
    return false;
  }
  void linha(std::uint32_t, const void*) override {}
  bool chamado = false;
  Cabecalho cab;
};

Bytes jpeg_com_tamanho(std::uint16_t w, std::uint16_t h) {
  Bytes b = apoio::jpeg(apoio::uniforme(16, 16, {1, 2, 3}));
  for (std::size_t i = 2; i + 9 < b.size(); ++i) {
    if (b[i] == 0xFF && b[i + 1] == 0xC0) {  // SOF0: length, precision, height, width
      b[i + 5] = static_cast<std::uint8_t>(h >> 8);
      b[i + 6] = static_cast<std::uint8_t>(h);
      b[i + 7] = static_cast<std::uint8_t>(w >> 8);
      b[i + 8] = static_cast<std::uint8_t>(w);
      return b;
    }
  }
  throw std::runtime_error("sem SOF0");
}

Bytes png_com_tamanho(std::uint32_t w, std::uint32_t h, bool alfa) {
  Bytes b = apoio::png(apoio::uniforme(4, 4, {1, 2, 3}), {.alfa = alfa});
  apoio::por_u32(b, 16, __builtin_bswap32(w));
  apoio::por_u32(b, 20, __builtin_bswap32(h));
  apoio::por_u32(b, 29, __builtin_bswap32(apoio::crc32(b.data() + 12, 17)));
  return b;
}

Bytes gif_com_quadro(std::uint16_t w, std::uint16_t h) {
  Bytes b = apoio::gif(apoio::uniforme(10, 10, {1, 2, 3}));
  const std::size_t descritor = 13 + 768;  // header, screen, 256-colour global palette
  if (b.at(descritor) != 0x2C) throw std::runtime_error("sem descritor de imagem");
  apoio::por_u16(b, descritor + 5, w);
  apoio::por_u16(b, descritor + 7, h);
  return b;
}

TEST(Decodificar, LimiteDeMemoriaVemDoCabecalhoAntesDosPixels) {
  struct Caso {
    const char* nome;
    Bytes bytes;
    bool cabe;
  };
  const Caso casos[] = {
      {"jpeg 15000 x 12000 (540.000.000 bytes)", jpeg_com_tamanho(15000, 12000), false},
      {"jpeg 14000 x 12000 (504.000.000 bytes)", jpeg_com_tamanho(14000, 12000), true},
      {"png rgb 14000 x 12000", png_com_tamanho(14000, 12000, false), true},
      {"png rgba 14000 x 12000 (672.000.000 bytes)", png_com_tamanho(14000, 12000, true), false},
      {"gif: tela 10 x 10, quadro 30000 x 30000", gif_com_quadro(30000, 30000), false},
      {"gif: tela 10 x 10, quadro 300 x 300", gif_com_quadro(300, 300), true},
  };
  for (const auto& c : casos) {
    Espiao e;
    EXPECT_FALSE(decodificar(c.bytes, e)) << c.nome;
    EXPECT_EQ(e.chamado, c.cabe) << c.nome;
  }
  EXPECT_TRUE(cabe_no_limite(16384, 16384, 2));
  EXPECT_FALSE(cabe_no_limite(16384, 16385, 2));
  EXPECT_FALSE(cabe_no_limite(0xFFFFFFFFu, 0xFFFFFFFFu, 4));
}

// A lossy WebP of 16 x 16 whose key-frame header is made to announce w x h: its data runs out at the first
// macroblock past the real picture.
Bytes webp_com_tamanho(std::uint16_t w, std::uint16_t h) {
  Bytes b = apoio::webp(desenho(16, 16), false);
  // RIFF header (12), "VP8 " chunk header (8), frame tag (3), start code 9D 01 2A, then width and height.
  if (b.size() < 30 || std::string(b.begin() + 12, b.begin() + 16) != "VP8 " || b[23] != 0x9D)
    throw std::runtime_error("webp sem quadro VP8 simples");
  apoio::por_u16(b, 26, w);
  apoio::por_u16(b, 28, h);
  return b;
}

// A receptor that takes any size and drops the rows.
class Descarte final : public Receptor {
 public:
  bool inicio(const Cabecalho&) override { return true; }
  void linha(std::uint32_t, const void*) override {}
};

long pico_de_memoria_kb() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_maxrss;
}

// 8352 x 8352 is 209 MB of RGB, inside the allowance, announced by 120 bytes that hold one macroblock row: the
// decoding fails at once, and the output image it would have filled must not have been written beforehand (such
// files once cost 1.2 s of CPU and 209 MB each, on every reading thread at once). The decoding runs in a child
// process, whose peak starts at what it holds when it starts: the peak of this process depends on the tests that
// ran before in it.
TEST(DecodificarMedida, WebpCortadoNaoOcupaAMemoriaDaImagemAnunciada) {
  const Bytes b = webp_com_tamanho(8352, 8352);
  ASSERT_LT(b.size(), 1000u);
  // The child's growth in KB, written where the parent can read it.
  void* mapa = ::mmap(nullptr, sizeof(long), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapa, MAP_FAILED);
  auto* crescimento = static_cast<long*>(mapa);
  *crescimento = -1;
  const auto recusou = apoio::em_processo_filho(
      [&] {
        const long antes = pico_de_memoria_kb();
        Descarte d;
        const bool recusadas = !decodificar(b, d) && !decodificar(b, d);
        *crescimento = pico_de_memoria_kb() - antes;
        return recusadas;
      },
      std::chrono::minutes(2));
  const long kb = *crescimento;
  ::munmap(mapa, sizeof(long));
  ASSERT_TRUE(recusou.has_value()) << "the decoding did not end";
  EXPECT_TRUE(*recusou) << "a cut WebP was decoded";
  ASSERT_GE(kb, 0);
  EXPECT_LT(kb, 64 * 1024) << "KB";
}

TEST(Decodificar, FormatoVemDoConteudo) {
  const Rgb img = desenho(9, 8);
  EXPECT_EQ(reconhecer(apoio::jpeg(img)), Tipo::jpeg);
  EXPECT_EQ(reconhecer(apoio::png(img)), Tipo::png);
  EXPECT_EQ(reconhecer(apoio::gif(img)), Tipo::gif);
  EXPECT_EQ(reconhecer(apoio::tiff(img)), Tipo::tiff);
  EXPECT_EQ(reconhecer(apoio::bmp(img)), Tipo::bmp);
  EXPECT_EQ(reconhecer(apoio::webp(img)), Tipo::webp);
  EXPECT_EQ(reconhecer(Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}), Tipo::nenhum);
}

TEST(Decodificar, NenhumDecodificadorEscreveNoStderr) {
  // Corrupt files of every format, decoded with stderr pointed at a temporary file that must stay empty.
  const Rgb img = apoio::aleatoria(40, 30, 2);
  std::vector<Bytes> ruins;
  for (Bytes b : {apoio::jpeg(img), apoio::png(img), apoio::gif(desenho(40, 30)), apoio::tiff(img), apoio::bmp(img),
                  apoio::webp(img)}) {
    ruins.push_back(cortado(b, b.size() / 2));
    Bytes estragado = b;
    for (std::size_t i = 16; i < estragado.size(); i += 7) estragado[i] ^= 0x5A;
    ruins.push_back(estragado);
  }
  Bytes sem_eoi = apoio::jpeg(img);
  ruins.push_back(cortado(sem_eoi, sem_eoi.size() - 2));

  std::fflush(stderr);
  const int antigo = ::dup(2);
  FILE* tmp = std::tmpfile();
  ASSERT_NE(tmp, nullptr);
  ::dup2(::fileno(tmp), 2);
  for (const auto& b : ruins) (void)decodificar_tudo(b);
  std::fflush(stderr);
  ::dup2(antigo, 2);
  ::close(antigo);
  std::fseek(tmp, 0, SEEK_END);
  EXPECT_EQ(std::ftell(tmp), 0);
  std::fclose(tmp);
}

}  // namespace
}  // namespace fotos::decod

namespace fotos::decod {
namespace {

TEST(Decodificar, ArquivosMutiladosNuncaDerrubam) {
  // Random byte changes and cuts over fixtures of every format: each either decodes or is refused, and a
  // decoded image always has the size it announced. Run under a sanitizer this doubles as a small fuzzer.
  const Rgb img = apoio::aleatoria(33, 21, 1);
  const Rgb pal = desenho(33, 21);
  const std::vector<Bytes> base = {apoio::jpeg(img),
                                   apoio::jpeg(img, {.progressivo = true}),
                                   apoio::png(img),
                                   apoio::png(img, {.entrelacado = true}),
                                   apoio::gif(pal),
                                   apoio::gif(pal, {.entrelacado = true}),
                                   apoio::tiff(img, {.linhas_por_faixa = 4}),
                                   apoio::tiff(img, {.ladrilho = 16}),
                                   apoio::tiff(img, {.lzw = true}),
                                   apoio::bmp(img),
                                   apoio::bmp(pal, {.bits = 8}),
                                   apoio::bmp(img, {.bits = 16}),
                                   apoio::webp(img),
                                   apoio::webp(img, false)};
  std::mt19937 g(20261217);
  for (int i = 0; i < 700; ++i) {
    Bytes b = base[static_cast<std::size_t>(i) % base.size()];
    const int mutacoes = 1 + static_cast<int>(g() % 8);
    for (int k = 0; k < mutacoes && !b.empty(); ++k) {
      switch (g() % 3) {
        case 0: b[g() % b.size()] = static_cast<std::uint8_t>(g()); break;
        case 1: b.resize(g() % b.size()); break;
        default: b[std::min<std::size_t>(b.size() - 1, 6 + g() % 40)] = g() % 2 ? 0xFF : 0x00; break;
      }
    }
    const auto d = decodificar_tudo(b);
    if (d.ok) {
      EXPECT_EQ(d.img.amostras.size(), static_cast<std::size_t>(d.img.cabecalho.largura) * d.img.cabecalho.altura *
                                           canais(d.img.cabecalho.formato));
    }
  }
}

}  // namespace
}  // namespace fotos::decod

namespace fotos::decod {
namespace {

// An indexed PNG with a 16-colour palette, each index drawn in turn along the diagonals; `transparencia` adds a
// tRNS chunk, which libpng expands to alpha.
Bytes png_paleta(std::uint32_t w, std::uint32_t h, int profundidade, bool transparencia) {
  const Rgb img = apoio::desenhar(w, h, [](std::uint32_t x, std::uint32_t y) {
    const unsigned i = (x + y) % 16;
    return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(255 - i * 16),
                                       static_cast<std::uint8_t>(i * 5)};
  });
  return apoio::png(img, {.compressao = -1,
                          .paleta = profundidade,
                          .alfas_da_paleta = transparencia ? std::vector<png_byte>{0, 128} : std::vector<png_byte>{}});
}

// Icons and screenshots are often indexed PNGs with transparency; they once came out with no picture at all.
TEST(Decodificar, PngComPaletaETransparenciaDecodifica) {
  for (const int profundidade : {4, 8}) {
    for (const bool transparencia : {false, true}) {
      SCOPED_TRACE(testing::Message() << profundidade << " bits, tRNS " << transparencia);
      const auto d = decodificar_tudo(png_paleta(20, 12, profundidade, transparencia));
      ASSERT_TRUE(d.ok);
      EXPECT_EQ(d.img.cabecalho.formato, Formato::RGB8);
      const Rgb rgb = como_rgb(d.img);
      for (std::uint32_t y = 0; y < 12; ++y) {
        for (std::uint32_t x = 0; x < 20; ++x) {
          const unsigned i = (x + y) % 16;
          const std::uint8_t* c = rgb.em(x, y);
          ASSERT_EQ(c[0], i * 16);
          ASSERT_EQ(c[1], 255 - i * 16);
          ASSERT_EQ(c[2], i * 5);
        }
      }
    }
  }
}

}  // namespace
}  // namespace fotos::decod
