#include "plataforma/escolhas.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "apoio/pasta_temporaria.hpp"

namespace {

TEST(Escolhas, CadaAberturaTomaAProximaRespostaEDepoisNull) {
  apoio::PastaTemporaria pasta;
  const auto arquivo = (pasta.caminho() / "escolhas.json").string();
  // Python's json.dump writes a Latin-1 folder name (os.fsdecode) with "\udcXX": the picker answers the same.
  std::ofstream(arquivo) << R"(["/fotos/2019", ["/a/takeout-1.zip", "/a/takeout-2.ZIP"], null, [], "/caf\udce9",)"
                            R"( ["/f\u00e9rias", "/f\udce9rias.zip"]])";
  plataforma::FilaDeEscolhas fila(arquivo);
  const char* esperadas[] = {R"("/fotos/2019")", R"(["/a/takeout-1.zip","/a/takeout-2.ZIP"])", "null", "[]",
                             R"("/caf\udce9")",  R"(["/férias","/f\udce9rias.zip"])",          "null", "null"};
  for (const char* e : esperadas) {
    const auto r = fila.proxima();
    ASSERT_TRUE(r) << r.erro();
    EXPECT_EQ(*r, e);
  }
}

TEST(Escolhas, ArquivoRuimRespondeComOMotivoEmCadaAbertura) {
  const std::pair<const char*, const char*> casos[] = {
      {"{}", "QORVEL_PHOTOS_ESCOLHAS: expected a JSON list of answers"},
      {"[", "QORVEL_PHOTOS_ESCOLHAS: expected a JSON list of answers"},
      {"[1]", "QORVEL_PHOTOS_ESCOLHAS: answer 0 is not a path text, a list of path texts or null"},
      {R"(["/a", ["/b", 2]])", "QORVEL_PHOTOS_ESCOLHAS: answer 1 is not a path text, a list of path texts or null"},
      {R"([{"caminho": "/a"}])", "QORVEL_PHOTOS_ESCOLHAS: answer 0 is not a path text, a list of path texts or null"},
      {R"(["/a\udc41"])", "QORVEL_PHOTOS_ESCOLHAS: expected a JSON list of answers"},  // not a byte's escape
      // An escaped NUL would end the path at the system's door: "/x/dest" would be used for "/x/dest\0/outro".
      {R"(["/x/dest\u0000/outro"])",
       "QORVEL_PHOTOS_ESCOLHAS: answer 0 is not a path text, a list of path texts or null"},
      {R"(["/a", ["/b", "/c\u0000.zip"]])",
       "QORVEL_PHOTOS_ESCOLHAS: answer 1 is not a path text, a list of path texts or null"},
  };
  for (const auto& [texto, erro] : casos) {
    const auto r = plataforma::ler_escolhas(texto);
    ASSERT_FALSE(r) << texto;
    EXPECT_EQ(r.erro(), erro);
  }
  apoio::PastaTemporaria pasta;
  plataforma::FilaDeEscolhas sem_arquivo((pasta.caminho() / "nao-existe.json").string());
  for (int i = 0; i < 2; ++i) {
    const auto r = sem_arquivo.proxima();
    ASSERT_FALSE(r);
    EXPECT_NE(r.erro().find("cannot read"), std::string::npos) << r.erro();
  }
}

TEST(Escolhas, AberturasRegistradasUmaPorLinha) {
  apoio::PastaTemporaria pasta;
  const auto arquivo = (pasta.caminho() / "abertos.txt").string();
  ASSERT_TRUE(plataforma::registrar_abertura(arquivo, "https://example.com/guias/takeout"));
  ASSERT_TRUE(plataforma::registrar_abertura(arquivo, "/tmp/Fotos organizadas"));
  std::ifstream f(arquivo);
  std::string texto((std::istreambuf_iterator<char>(f)), {});
  EXPECT_EQ(texto, "https://example.com/guias/takeout\n/tmp/Fotos organizadas\n");
  EXPECT_FALSE(plataforma::registrar_abertura((pasta.caminho() / "nao/existe.txt").string(), "x"));
}

}  // namespace
