#include "plataforma/contexto.hpp"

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
  for (const char* ruim : {"", "0.1", "0.1.1.1", "01.1.1", "0.1.x", "0.1.1-", "0.1.1+", "0.1.1-01", "0..1", " 0.1.1",
                           "0.1.1-a..b", "18446744073709551616.0.0"}) {
    EXPECT_FALSE(plataforma::ler_versao_semantica(ruim)) << ruim;
  }
}

TEST(Contexto, GeradoDaPaginaEmbutida) {
  const auto c = plataforma::gerar_contexto(qorvel_photos_app::ARQUIVOS_EMBUTIDOS, "0.1.1");
  EXPECT_EQ(c.nome_do_produto, "Qorvel Photos");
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
  // The window icon is the page's logo, decoded.
  ASSERT_TRUE(c.icone);
  EXPECT_GT(c.icone->largura, 0u);
  EXPECT_EQ(c.icone->pixels.size(), std::size_t{c.icone->largura} * c.icone->altura * 4);
  EXPECT_THROW(plataforma::gerar_contexto(qorvel_photos_app::ARQUIVOS_EMBUTIDOS, "versão"), std::invalid_argument);
}

}  // namespace
