/*
 * Checks how a version text is read and what context is generated from the embedded files: product
 * name, the single window and its sizes, content policy, version and icons. The icons are compared
 * with the installed PNG files, decoded here into rows of pixels without padding.
 */
#include "plataforma/contexto.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

namespace qorvel_photos_app {
extern const plataforma::ArquivosEmbutidos ARQUIVOS_EMBUTIDOS;
}

namespace {

TEST(Contexto, VersaoSemantica) {
  const auto v = plataforma::ler_versao_semantica("0.1.1");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->maior, 0u);
  EXPECT_EQ(v->menor, 1u);
  EXPECT_EQ(v->correcao, 1u);
  EXPECT_TRUE(v->pre_lancamento.empty());
  EXPECT_TRUE(v->compilacao.empty());
  const auto completa = plataforma::ler_versao_semantica("1.20.3-rc.1+build.5");
  ASSERT_TRUE(completa);
  EXPECT_EQ(completa->menor, 20u);
  EXPECT_EQ(completa->pre_lancamento, "rc.1");
  EXPECT_EQ(completa->compilacao, "build.5");
  // Among these are numbers with a leading zero, missing or empty parts and a leading space. The
  // last starts with 2^64, one more than an unsigned 64-bit number holds, so it must be refused
  // and not wrap round to 0.
  for (const char* ruim : {"", "0.1", "0.1.1.1", "01.1.1", "0.1.x", "0.1.1-", "0.1.1+", "0.1.1-01", "0..1", " 0.1.1",
                           "0.1.1-a..b", "18446744073709551616.0.0"}) {
    EXPECT_FALSE(plataforma::ler_versao_semantica(ruim)) << ruim;
  }
}

TEST(Contexto, GeradoDaPaginaEmbutida) {
  const auto c = plataforma::gerar_contexto(qorvel_photos_app::ARQUIVOS_EMBUTIDOS, "0.1.1");
  EXPECT_EQ(c.nome_do_produto, "Qorvel Photos");
  // Stops the test here if the list is not of one window, since the next line takes element 0.
  ASSERT_EQ(c.janelas.size(), 1u);
  const auto& j = c.janelas[0];
  EXPECT_EQ(j.rotulo, "main");
  EXPECT_EQ(j.titulo, "Qorvel Photos");
  EXPECT_EQ(j.largura, 1280);
  EXPECT_EQ(j.altura, 800);
  EXPECT_EQ(j.largura_minima, 1024);
  EXPECT_EQ(j.altura_minima, 560);
  EXPECT_TRUE(j.centralizada);
  EXPECT_FALSE(j.moldura);
  EXPECT_EQ(c.politica.rfind(plataforma::POLITICA_DE_CONTEUDO, 0), 0u);
  EXPECT_EQ(c.pacote.versao.correcao, 1u);
  // The window icon is the installed icon: the logo on a square, pixel for pixel the files of the icon theme.
  ASSERT_EQ(c.icones.size(), std::size(plataforma::TAMANHOS_DO_ICONE));
  for (std::size_t i = 0; i < c.icones.size(); ++i) {
    const auto lado = plataforma::TAMANHOS_DO_ICONE[i];
    const auto& icone = c.icones[i];
    EXPECT_EQ(icone.largura, lado);
    EXPECT_EQ(icone.altura, lado);
    const auto arquivo = std::string(QORVEL_ICONES_INSTALADOS) + "/" + std::to_string(lado) + "x" +
                         std::to_string(lado) + "/apps/" + QORVEL_ID_APLICACAO + ".png";
    GError* erro = nullptr;
    GdkPixbuf* instalado = gdk_pixbuf_new_from_file(arquivo.c_str(), &erro);
    ASSERT_TRUE(instalado) << arquivo << ": " << (erro ? erro->message : "");
    // The copy below takes 4 bytes per pixel, so an image without an alpha channel has to stop the
    // test before it.
    ASSERT_EQ(gdk_pixbuf_get_n_channels(instalado), 4);
    ASSERT_EQ(gdk_pixbuf_get_width(instalado), static_cast<int>(lado));
    std::vector<std::uint8_t> pixels;
    const guchar* px = gdk_pixbuf_read_pixels(instalado);
    for (std::uint32_t y = 0; y < lado; ++y) {
      // A row in memory may be longer than its pixels, so each start is found by the rowstride and
      // only `lado` * 4 bytes are copied; padding would make equal images differ.
      const guchar* linha = px + static_cast<std::size_t>(y) * gdk_pixbuf_get_rowstride(instalado);
      pixels.insert(pixels.end(), linha, linha + std::size_t{lado} * 4);
    }
    g_object_unref(instalado);
    EXPECT_TRUE(pixels == icone.pixels) << "the " << lado << " px icon differs from " << arquivo;
  }
  // A version that cannot be read ends the generation with an exception, not with a context
  // holding a zero version.
  EXPECT_THROW(plataforma::gerar_contexto(qorvel_photos_app::ARQUIVOS_EMBUTIDOS, "versão"), std::invalid_argument);
}

}  // namespace
