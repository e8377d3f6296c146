// The command driver as a separate process: a script in, one JSON line per happening out.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "apoio.hpp"
#include "imagens_teste.hpp"
#include "nucleo/frases.hpp"
#include "nucleo/json_caminho.hpp"
#include "nucleo/versao.hpp"

namespace {

using nlohmann::json;

// The value goes inside single quotes, where the shell expands nothing. A quote in the value has
// to close the string, add an escaped quote and open it again: it's becomes 'it'\''s'. An empty
// value still gives '', so it stays one word.
std::string aspas_do_shell(const std::string& v) {
  std::string r = "'";
  for (char c : v) {
    if (c == '\'')
      r += "'\\''";
    else
      r += c;
  }
  return r + "'";
}

// A status of -1 means no normal exit was seen. The lines hold standard output without their line
// ends, progress events and replies together, in the order they were printed.
struct Execucao {
  int status = -1;
  std::vector<std::string> linhas;
};

// Runs the driver with only the given environment (plus TZ), the script as its standard input.
Execucao rodar_driver(const std::vector<std::string>& script, const std::map<std::string, std::string>& ambiente) {
  teste::PastaTemporaria pasta;
  {
    // The inner block closes the stream, which flushes the script to disk before the shell opens
    // it as input. Without it the driver could read a cut-off script.
    std::ofstream entrada(pasta.caminho() / "entrada.txt");
    for (const auto& l : script) entrada << l << '\n';
  }
  // env -i drops everything inherited, so the language and desktop settings of whoever runs the
  // tests cannot leak in. TZ is fixed to keep local times the same on every machine.
  std::string comando = "env -i TZ=America/Argentina/Buenos_Aires";
  // Only the value is quoted. The name goes into the command line as it is, so keys must be plain
  // variable names.
  for (const auto& [k, v] : ambiente) comando += " " + k + "=" + aspas_do_shell(v);
  // Standard error is not redirected, so diagnostics show up in the test's own output and never
  // mix with the JSON lines being compared.
  comando += " " + aspas_do_shell(QORVEL_DRIVER) + " < " + aspas_do_shell((pasta.caminho() / "entrada.txt").string()) +
             " > " + aspas_do_shell((pasta.caminho() / "saida.txt").string());
  Execucao e;
  // std::system returns only after the shell has finished, so the output file is complete when it
  // is read below. Its result is a wait status, not an exit code, and has to be unpacked first.
  const int s = std::system(comando.c_str());
  e.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  std::ifstream saida(pasta.caminho() / "saida.txt");
  for (std::string l; std::getline(saida, l);) e.linhas.push_back(l);
  return e;
}

// Dumping through json adds the quotes and escapes, so the translated sentence can be spliced
// straight into an expected output line.
std::string texto(std::string_view codigo, std::string_view id) {
  return json(nucleo::traduzir_frase_em(codigo, id)).dump();
}

// Fifteen lines go in and thirteen come out: the empty line and the lone pausa_ms print nothing.
// With LANG=C the first previa fails in pt-BR; after definir_idioma turns en-US into en, the same
// command fails in English.
TEST(Driver, ComandosImediatosELinhasMalFormadas) {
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
  // These are whole lines, so key order and spacing are checked too. A line that cannot be taken
  // as a command comes back under erro_entrada as the exact text received, with its quotes
  // escaped, and does not end the session.
  const std::vector<std::string> esperado = {
      R"({"cmd":"sobre","ok":{"versao":")" + std::string(nucleo::VERSAO_PROGRAMA) +
          R"(","pasta_sugerida":"/home/ana/Pictures","execucao_anterior":null}})",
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
  // Comparing the whole vectors catches a missing, extra or misplaced line as well as a wrong one.
  EXPECT_EQ(e.linhas, esperado);
}

TEST(Driver, ComecaNoIdiomaDoAmbiente) {
  // With nothing open, previa answers with a translated sentence, which makes it a cheap way to
  // see which language the driver started in.
  const std::string previa = R"({"cmd": "previa", "args": {"aba": "x", "inicio": 0, "quantos": 1}})";
  // The cases fix the order of choice. The program's own variable beats LANG, is trimmed and is
  // reduced to a supported language (" fr-CA " gives fr). One holding only spaces counts as unset,
  // so LANG decides, and with neither the answer is pt-BR.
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
    EXPECT_EQ(e.linhas,
              std::vector<std::string>{R"({"cmd":"previa","erro":)" + texto(c.codigo, "erro-nada-aberto") + "}"})
        << c.codigo;
  }
}

}  // namespace

namespace {

// A desktop whose only application records the argument it was started with.
struct AreaDeTrabalho {
  teste::PastaTemporaria pasta;
  // Members are initialised in the order they are declared, so this one must stay below pasta,
  // whose path it uses.
  std::filesystem::path registro = pasta.caminho() / "registro.txt";

  AreaDeTrabalho() {
    const auto script = pasta.caminho() / "registrar.sh";
    {
      // The block closes the script before anything runs it; Linux refuses to execute a file that
      // is still open for writing.
      std::ofstream s(script);
      // Appending keeps one line per launch, where a plain redirect would leave only the last. The
      // quotes around $1 keep an address with spaces on a single line.
      s << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << registro.string() << "'\n";
    }
    // A newly written file has no execute permission, and the desktop entry starts this script
    // directly.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    std::filesystem::create_directories(pasta.caminho() / "dados/applications");
    std::filesystem::create_directories(pasta.caminho() / "config");
    // This folder stays empty and stands in for the system-wide directories, so applications
    // installed on the test machine are not found.
    std::filesystem::create_directories(pasta.caminho() / "vazio");
    // The temporary stream closes at the end of the statement, so the entry is on disk before the
    // next step. %u is the desktop entry field for a single URL, which reaches the script as $1.
    std::ofstream(pasta.caminho() / "dados/applications/registrador.desktop")
        << "[Desktop Entry]\nType=Application\nName=Registrador\nExec=" << script.string() << " %u\n"
        << "MimeType=x-scheme-handler/http;x-scheme-handler/https;inode/directory;\n";
    std::ofstream(pasta.caminho() / "config/mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/http=registrador.desktop\n"
        << "x-scheme-handler/https=registrador.desktop\ninode/directory=registrador.desktop\n";
  }
  // Without the application all four XDG variables point at the empty folder, so neither an entry
  // nor a default can be found. PATH has to be given because env -i removed it.
  std::map<std::string, std::string> ambiente(bool com_aplicacao) const {
    const auto vazio = (pasta.caminho() / "vazio").string();
    return {{"HOME", pasta.caminho().string()},
            {"XDG_DATA_HOME", com_aplicacao ? (pasta.caminho() / "dados").string() : vazio},
            {"XDG_CONFIG_HOME", com_aplicacao ? (pasta.caminho() / "config").string() : vazio},
            {"XDG_DATA_DIRS", vazio},
            {"XDG_CONFIG_DIRS", vazio},
            {"PATH", "/usr/bin:/bin"}};
  }
  // The started program runs on its own; wait for what it records (bounded, so a lost launch fails the test).
  std::vector<std::string> registrados(std::size_t n) const {
    std::vector<std::string> linhas;
    for (int tentativa = 0; tentativa < 200; ++tentativa) {
      // The file is read again from the start on each try, so lines from the previous try must go
      // first or they would be counted twice.
      linhas.clear();
      // Until the first launch writes to it the file does not exist. The open then fails, no line
      // is read and the loop simply tries again.
      std::ifstream f(registro);
      for (std::string l; std::getline(f, l);) linhas.push_back(l);
      if (linhas.size() >= n) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // After 200 tries 50 ms apart, about ten seconds, this returns whatever was found, possibly
    // fewer than n lines, so callers check the size before indexing.
    return linhas;
  }
};

// Two targets must open, an address containing & and a folder whose name has spaces and an accent.
// The third, written as a shell command substitution, is neither an address nor a full path and
// must be answered with an error.
TEST(DriverAbrir, AbreEnderecosEPastasComOProgramaPadraoDoDesktop) {
  AreaDeTrabalho area;
  const auto pasta = area.pasta.caminho() / "Biblioteca com espaço";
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
  // rfind with position 0 looks only at the start of the string, so this is a prefix test. The
  // wording of the error is left open.
  EXPECT_EQ(e.linhas[2].rfind(R"({"cmd":"abrir","erro":)", 0), 0u);
  // The ok replies do not prove that the script has already written its lines, hence the wait. The
  // two launches may also finish in either order, so the lines below are searched for and not
  // taken by index.
  const auto abertos = area.registrados(2);
  ASSERT_EQ(abertos.size(), 2u);
  // The handler gets the address as it was, and the folder as a file address (spaces and accents escaped).
  EXPECT_NE(std::find(abertos.begin(), abertos.end(), "https://qorvel.example/guia?x=1&y=2"), abertos.end());
  // Both the plain path and the escaped form are accepted. In the escaped one a space is %20 and ç
  // is its two UTF-8 bytes, %C3%A7.
  const bool pasta_aberta = std::any_of(abertos.begin(), abertos.end(), [&](const std::string& a) {
    return a == pasta.string() || a.find("Biblioteca%20com%20espa%C3%A7o") != std::string::npos;
  });
  EXPECT_TRUE(pasta_aberta) << abertos[0] << " | " << abertos[1];
}

TEST(DriverAbrir, SemProgramaPadraoVoltaOTextoDoSistema) {
  AreaDeTrabalho area;
  const auto e =
      rodar_driver({R"({"cmd": "abrir", "args": {"caminho": "https://qorvel.example/"}})"}, area.ambiente(false));
  ASSERT_EQ(e.linhas.size(), 1u);
  const auto linha = json::parse(e.linhas[0]);
  EXPECT_TRUE(linha.contains("erro"));
  EXPECT_FALSE(linha["erro"].get<std::string>().empty());
  // The address is https, so the failure must not be the refusal of other schemes. It has to come
  // from the later step of finding a program.
  EXPECT_EQ(linha["erro"].get<std::string>().find("only http and https"), std::string::npos);
}

}  // namespace
namespace {

// The raw text is kept beside the parsed value because nlohmann::json sorts object keys, so the
// order in which the driver wrote them can only be checked on the text.
struct Linha {
  json j;
  std::string texto;
};

// json::parse throws on a line that is not JSON, so stray output ends the test instead of being
// skipped.
std::vector<Linha> ler_linhas(const Execucao& e) {
  std::vector<Linha> r;
  for (const auto& l : e.linhas) r.push_back({json::parse(l), l});
  return r;
}

// A small collection: two copies of one photo, a photo dated by its name, and a Takeout archive with one photo.
struct Colecao {
  teste::PastaTemporaria pasta;
  std::filesystem::path origem = pasta.caminho() / "origem";
  std::filesystem::path destino = pasta.caminho() / "destino";

  // The tests count on these numbers: four photos, three loose and one in the zip; one of them an
  // identical copy, which leaves three unique; and one album, Natal, named after the folder inside
  // the zip.
  Colecao() {
    const auto a = teste::jpeg_gradiente(640, 480, 1);
    teste::gravar(origem / "viagem/a.jpg", a);
    teste::gravar(origem / "backup/a.jpg", a);
    teste::gravar(origem / "IMG_20210305_140709.jpg", teste::jpeg_gradiente(300, 200, 2));
    std::filesystem::create_directories(destino);
    teste::gravar_zip(origem / "takeout-001.zip",
                      {{"Takeout/Google Fotos/Natal/c.jpg", teste::jpeg_gradiente(100, 150, 3)}});
  }
};

std::string comando(const std::string& nome, json args, bool espera = true) {
  json j = {{"cmd", nome}, {"args", std::move(args)}};
  // The key is written only when false, so the usual scripts rely on the driver's default, which
  // is to finish a command before taking the next line.
  if (!espera) j["espera"] = false;
  return j.dump();
}

// One session covers the whole path. The second analisar has no origins and must fail without
// replacing the open analysis, which the next previa still shows; after fechar the same previa
// must fail.
TEST(DriverColecao, AnalisarPreviaMiniaturaEOrganizar) {
  Colecao c;
  const auto e = rodar_driver(
      {
          comando("analisar", {{"origens", {c.origem.string()}}}),
          comando("previa", {{"aba", "iguais"}, {"inicio", 0}, {"quantos", 24}}),
          comando("previa", {{"aba", "datas"}, {"inicio", 0}, {"quantos", 24}}),
          comando("miniatura", {{"indice", 0}}),
          comando("organizar",
                  {{"destino", c.destino.string()}, {"separarParecidas", true}, {"usarDataDoArquivo", false}}),
          comando("analisar", {{"origens", json::array()}}),
          comando("previa", {{"aba", "iguais"}, {"inicio", 0}, {"quantos", 24}}),
          comando("fechar", json::object()),
          comando("previa", {{"aba", "iguais"}, {"inicio", 0}, {"quantos", 24}}),
      },
      {{"HOME", c.pasta.caminho().string()}, {"QORVEL_PHOTOS_IDIOMA", "en"}});
  EXPECT_EQ(e.status, 0);
  const auto linhas = ler_linhas(e);

  // Events come before the reply of their command, keys in order; replies come in the order of the script.
  std::vector<std::string> respostas;
  std::map<std::string, int> eventos;
  for (const auto& l : linhas) {
    if (l.j.contains("evento")) {
      ++eventos[l.j["evento"]];
      EXPECT_EQ(l.texto.rfind("{\"evento\":\"" + l.j["evento"].get<std::string>() + "\",\"dados\":{\"etapa\":", 0), 0u)
          << l.texto;
      // The number of replies seen so far tells which command an event belongs to: lendo must come
      // before the first reply, and anything else after four, while organizar runs. A lendo event
      // from the empty analisar would arrive after five and fail here.
      EXPECT_EQ(respostas.size(), l.j["evento"] == "lendo" ? 0u : 4u) << l.texto;
    } else {
      respostas.push_back(l.j["cmd"]);
    }
  }
  EXPECT_EQ(respostas, (std::vector<std::string>{"analisar", "previa", "previa", "miniatura", "organizar", "analisar",
                                                 "previa", "fechar", "previa"}));
  EXPECT_GE(eventos["lendo"], 2);
  EXPECT_GE(eventos["organizando"], 1);

  // With the events left out, r[i] is the reply to line i of the script, which the indices below
  // rely on.
  std::vector<Linha> r;
  for (const auto& l : linhas) {
    if (l.j.contains("cmd")) r.push_back(l);
  }
  ASSERT_EQ(r.size(), 9u);
  const auto& analise = r[0].j;
  ASSERT_TRUE(analise.contains("ok")) << r[0].texto;
  EXPECT_EQ(r[0].texto.rfind("{\"cmd\":\"analisar\",\"ok\":{\"resumo\":{\"arquivos\":4,", 0), 0u) << r[0].texto;
  EXPECT_EQ(analise["ok"]["resumo"]["copias_iguais"], 1);
  EXPECT_EQ(analise["ok"]["resumo"]["zips"], 1);
  EXPECT_EQ(analise["ok"]["unicas"], 3);
  EXPECT_EQ(analise["ok"]["albuns"], json::array({"Natal"}));

  ASSERT_TRUE(r[1].j.contains("ok")) << r[1].texto;
  EXPECT_EQ(r[1].j["ok"]["total"], 1);
  EXPECT_EQ(r[1].j["ok"]["grupos"][0]["fica"]["nome"], "a.jpg");
  // The two equal files form one group: one is kept under fica and the other is listed in outras.
  EXPECT_EQ(r[1].j["ok"]["grupos"][0]["outras"].size(), 1u);

  // The group is looked up by file name because its place in the list is not part of what is
  // checked; the flag makes the test fail if it never appears.
  bool com_data_do_nome = false;
  for (const auto& g : r[2].j["ok"]["grupos"]) {
    if (g["fica"]["nome"] == "IMG_20210305_140709.jpg") {
      com_data_do_nome = true;
      // The expected time is read off the name: 20210305_140709 becomes 2021-03-05T14:07:09, and
      // fonte_data records that the name was the source.
      EXPECT_EQ(g["fica"]["data"], "2021-03-05T14:07:09");
      EXPECT_EQ(g["fica"]["fonte_data"], "nome");
      EXPECT_EQ(g["fica"]["largura"], 300);
    }
  }
  EXPECT_TRUE(com_data_do_nome) << r[2].texto;

  EXPECT_EQ(r[3].j["ok"].get<std::string>().rfind("data:image/jpeg;base64,", 0), 0u) << r[3].texto;

  ASSERT_TRUE(r[4].j.contains("ok")) << r[4].texto;
  const auto& org = r[4].j["ok"];
  EXPECT_EQ(r[4].texto.rfind("{\"cmd\":\"organizar\",\"ok\":{\"pasta\":", 0), 0u);
  // Three copied plus one identical copy left behind account for all four photos.
  EXPECT_EQ(org["copiadas"], 3);
  EXPECT_EQ(org["iguais_deixadas"], 1);
  EXPECT_TRUE(std::filesystem::is_directory(org["pasta"].get<std::string>()));
  EXPECT_TRUE(std::filesystem::exists(org["relatorio"].get<std::string>()));
  // The library is a new folder directly inside the chosen destination, not the destination
  // itself.
  EXPECT_EQ(std::filesystem::path(org["pasta"].get<std::string>()).parent_path(), c.destino);

  // A failed analisar answers with an object holding a code and a message, while previa below
  // gives its error as a plain string.
  EXPECT_EQ(r[5].j["erro"]["codigo"], "vazio") << r[5].texto;
  EXPECT_EQ(r[5].j["erro"]["mensagem"], nucleo::traduzir_frase_em("en", "erro-nada"));
  EXPECT_TRUE(r[6].j.contains("ok"));  // the failed analysis left the open one in place
  EXPECT_EQ(r[8].j["erro"], nucleo::traduzir_frase_em("en", "erro-nada-aberto"));
}

TEST(DriverColecao, PastaEDestinoLatin1IdaEVolta) {
  // Folder names with a Latin-1 byte, as old cameras and systems write them; sobre's suggestion from HOME too.
  teste::PastaTemporaria pasta;
  // A lone \xe9 byte is é in Latin-1 but is not valid UTF-8, so this name cannot travel as
  // ordinary JSON text.
  const auto origem = pasta.caminho() / "caf\xe9";
  const auto destino = pasta.caminho() / "d\xe9stino";
  teste::gravar(origem / "IMG_20210305_140709.jpg", teste::jpeg_gradiente(64, 48, 1));
  std::filesystem::create_directories(destino);
  // The helper returns a complete JSON literal with its quotes, so the script lines are joined by
  // hand. comando() would not do here, because json::dump throws on invalid UTF-8.
  const auto literal = [](const std::filesystem::path& p) { return nucleo::literal_json_de_caminho(p.native()); };
  const auto e = rodar_driver(
      {
          R"({"cmd": "sobre"})",
          R"({"cmd": "analisar", "args": {"origens": [)" + literal(origem) + "]}}",
          R"({"cmd": "organizar", "args": {"destino": )" + literal(destino) +
              R"(, "separarParecidas": false, "usarDataDoArquivo": false}})",
          R"({"cmd": "definir_idioma", "args": {"codigo": "en\udce9"}})",
      },
      {{"HOME", (pasta.caminho() / "jos\xe9").native()}, {"QORVEL_PHOTOS_IDIOMA", "en"}});
  EXPECT_EQ(e.status, 0);
  std::vector<json> r;
  for (const auto& l : e.linhas) {
    // The replies carry the same odd bytes, so they are read with the matching path-aware reader,
    // which reports bad input as a discarded value instead of throwing.
    const auto j = nucleo::ler_json_com_caminhos(l);
    ASSERT_FALSE(j.is_discarded()) << l;
    if (j.contains("cmd")) r.push_back(j);
  }
  ASSERT_EQ(r.size(), 4u);
  // The byte from HOME must come back unchanged in the suggested folder, so bytes are compared and
  // not displayed text.
  EXPECT_EQ(nucleo::bytes_do_caminho(r[0]["ok"]["pasta_sugerida"]),
            (pasta.caminho() / "jos\xe9" / "Pictures").native());
  ASSERT_TRUE(r[1].contains("ok")) << r[1].dump();
  EXPECT_EQ(r[1]["ok"]["unicas"], 1);
  ASSERT_TRUE(r[2].contains("ok"));
  const auto biblioteca = nucleo::bytes_do_caminho(r[2]["ok"]["pasta"]);
  ASSERT_TRUE(biblioteca);
  EXPECT_EQ(std::filesystem::path(*biblioteca).parent_path(), destino);
  EXPECT_TRUE(std::filesystem::is_directory(*biblioteca));
  EXPECT_EQ(r[2]["ok"]["copiadas"], 1);
  EXPECT_NE(e.linhas.back().find("expected a string"), std::string::npos) << e.linhas.back();
}

TEST(DriverColecao, CancelarAlcancaAnaliseEOrganizacaoEmCurso) {
  teste::PastaTemporaria pasta;
  const auto origem = pasta.caminho() / "origem";
  const auto destino = pasta.caminho() / "destino";
  std::filesystem::create_directories(destino);
  // Enough photos that the run is still going when the next line of the script is read.
  constexpr int FOTOS = 400;
  for (int i = 0; i < FOTOS; ++i) {
    teste::gravar(origem / ("f" + std::to_string(i) + ".jpg"), teste::jpeg_gradiente(18, 16, i));
  }
  const std::map<std::string, std::string> ambiente = {{"HOME", pasta.caminho().string()},
                                                       {"QORVEL_PHOTOS_IDIOMA", "en"}};
  const auto respostas = [](const Execucao& e) {
    std::vector<Linha> r;
    for (const auto& l : ler_linhas(e)) {
      if (l.j.contains("cmd")) r.push_back(l);
    }
    return r;
  };

  // Because analisar is sent without waiting, the driver reads cancelar while the photos are still
  // being analysed.
  auto r = respostas(rodar_driver(
      {
          comando("analisar", {{"origens", {origem.string()}}}, false),
          comando("cancelar", json::object()),
          comando("previa", {{"aba", "sem_data"}, {"inicio", 0}, {"quantos", 1}}),
      },
      ambiente));
  ASSERT_EQ(r.size(), 3u);
  // The stopped analysis answers from its own thread, so its reply may come before or after the two immediate
  // ones: find each reply by name.
  const auto resposta_de = [&r](std::string_view cmd) {
    const auto it = std::find_if(r.begin(), r.end(), [cmd](const Linha& l) { return l.j["cmd"] == cmd; });
    return it == r.end() ? Linha{} : *it;
  };
  EXPECT_EQ(resposta_de("cancelar").texto, R"({"cmd":"cancelar","ok":null})");
  // Nothing was ever stored: the only analysis of this script was stopped.
  const Linha previa = resposta_de("previa");
  EXPECT_EQ(previa.j["erro"], nucleo::traduzir_frase_em("en", "erro-nada-aberto")) << previa.texto;
  EXPECT_EQ(resposta_de("analisar").texto, "{\"cmd\":\"analisar\",\"erro\":{\"codigo\":\"cancelado\",\"mensagem\":" +
                                               json(nucleo::traduzir_frase_em("en", "erro-cancelado")).dump() + "}}");

  const json organizar = {{"destino", destino.string()}, {"separarParecidas", false}, {"usarDataDoArquivo", false}};
  // The second script needs a finished analysis, so its analisar waits, while organizar does not
  // and can be reached by the cancelar after it.
  r = respostas(rodar_driver(
      {
          comando("cancelar", json::object()),  // an earlier cancel does not stop the next run
          comando("analisar", {{"origens", {origem.string()}}}),
          comando("organizar", organizar, false),
          comando("cancelar", json::object()),
      },
      ambiente));
  ASSERT_EQ(r.size(), 4u);
  ASSERT_TRUE(r[1].j.contains("ok")) << r[1].texto;
  EXPECT_EQ(r[1].j["ok"]["resumo"]["arquivos"], FOTOS);
  const auto unicas = r[1].j["ok"]["unicas"].get<std::uint64_t>();
  // As above, the stopped organisation and the cancel that stopped it may answer in either order.
  const bool cancel_primeiro = r[2].j["cmd"] == "cancelar";
  const Linha& cancelar = r[cancel_primeiro ? 2 : 3];
  const Linha& organizou = r[cancel_primeiro ? 3 : 2];
  EXPECT_EQ(cancelar.texto, R"({"cmd":"cancelar","ok":null})");
  ASSERT_EQ(organizou.j["cmd"], "organizar");
  ASSERT_TRUE(organizou.j.contains("ok")) << organizou.texto;  // a stopped organisation is no failure
  // Copying fewer photos than there were unique ones shows that the stop took effect before the
  // run had finished.
  EXPECT_LT(organizou.j["ok"]["copiadas"].get<std::uint64_t>(), unicas);
}

// The page stops a run and at once starts another: the stop belongs to the first run, which reports it, and the
// second starts after it and goes to its end. Over and over in one process, with nothing between the lines.
TEST(DriverColecao, CancelarSeguidoDeOrganizarParaAPrimeira) {
  teste::PastaTemporaria pasta;
  const auto origem = pasta.caminho() / "origem";
  const auto destino = pasta.caminho() / "destino";
  std::filesystem::create_directories(destino);
  // Enough photos that a run is still going when the next line of the script is read.
  constexpr int FOTOS = 300;
  for (int i = 0; i < FOTOS; ++i) {
    teste::gravar(origem / ("f" + std::to_string(i) + ".jpg"), teste::jpeg_gradiente(18, 16, i));
  }
  const json organizar = {{"destino", destino.string()}, {"separarParecidas", false}, {"usarDataDoArquivo", false}};
  constexpr int VEZES = 10;
  // One analysis serves all the runs. Each round then adds an organizar, its cancelar and a second
  // organizar, so ten rounds must give twenty organizar replies.
  std::vector<std::string> script = {comando("analisar", {{"origens", {origem.string()}}})};
  for (int i = 0; i < VEZES; ++i) {
    script.push_back(comando("organizar", organizar, false));
    script.push_back(comando("cancelar", json::object()));
    script.push_back(comando("organizar", organizar, false));
  }
  const auto e = rodar_driver(script, {{"HOME", pasta.caminho().string()}, {"QORVEL_PHOTOS_IDIOMA", "en"}});
  EXPECT_EQ(e.status, 0);
  // Replies to cancelar can fall anywhere between the others, so only those of organizar are kept,
  // and their order gives the run number.
  std::vector<json> organizou;
  for (const auto& l : ler_linhas(e)) {
    if (l.j.contains("cmd") && l.j["cmd"] == "organizar") organizou.push_back(l.j);
  }
  ASSERT_EQ(organizou.size(), 2u * VEZES);
  std::set<std::string> pastas;
  for (std::size_t i = 0; i < organizou.size(); ++i) {
    ASSERT_TRUE(organizou[i].contains("ok")) << organizou[i].dump();
    const auto& r = organizou[i]["ok"];
    const bool primeira = i % 2 == 0;  // the runs answer in the order they were started
    EXPECT_EQ(r["interrompida"], primeira) << i << ": " << r.dump();
    // A stopped run still accounts for every photo: those it did not reach are counted in
    // nao_copiadas, so the two always add up to 300.
    EXPECT_EQ(r["copiadas"].get<int>() + r["nao_copiadas"].get<int>(), FOTOS) << i;
    if (!primeira) {
      EXPECT_EQ(r["copiadas"], FOTOS) << i;
    }
    // The set drops repeated paths, so two runs sharing a folder would leave it smaller than the
    // number of runs.
    pastas.insert(r["pasta"].get<std::string>());
  }
  EXPECT_EQ(pastas.size(), 2u * VEZES);  // every run its own library
}

}  // namespace

namespace {

// One session in the user's language: arguments that name no folder, or not a full one, are refused in that
// language, and the session goes on: the analysis still serves, and a new analisar and organizar run to the end.
TEST(DriverColecao, ArgumentoRuimNaoEstragaASessao) {
  for (const char* idioma : {"pt-BR", "ja"}) {
    // Each language gets a fresh collection, so the destination is empty at the start and the
    // count at the end of the loop holds for both.
    Colecao c;
    const json opcoes = {{"separarParecidas", false}, {"usarDataDoArquivo", false}};
    auto organizar_em = [&](const std::string& destino) {
      json args = opcoes;
      args["destino"] = destino;
      return comando("organizar", args);
    };
    // Replies 1 to 3 are the refusals: an empty destination, a relative one and an empty origin.
    // Reply 4 shows the first analysis still open, and replies 5 and 6 are a full new run.
    const auto e = rodar_driver(
        {
            comando("analisar", {{"origens", {c.origem.string()}}}),
            organizar_em(""),
            organizar_em("relativo"),
            comando("analisar", {{"origens", {""}}}),
            comando("previa", {{"aba", "iguais"}, {"inicio", 0}, {"quantos", 24}}),
            comando("analisar", {{"origens", {c.origem.string()}}}),
            organizar_em(c.destino.string()),
        },
        {{"HOME", c.pasta.caminho().string()}, {"QORVEL_PHOTOS_IDIOMA", idioma}});
    EXPECT_EQ(e.status, 0);
    std::vector<Linha> r;
    for (const auto& l : ler_linhas(e)) {
      if (l.j.contains("cmd")) r.push_back(l);
    }
    ASSERT_EQ(r.size(), 7u) << idioma;
    ASSERT_TRUE(r[0].j.contains("ok")) << r[0].texto;

    // The messages are nested: the reason is translated first and then put into the destination
    // sentence as its erro argument, so both parts must be in the session's language.
    const auto destino_com = [&](const std::string& motivo) {
      nucleo::ArgumentosDaFrase args;
      args.adicionar("erro", motivo);
      return nucleo::traduzir_frase_em(idioma, "erro-destino", &args);
    };
    const auto vazio = nucleo::traduzir_frase_em(idioma, "erro-caminho-vazio");
    nucleo::ArgumentosDaFrase relativo;
    relativo.adicionar("caminho", std::string("relativo"));
    EXPECT_EQ(r[1].j["erro"], destino_com(vazio)) << r[1].texto;
    EXPECT_EQ(r[2].j["erro"], destino_com(nucleo::traduzir_frase_em(idioma, "erro-caminho-relativo", &relativo)))
        << r[2].texto;
    nucleo::ArgumentosDaFrase origem;
    origem.adicionar("erro", vazio);
    EXPECT_EQ(r[3].j["erro"],
              (json{{"codigo", "outro"}, {"mensagem", nucleo::traduzir_frase_em(idioma, "erro-origem", &origem)}}))
        << r[3].texto;
    ASSERT_TRUE(r[4].j.contains("ok")) << r[4].texto;
    // The collection's single group of equal photos is still there, so the refused analisar did
    // not discard the earlier result.
    EXPECT_EQ(r[4].j["ok"]["total"], 1);
    ASSERT_TRUE(r[5].j.contains("ok")) << r[5].texto;
    ASSERT_TRUE(r[6].j.contains("ok")) << r[6].texto;
    EXPECT_EQ(r[6].j["ok"]["copiadas"], 3);
    EXPECT_TRUE(std::filesystem::exists(r[6].j["ok"]["relatorio"].get<std::string>()));
    // Nothing was written for the refused destinations, neither here nor where the driver ran.
    EXPECT_FALSE(std::filesystem::exists("relativo"));
    std::size_t na_pasta = 0;
    for ([[maybe_unused]] const auto& x : std::filesystem::directory_iterator(c.destino)) ++na_pasta;
    // The one entry is the library of the last organizar; a refused attempt that had created a
    // folder would raise the count.
    EXPECT_EQ(na_pasta, 1u);
  }
}

}  // namespace
