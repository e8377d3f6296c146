// The command driver as a separate process: a script in, one JSON line per happening out.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "apoio.hpp"
#include "imagens_teste.hpp"
#include "nucleo/frases.hpp"

namespace {

using nlohmann::json;

std::string aspas_do_shell(const std::string& v) {
  std::string r = "'";
  for (char c : v) {
    if (c == '\'') r += "'\\''";
    else r += c;
  }
  return r + "'";
}

struct Execucao {
  int status = -1;
  std::vector<std::string> linhas;
};

// Runs the driver with only the given environment (plus TZ), the script as its standard input.
Execucao rodar_driver(const std::vector<std::string>& script, const std::map<std::string, std::string>& ambiente) {
  teste::PastaTemporaria pasta;
  {
    std::ofstream entrada(pasta.caminho / "entrada.txt");
    for (const auto& l : script) entrada << l << '\n';
  }
  std::string comando = "env -i TZ=America/Argentina/Buenos_Aires";
  for (const auto& [k, v] : ambiente) comando += " " + k + "=" + aspas_do_shell(v);
  comando += " " + aspas_do_shell(QORVEL_DRIVER) + " < " + aspas_do_shell((pasta.caminho / "entrada.txt").string()) +
             " > " + aspas_do_shell((pasta.caminho / "saida.txt").string());
  Execucao e;
  const int s = std::system(comando.c_str());
  e.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  std::ifstream saida(pasta.caminho / "saida.txt");
  for (std::string l; std::getline(saida, l);) e.linhas.push_back(l);
  return e;
}

std::string texto(std::string_view codigo, std::string_view id) {
  return json(nucleo::traduzir_frase_em(codigo, id)).dump();
}

TEST(Driver, ImmediateCommandsAndMalformedLines) {
  const auto e = rodar_driver(
      {
          R"({"cmd": "sobre"})",
          R"({"cmd": "Sobre", "args": {}})",
          "not json",
          "[1,2]",
          R"({"args": {}})",
          R"({"cmd": "sobre", "espera": "sim"})",
          R"({"cmd": "previa", "args": {"aba": "iguais", "inicio": -1, "quantos": 3}})",
          R"({"cmd": "previa", "args": {"aba": "iguais", "inicio": 0, "quantos": 3}})",
          "",
          R"({"pausa_ms": 5})",
          R"({"cmd": "cancelar", "args": {}})",
          R"({"cmd": "fechar"})",
          R"({"cmd": "miniatura", "args": {"indice": 0}})",
          R"({"cmd": "definir_idioma", "args": {"codigo": "en-US"}})",
          R"({"cmd": "previa", "args": {"aba": "iguais", "inicio": 0, "quantos": 3}, "espera": false})",
      },
      {{"HOME", "/home/ana"}, {"LANG", "C"}});
  EXPECT_EQ(e.status, 0);
  const std::vector<std::string> esperado = {
      R"({"cmd":"sobre","ok":{"versao":"0.1.1","pasta_sugerida":"/home/ana/Pictures"}})",
      R"({"cmd":"Sobre","erro":"command `Sobre` not found"})",
      R"({"erro_entrada":"not json"})",
      R"({"erro_entrada":"[1,2]"})",
      R"({"erro_entrada":"{\"args\": {}}"})",
      R"({"erro_entrada":"{\"cmd\": \"sobre\", \"espera\": \"sim\"}"})",
      R"({"cmd":"previa","erro":"invalid argument `inicio` of command `previa`: expected an unsigned integer, found integer -1"})",
      R"({"cmd":"previa","erro":)" + texto("pt-BR", "erro-nada-aberto") + "}",
      R"({"cmd":"cancelar","ok":null})",
      R"({"cmd":"fechar","ok":null})",
      R"({"cmd":"miniatura","ok":null})",
      R"({"cmd":"definir_idioma","ok":"en"})",
      R"({"cmd":"previa","erro":)" + texto("en", "erro-nada-aberto") + "}",
  };
  EXPECT_EQ(e.linhas, esperado);
}

TEST(Driver, StartsInTheLanguageOfItsEnvironment) {
  const std::string previa = R"({"cmd": "previa", "args": {"aba": "x", "inicio": 0, "quantos": 1}})";
  const struct {
    std::map<std::string, std::string> ambiente;
    const char* codigo;
  } casos[] = {
      {{{"QORVEL_PHOTOS_IDIOMA", " fr-CA "}, {"LANG", "de_DE.UTF-8"}}, "fr"},
      {{{"QORVEL_PHOTOS_IDIOMA", "   "}, {"LANG", "de_DE.UTF-8"}}, "de"},
      {{{"LANG", "ja_JP.UTF-8"}}, "ja"},
      {{}, "pt-BR"},
  };
  for (const auto& c : casos) {
    const auto e = rodar_driver({previa}, c.ambiente);
    EXPECT_EQ(e.linhas, std::vector<std::string>{R"({"cmd":"previa","erro":)" + texto(c.codigo, "erro-nada-aberto") + "}"})
        << c.codigo;
  }
}

}  // namespace

namespace {

// A desktop whose only application records the argument it was started with.
struct AreaDeTrabalho {
  teste::PastaTemporaria pasta;
  std::filesystem::path registro = pasta.caminho / "registro.txt";

  AreaDeTrabalho() {
    const auto script = pasta.caminho / "registrar.sh";
    {
      std::ofstream s(script);
      s << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << registro.string() << "'\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    std::filesystem::create_directories(pasta.caminho / "dados/applications");
    std::filesystem::create_directories(pasta.caminho / "config");
    std::filesystem::create_directories(pasta.caminho / "vazio");
    std::ofstream(pasta.caminho / "dados/applications/registrador.desktop")
        << "[Desktop Entry]\nType=Application\nName=Registrador\nExec=" << script.string() << " %u\n"
        << "MimeType=x-scheme-handler/http;x-scheme-handler/https;inode/directory;\n";
    std::ofstream(pasta.caminho / "config/mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/http=registrador.desktop\n"
        << "x-scheme-handler/https=registrador.desktop\ninode/directory=registrador.desktop\n";
  }
  std::map<std::string, std::string> ambiente(bool com_aplicacao) const {
    const auto vazio = (pasta.caminho / "vazio").string();
    return {{"HOME", pasta.caminho.string()},
            {"XDG_DATA_HOME", com_aplicacao ? (pasta.caminho / "dados").string() : vazio},
            {"XDG_CONFIG_HOME", com_aplicacao ? (pasta.caminho / "config").string() : vazio},
            {"XDG_DATA_DIRS", vazio},
            {"XDG_CONFIG_DIRS", vazio},
            {"PATH", "/usr/bin:/bin"}};
  }
  // The started program runs on its own; wait for what it records (bounded, so a lost launch fails the test).
  std::vector<std::string> registrados(std::size_t n) const {
    std::vector<std::string> linhas;
    for (int tentativa = 0; tentativa < 200; ++tentativa) {
      linhas.clear();
      std::ifstream f(registro);
      for (std::string l; std::getline(f, l);) linhas.push_back(l);
      if (linhas.size() >= n) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return linhas;
  }
};

TEST(DriverAbrir, OpensAddressesAndFoldersWithTheDesktopsHandler) {
  AreaDeTrabalho area;
  const auto pasta = area.pasta.caminho / "Biblioteca com espaço";
  std::filesystem::create_directories(pasta);
  const auto e = rodar_driver(
      {
          json{{"cmd", "abrir"}, {"args", {{"caminho", "https://qorvel.example/guia?x=1&y=2"}}}}.dump(),
          json{{"cmd", "abrir"}, {"args", {{"caminho", pasta.string()}}}}.dump(),
          json{{"cmd", "abrir"}, {"args", {{"caminho", "$(touch /tmp/qorvel-nao)"}}}}.dump(),
      },
      area.ambiente(true));
  ASSERT_EQ(e.linhas.size(), 3u);
  EXPECT_EQ(e.linhas[0], R"({"cmd":"abrir","ok":null})");
  EXPECT_EQ(e.linhas[1], R"({"cmd":"abrir","ok":null})");
  EXPECT_EQ(e.linhas[2].rfind(R"({"cmd":"abrir","erro":)", 0), 0u);
  const auto abertos = area.registrados(2);
  ASSERT_EQ(abertos.size(), 2u);
  // The handler gets the address as it was, and the folder as a file address (spaces and accents escaped).
  EXPECT_NE(std::find(abertos.begin(), abertos.end(), "https://qorvel.example/guia?x=1&y=2"), abertos.end());
  const bool pasta_aberta = std::any_of(abertos.begin(), abertos.end(), [&](const std::string& a) {
    return a == pasta.string() || a.find("Biblioteca%20com%20espa%C3%A7o") != std::string::npos;
  });
  EXPECT_TRUE(pasta_aberta) << abertos[0] << " | " << abertos[1];
}

TEST(DriverAbrir, WithoutAHandlerTheSystemsTextComesBack) {
  AreaDeTrabalho area;
  const auto e = rodar_driver({R"({"cmd": "abrir", "args": {"caminho": "https://qorvel.example/"}})"},
                              area.ambiente(false));
  ASSERT_EQ(e.linhas.size(), 1u);
  const auto linha = json::parse(e.linhas[0]);
  EXPECT_TRUE(linha.contains("erro"));
  EXPECT_FALSE(linha["erro"].get<std::string>().empty());
  EXPECT_EQ(linha["erro"].get<std::string>().find("only http and https"), std::string::npos);
}

}  // namespace
