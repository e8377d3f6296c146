#include "plataforma/dialogos.hpp"

#include <fnmatch.h>

#include <gtest/gtest.h>

namespace {

TEST(Seletores, FiltroDeZipSemCaixa) {
  const auto padrao = plataforma::padrao_sem_caixa("zip");
  EXPECT_EQ(padrao, "*.[zZ][iI][pP]");
  const std::pair<const char*, bool> nomes[] = {
      {"takeout-001.zip", true}, {"TAKEOUT-002.ZIP", true}, {"a.Zip", true}, {".zip", true},
      {"a.zipx", false},         {"a.zip.txt", false},      {"azip", false}, {"a.7z", false},
  };
  for (const auto& [nome, casa] : nomes) EXPECT_EQ(fnmatch(padrao.c_str(), nome, 0) == 0, casa) << nome;
  EXPECT_EQ(plataforma::padrao_sem_caixa("tar.gz"), "*.[tT][aA][rR].[gG][zZ]");
  EXPECT_EQ(plataforma::padrao_sem_caixa("a*[b]"), "*.[aA][*][[][bB][]]");
}

TEST(Seletores, PedidoDaPagina) {
  // The three pickers exactly as the page asks for them.
  auto zips = plataforma::ler_pedido_de_dialogo(nlohmann::json::parse(
      R"j({"multiplos":true,"pastas":false,"titulo":"Escolha os .zip","filtros":[{"nome":"Google Takeout (.zip)","extensoes":["zip"]}]})j"));
  ASSERT_TRUE(zips) << zips.erro();
  EXPECT_TRUE(zips->multiplos);
  EXPECT_FALSE(zips->pastas);
  EXPECT_EQ(zips->titulo, "Escolha os .zip");
  ASSERT_EQ(zips->filtros.size(), 1u);
  EXPECT_EQ(zips->filtros[0].nome, "Google Takeout (.zip)");
  EXPECT_EQ(zips->filtros[0].extensoes, std::vector<std::string>{"zip"});

  auto destino = plataforma::ler_pedido_de_dialogo(
      nlohmann::json::parse(R"({"multiplos":false,"pastas":true,"titulo":"Destino"})"));
  ASSERT_TRUE(destino);
  EXPECT_FALSE(destino->multiplos);
  EXPECT_TRUE(destino->pastas);
  EXPECT_TRUE(destino->filtros.empty());

  const std::pair<const char*, const char*> ruins[] = {
      {R"({"multiplos":"sim"})", "invalid argument `multiplos` of `dialogo|abrir`: expected a boolean"},
      {R"({"pastas":1})", "invalid argument `pastas` of `dialogo|abrir`: expected a boolean"},
      {R"({"titulo":3})", "invalid argument `titulo` of `dialogo|abrir`: expected a string"},
      {R"({"filtros":{}})", "invalid argument `filtros` of `dialogo|abrir`: expected a list of {nome, extensoes}"},
      {R"({"filtros":[{"nome":"x"}]})",
       "invalid argument `filtros` of `dialogo|abrir`: expected a list of {nome, extensoes}"},
      {R"({"filtros":[{"nome":"x","extensoes":[1]}]})",
       "invalid argument `filtros` of `dialogo|abrir`: expected extensions as strings"},
  };
  for (const auto& [args, erro] : ruins) {
    const auto r = plataforma::ler_pedido_de_dialogo(nlohmann::json::parse(args));
    ASSERT_FALSE(r) << args;
    EXPECT_EQ(r.erro(), erro);
  }
}

TEST(Seletores, RespostaNullTextoOuLista) {
  EXPECT_EQ(plataforma::resposta_do_seletor({}, true, true), "null");
  EXPECT_EQ(plataforma::resposta_do_seletor({"/a"}, true, false), "null");
  EXPECT_EQ(plataforma::resposta_do_seletor({}, false, false), "null");
  EXPECT_EQ(plataforma::resposta_do_seletor({"/home/u/Fotos"}, false, false), R"("/home/u/Fotos")");
  EXPECT_EQ(plataforma::resposta_do_seletor({"/a", "/b c"}, false, true), R"(["/a","/b c"])");
  EXPECT_EQ(plataforma::resposta_do_seletor({"/só"}, false, true), R"(["/só"])");
  // Names that are not UTF-8 (a Latin-1 folder) keep every byte, in the page's text form.
  EXPECT_EQ(plataforma::resposta_do_seletor({"/caf\xe9"}, false, false), R"("/caf\udce9")");
  EXPECT_EQ(plataforma::resposta_do_seletor({"/a", "/f\xe9rias/\xff"}, false, true), R"(["/a","/f\udce9rias/\udcff"])");
}

}  // namespace
