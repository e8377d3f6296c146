/*
 * Follows a picker request from the page's JSON to the reply: reading it or refusing it with an
 * exact text, preparing the extension pattern, title and starting folder, and turning the chosen
 * paths back into JSON. The tests on plain values need no disk. Those on the fixture use a
 * temporary folder with one folder, one file and one link to the folder, because a chosen path
 * counts only if it exists as the kind asked for.
 */
#include "plataforma/dialogos.hpp"

#include <fnmatch.h>

#include <filesystem>
#include <fstream>

#include <glib.h>
#include <gtest/gtest.h>

#include "apoio/pasta_temporaria.hpp"
#include "nucleo/json_caminho.hpp"
#include "nucleo/texto.hpp"

namespace {

TEST(Seletores, FiltroDeZipSemCaixa) {
  const auto padrao = plataforma::padrao_sem_caixa("zip");
  // Each letter becomes a pair in brackets because fnmatch, called below without flags, tells
  // upper from lower case.
  EXPECT_EQ(padrao, "*.[zZ][iI][pP]");
  const std::pair<const char*, bool> nomes[] = {
      {"takeout-001.zip", true}, {"TAKEOUT-002.ZIP", true}, {"a.Zip", true}, {".zip", true},
      {"a.zipx", false},         {"a.zip.txt", false},      {"azip", false}, {"a.7z", false},
  };
  // fnmatch gives 0 for a match. Without flags the star also matches nothing before a leading dot,
  // so ".zip" passes, while "azip" lacks the dot.
  for (const auto& [nome, casa] : nomes) EXPECT_EQ(fnmatch(padrao.c_str(), nome, 0) == 0, casa) << nome;
  EXPECT_EQ(plataforma::padrao_sem_caixa("tar.gz"), "*.[tT][aA][rR].[gG][zZ]");
  // Pattern characters inside an extension are put in brackets to stand for themselves: `*`
  // becomes `[*]`, `[` becomes `[[]` and `]` becomes `[]]`.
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

  // A request may leave out `filtros`, which then reads as an empty list.
  auto destino = plataforma::ler_pedido_de_dialogo(
      nlohmann::json::parse(R"({"multiplos":false,"pastas":true,"titulo":"Destino"})"));
  ASSERT_TRUE(destino);
  EXPECT_FALSE(destino->multiplos);
  EXPECT_TRUE(destino->pastas);
  EXPECT_TRUE(destino->filtros.empty());

  // A filter without `extensoes` is a fault in the list's shape, while one whose `extensoes` holds
  // a number gets a text of its own.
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

// With the second argument true the reply is null even if a path came along, and an empty list
// gives null too. The third argument sets the shape: a bare string when false, a list when true,
// even for one path.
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

// Creating folders is offered for one combination only, a single folder; asking for several, or
// for files, turns it off.
TEST(Seletores, SoAsOrigensNaoCriamPastas) {
  const struct {
    bool multiplos, pastas, cria;
  } casos[] = {
      {true, true, false},    // source folders
      {true, false, false},   // Takeout zips
      {false, true, true},    // the destination, where the new library goes
      {false, false, false},  // one file
  };
  for (const auto& c : casos) {
    plataforma::PedidoDeDialogo p;
    p.multiplos = c.multiplos;
    p.pastas = c.pastas;
    EXPECT_EQ(plataforma::pode_criar_pastas(p), c.cria) << c.multiplos << c.pastas;
  }
}

TEST(Seletores, TituloLimitadoAntesDoToolkit) {
  EXPECT_EQ(plataforma::titulo_do_seletor("Escolha as pastas"), "Escolha as pastas");
  const auto enorme = plataforma::titulo_do_seletor(std::string(20 * 1024 * 1024, 'T'));
  // The limit counts characters, not bytes, and the ellipsis comes on top of it.
  EXPECT_EQ(nucleo::contar_caracteres(enorme), plataforma::TITULO_MAXIMO + 1);  // and the ellipsis
  // Never half a character, never invalid bytes.
  std::string japones;
  // The character takes three bytes in UTF-8, so a cut made by bytes could fall inside one of the
  // 300. The 0xFF added afterwards is not valid UTF-8 and must not come through.
  for (int i = 0; i < 300; ++i) japones += "写";
  const auto cortado = plataforma::titulo_do_seletor(japones + "\xFF");
  EXPECT_TRUE(nucleo::utf8_valido(cortado));
  EXPECT_TRUE(cortado.starts_with("写写写"));
}

class SeletorEmPasta : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(raiz() / "viagem-1");
    std::ofstream(raiz() / "takeout-001.zip") << "zip";
    // The link stands for a folder reached by another name; it has to be accepted wherever a
    // folder is.
    std::filesystem::create_symlink(raiz() / "viagem-1", raiz() / "atalho");
  }
  std::filesystem::path raiz() const { return pasta_.caminho(); }
  std::string em(const char* nome) const { return (raiz() / nome).string(); }

  apoio::PastaTemporaria pasta_;
};

TEST_F(SeletorEmPasta, SoVoltaOQueExisteComoPedido) {
  // "viagem-" is the beginning of a name that exists but names nothing itself, so matching by
  // prefix would be caught here.
  const std::vector<std::string> escolhidos = {em("viagem-1"), em("viagem-"), em("takeout-001.zip"),
                                               em("takeout-999.zip"), em("atalho")};
  // Asking for folders follows the link and drops the file; the order of the choice is kept.
  EXPECT_EQ(plataforma::so_existentes(escolhidos, true), (std::vector<std::string>{em("viagem-1"), em("atalho")}));
  EXPECT_EQ(plataforma::so_existentes(escolhidos, false), std::vector<std::string>{em("takeout-001.zip")});
  // A name that is not UTF-8 is checked by its bytes, and comes back in the page's text form for such bytes.
  const std::string latin1 = em("f\xE9rias");
  std::filesystem::create_directory(latin1);
  EXPECT_EQ(plataforma::so_existentes({latin1}, true), std::vector<std::string>{latin1});
  plataforma::PedidoDeDialogo destino{false, true, "", {}};
  // The same text serves as the choice and as the expected reply, so the path must survive being
  // read to bytes, checked on disk and written again.
  const std::string forma_de_texto = nucleo::literal_json_de_caminho(latin1);
  EXPECT_EQ(plataforma::resposta_escolhida(forma_de_texto, destino), forma_de_texto);
}

TEST_F(SeletorEmPasta, RespostaEscolhidaPassaPelaMesmaVerificacao) {
  plataforma::PedidoDeDialogo origens{true, true, "", {}};
  plataforma::PedidoDeDialogo destino{false, true, "", {}};
  plataforma::PedidoDeDialogo zips{true, false, "", {}};
  // A cancel or an empty list gives null, and paths that are all found come back in the shape
  // asked for, a lone string becoming a list when several were allowed. Otherwise the reply is an
  // object, without `encontrados` when nothing was found. "viagem-1" lands in `nao_encontrados`
  // for the zips because it exists but is a folder.
  const struct {
    nlohmann::json escolha;
    const plataforma::PedidoDeDialogo* pedido;
    // In these braces nlohmann makes an array from a list of paths, and an object from a list of
    // pairs that each start with a string.
    nlohmann::json resposta;
  } casos[] = {
      {{em("viagem-1"), em("atalho")}, &origens, {em("viagem-1"), em("atalho")}},
      {nullptr, &origens, nullptr},
      {nlohmann::json::array(), &origens, nullptr},
      {em("viagem-1"), &origens, {em("viagem-1")}},
      {em("viagem-1"), &destino, em("viagem-1")},
      // Some of them name nothing (a folder removed since it was listed): those found are taken, the others named.
      {{em("viagem-1"), em("viagem-")},
       &origens,
       {{"encontrados", {em("viagem-1")}}, {"nao_encontrados", {em("viagem-")}}}},
      {{em("takeout-001.zip"), em("takeout-999.zip"), em("viagem-1")},
       &zips,
       {{"encontrados", {em("takeout-001.zip")}}, {"nao_encontrados", {em("takeout-999.zip"), em("viagem-1")}}}},
      // Nothing chosen names what was asked for (a path typed by hand): not a cancel, the page hears which.
      {{em("viagem-")}, &origens, {{"nao_encontrados", {em("viagem-")}}}},
      {em("nao-existe"), &destino, {{"nao_encontrados", {em("nao-existe")}}}},
      {{em("takeout-999.zip"), em("viagem-1")}, &zips, {{"nao_encontrados", {em("takeout-999.zip"), em("viagem-1")}}}},
  };
  for (const auto& c : casos) {
    // The reply is parsed before comparing, so the order of keys and the spacing do not matter.
    EXPECT_EQ(nlohmann::json::parse(plataforma::resposta_escolhida(c.escolha.dump(), *c.pedido)), c.resposta)
        << c.escolha.dump();
  }
  // A folder named with a Latin-1 byte, scripted as the pickers write it, is found and given back the same way.
  std::filesystem::create_directories(raiz() / "caf\xe9");
  const std::string latin1 = "\"" + (raiz() / "caf").string() + "\\udce9\"";
  EXPECT_EQ(plataforma::resposta_escolhida(latin1, destino), latin1);
  EXPECT_EQ(plataforma::resposta_escolhida("[" + latin1 + "]", origens), "[" + latin1 + "]");
}

TEST_F(SeletorEmPasta, AbreNaUltimaPastaEscolhidaSenaoEmImagensSenaoNaCasa) {
  EXPECT_EQ(plataforma::pasta_inicial(em("viagem-1")), em("viagem-1"));
  // Null when the user has no pictures folder set, and the folder may be set but absent. The
  // expected value is therefore worked out on the machine running the test, with the home folder
  // as the last resort.
  const char* imagens = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES);
  const std::string esperado =
      imagens && std::filesystem::is_directory(imagens) ? std::string(imagens) : std::string(g_get_home_dir());
  // A folder that has gone since, or none chosen yet.
  EXPECT_EQ(plataforma::pasta_inicial(em("apagada")), esperado);
  EXPECT_EQ(plataforma::pasta_inicial(std::nullopt), esperado);
}

}  // namespace
