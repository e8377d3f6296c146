// The dispatcher: which names are commands, how arguments are decoded and refused, and the small immediate commands.
#include <filesystem>

#include "apoio.hpp"
#include "internos.hpp"
#include "nucleo/frases.hpp"
#include "nucleo/idioma.hpp"
#include "nucleo/versao.hpp"

namespace {

using nlohmann::json;
using qorvel_photos_app::despachar_comando;
using qorvel_photos_app::Estado;

// Fixture for commands run inline against a fresh state, with an empty environment and an opener
// that succeeds unless a test replaces them.
struct Despacho : ::testing::Test {
  teste::Registro registro;
  qorvel_photos_app::Servicos servicos = teste::servicos_em_linha(registro);
  Estado estado;
  // The language is global to the process. Resetting it here covers tests that stop early at a
  // failure, and keeps the language set by one test out of the next.
  void TearDown() override { nucleo::definir_idioma_atual("pt-BR"); }

  qorvel_photos_app::Resposta chamar(std::string cmd, json args = json::object()) {
    return teste::chamar(estado, servicos, std::move(cmd), std::move(args));
  }
};

// Names must match exactly: a change of case, a space at either end, a missing or extra letter, or
// a hyphen for an underscore is enough to miss. The dispatcher then returns false and leaves the
// callback unused, so the caller has to send the rejection.
TEST_F(Despacho, NomesQueNaoSaoComandosNaoSaoReconhecidosNemRespondidos) {
  const char* nomes[] = {"Sobre",
                         "fechaR",
                         "SOBRE",
                         "sobr",
                         "sobre ",
                         " sobre",
                         "",
                         "previas",
                         "definir-idioma",
                         "Definir_idioma",
                         "analisar_e_organizar_tudo",
                         "miniaturas"};
  for (const char* nome : nomes) {
    bool respondeu = false;
    // Calls the dispatcher directly because `teste::chamar` treats an unrecognised name as a test
    // failure.
    EXPECT_FALSE(despachar_comando(estado, servicos, {nome, json::object(), [&](auto) { respondeu = true; }})) << nome;
    EXPECT_FALSE(respondeu) << nome;
  }
  const auto r = qorvel_photos_app::rejeicao_nao_encontrado("fechaR");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.json, "\"command `fechaR` not found\"");
  // The rejection repeats the name, so a name of five million bytes has to be cut. The reply stays
  // under 1000 bytes and marks the cut with an ellipsis.
  const auto longo = qorvel_photos_app::rejeicao_nao_encontrado(std::string(5'000'000, 'y'));
  EXPECT_LT(longo.json.size(), 1000u);
  EXPECT_TRUE(longo.json.ends_with("yyy\u2026` not found\"")) << longo.json.substr(longo.json.size() - 40);
}

TEST_F(Despacho, ErrosDeArgumentoNomeiamComandoEChave) {
  // Keys are case-sensitive, so `Aba` leaves `aba` missing, and an array of arguments has no keys
  // at all. When several arguments are wrong, the one reported is the first in the command's own
  // order: `aba` before `inicio`, `destino` before `separarParecidas`. The value
  // 1.8446744073709552e19 is 2^64, one more than a 64-bit unsigned integer can hold.
  const struct {
    const char* cmd;
    json args;
    const char* chave;
    const char* mensagem;  // part of the decoder's message; "" for a missing key
  } casos[] = {
      {"previa", {{"aba", "iguais"}, {"inicio", "0"}, {"quantos", 10}}, "inicio", "found string \"0\""},
      {"previa", {{"aba", "iguais"}, {"inicio", -1}, {"quantos", 10}}, "inicio", "found integer -1"},
      {"previa", {{"aba", "iguais"}, {"inicio", 1.5}, {"quantos", 10}}, "inicio", "found number 1.5"},
      {"previa", {{"aba", "iguais"}, {"inicio", 0}, {"quantos", -0.5}}, "quantos", "found number -0.5"},
      {"previa", {{"aba", "iguais"}, {"inicio", 1.8446744073709552e19}, {"quantos", 1}}, "inicio", "unsigned"},
      {"previa", {{"aba", "iguais"}, {"inicio", nullptr}, {"quantos", 1}}, "inicio", "found null"},
      {"previa", {{"aba", "iguais"}, {"inicio", 0}}, "quantos", ""},
      {"previa", {{"inicio", 0}, {"quantos", 1}}, "aba", ""},
      {"previa", {{"Aba", "iguais"}, {"inicio", 0}, {"quantos", 1}}, "aba", ""},
      {"previa", {{"aba", 7}, {"inicio", -1}}, "aba", "expected a string, found integer 7"},  // first key first
      {"previa", json::array({"iguais", 0, 1}), "aba", ""},
      {"miniatura", {{"indice", "3"}}, "indice", "expected an unsigned integer"},
      {"miniatura", {{"indice", true}}, "indice", "found boolean true"},
      {"miniatura", json::object(), "indice", ""},
      {"abrir", {{"caminho", 5}}, "caminho", "expected a string"},
      {"abrir", json::object(), "caminho", ""},
      {"definir_idioma", {{"codigo", nullptr}}, "codigo", "found null"},
      {"definir_idioma", {{"idioma", "en"}}, "codigo", ""},
      {"analisar", {{"origens", "/fotos"}}, "origens", "expected an array of strings"},
      {"analisar", {{"origens", {"/a", 3}}}, "origens", "at position 1"},
      {"analisar", json::object(), "origens", ""},
      {"organizar",
       {{"destino", "/x"}, {"separarParecidas", "sim"}, {"usarDataDoArquivo", false}},
       "separarParecidas",
       "expected a boolean"},
      {"organizar",
       {{"destino", "/x"}, {"separarparecidas", true}, {"usarDataDoArquivo", false}},
       "separarParecidas",
       ""},
      {"organizar", {{"destino", "/x"}, {"separarParecidas", true}}, "usarDataDoArquivo", ""},
      {"organizar", {{"destino", json::array()}, {"separarParecidas", 1}}, "destino", "found an array"},
  };
  for (const auto& c : casos) {
    const auto r = chamar(c.cmd, c.args);
    SCOPED_TRACE(std::string(c.cmd) + " " + c.args.dump());
    EXPECT_FALSE(r.ok);
    const auto texto = teste::ler(r.json).get<std::string>();
    // Searching with the backquotes included makes the name match as a whole, not as part of a
    // longer word.
    EXPECT_NE(texto.find(std::string("`") + c.cmd + "`"), std::string::npos) << texto;
    EXPECT_NE(texto.find(std::string("`") + c.chave + "`"), std::string::npos) << texto;
    // An empty `mensagem` marks a missing key, whose reply has its own wording and no "found"
    // part.
    if (*c.mensagem)
      EXPECT_NE(texto.find(c.mensagem), std::string::npos) << texto;
    else
      EXPECT_NE(texto.find("missing"), std::string::npos) << texto;
  }
  // Two complete messages, one for a wrong type and one for a missing key, fix the wording that
  // the table checks only in pieces.
  EXPECT_EQ(chamar("previa", {{"aba", "iguais"}, {"inicio", -1}, {"quantos", 10}}).json,
            "\"invalid argument `inicio` of command `previa`: expected an unsigned integer, found integer -1\"");
  EXPECT_EQ(chamar("miniatura", json::object()).json,
            "\"invalid argument `indice` of command `miniatura`: the argument is missing\"");
}

// JSON text such as 1e1 or 2.0 is parsed as a floating-point number. Whole values are taken, here
// as 10 and 2, while 1.5 is refused in the table above.
TEST_F(Despacho, InteirosEscritosComoReaisSaoAceitos) {
  // `previa` needs an open analysis; an empty one is enough, since only the decoding matters.
  estado.analise->travar().analise().emplace();
  const auto r = chamar("previa", {{"aba", "iguais"}, {"inicio", 1e1}, {"quantos", 2.0}});
  EXPECT_TRUE(r.ok) << r.json;
}

TEST_F(Despacho, ArgumentosRecusadosNaoRodamOCorpo) {
  // analisar registers no run: a cancelar after it still reaches the run that was going.
  const auto correndo = estado.execucoes->comecar("organizar", {});
  EXPECT_FALSE(chamar("analisar", {{"origens", 3}}).ok);
  EXPECT_EQ(chamar("cancelar").json, "null");
  // The flag is read from the run started by hand, which shows that the cancel went to that run.
  EXPECT_TRUE(correndo->parada().load());
  // No analysis is open in this test, yet the complaint is about the argument: decoding comes
  // before the command looks at the slot.
  EXPECT_NE(chamar("previa", {{"aba", "iguais"}, {"inicio", "0"}, {"quantos", 1}}).json.find("invalid argument"),
            std::string::npos);
  // definir_idioma leaves the language.
  nucleo::definir_idioma_atual("ja");
  EXPECT_FALSE(chamar("definir_idioma", {{"codigo", 1}}).ok);
  EXPECT_EQ(nucleo::idioma_atual(), "ja");
}

// An empty code gives pt-BR and an unknown one gives en. Spaces around the code, letter case and
// underscores are normalised, and an unlisted region falls back to its language: `FR-ca` to fr,
// `ar-EG` to ar. Portuguese has two variants, and `pt-AO` goes to pt-PT.
TEST_F(Despacho, DefinirIdiomaRespondeOCodigoDefinido) {
  const struct {
    const char* pedido;
    const char* codigo;
  } casos[] = {{"", "pt-BR"},   {"en-US", "en"}, {"xx", "en"},    {"  pt-PT  ", "pt-PT"}, {"pt_br", "pt-BR"},
               {"FR-ca", "fr"}, {"ja", "ja"},    {"ar-EG", "ar"}, {"pt-AO", "pt-PT"},     {"de", "de"}};
  for (const auto& c : casos) {
    // Starts from a language that none of the cases expects, so a command that changed nothing
    // would fail.
    nucleo::definir_idioma_atual("it");
    const auto r = chamar("definir_idioma", {{"codigo", c.pedido}});
    EXPECT_TRUE(r.ok);
    // The reply carries the code actually in force, not the one requested, so the page can learn
    // about a fallback.
    EXPECT_EQ(r.json, std::string("\"") + c.codigo + "\"") << c.pedido;
    EXPECT_EQ(nucleo::idioma_atual(), c.codigo) << c.pedido;
  }
}

// `USERPROFILE` is looked at before `HOME`, and counts even when set to an empty string, which
// leaves just `Pictures`. A final slash is not doubled, and with neither variable the answer is
// the current folder.
TEST_F(Despacho, SobreSugereAPastaDeImagens) {
  const struct {
    std::map<std::string, std::string> vars;
    // Written as it appears inside the JSON text, which is why byte 0xE9 is spelled as an escape
    // with a doubled backslash.
    const char* pasta;
  } casos[] = {
      {{{"HOME", "/home/ana"}}, "/home/ana/Pictures"},
      {{{"HOME", "/home/ana/"}}, "/home/ana/Pictures"},
      {{{"USERPROFILE", "/perfil/ana"}, {"HOME", "/home/ana"}}, "/perfil/ana/Pictures"},
      {{{"USERPROFILE", ""}, {"HOME", "/home/ana"}}, "Pictures"},
      {{{"HOME", "/home/jos\xe9"}}, "/home/jos\\udce9/Pictures"},  // a Latin-1 name comes back whole
      {{}, "."},
  };
  for (const auto& c : casos) {
    servicos.variavel = teste::ambiente(c.vars);
    const auto r = chamar("sobre", json::object());
    EXPECT_TRUE(r.ok);
    // Comparing the full text also fixes the key order and shows that `execucao_anterior` is null
    // when there is no earlier run to report.
    EXPECT_EQ(r.json, "{\"versao\":\"" + std::string(nucleo::VERSAO_PROGRAMA) + "\",\"pasta_sugerida\":\"" + c.pasta +
                          "\",\"execucao_anterior\":null}");
  }
}

// An array would fail in commands that look up a key; `sobre` reads none, so it has nothing to
// refuse.
TEST_F(Despacho, SobreIgnoraArgumentos) { EXPECT_TRUE(chamar("sobre", json::array({1, 2})).ok); }

TEST_F(Despacho, CancelarParaARodadaEmCursoSemEsperar) {
  const auto rodada = estado.execucoes->comecar("organizar", {});
  auto guarda = estado.analise->travar();  // an organisation holding the slot does not hold up cancelar
  const auto r = chamar("cancelar");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.json, "null");
  // The flag is already set when `cancelar` returns, although the run itself has not ended.
  EXPECT_TRUE(rodada->parada().load());
}

TEST_F(Despacho, FecharEsvaziaOSlotENuncaFalha) {
  EXPECT_EQ(chamar("fechar").json, "null");  // nothing open
  estado.analise->travar().analise().emplace();
  const auto r = chamar("fechar");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.json, "null");
  // The slot must hold no analysis at all, which is different from holding an empty one like the
  // one put there above.
  EXPECT_FALSE(estado.analise->travar().analise().has_value());
}

TEST_F(Despacho, AbrirSoAceitaEnderecosWebECaminhosAbsolutosQueExistem) {
  std::vector<std::string> abertos;
  servicos.abrir = [&](const std::string& alvo) -> nucleo::Resultado<nucleo::Nada, std::string> {
    abertos.push_back(alvo);
    return nucleo::Nada{};
  };
  // The standard call throws unless the folder exists, so this is an absolute path that passes the
  // existence check.
  const auto pasta = std::filesystem::temp_directory_path().string();
  // Strings that contain a NUL need an explicit length, or they would end at it. The address has
  // 23 characters, so 25 takes in the NUL and the x; 5 covers the NUL and "/nao". The scheme is
  // matched without regard to case but as a whole, so `HTTP` passes and `httpx` does not.
  const struct {
    std::string caminho;
    bool aceito;
  } casos[] = {
      {"https://qorvel.example/guia/takeout", true},
      {"HTTP://qorvel.example/", true},
      {pasta, true},
      {"/nao/existe/de/jeito/nenhum", false},
      {"relativo/pasta", false},
      {"file:///etc/passwd", false},
      {"--help", false},
      {"javascript:alert(1)", false},
      {"ftp://qorvel.example/", false},
      {"httpx://qorvel.example/", false},
      {std::string("https://qorvel.example/\0x", 25), false},
      {pasta + std::string("\0/nao", 5), false},
      {"", false},
  };
  for (const auto& c : casos) {
    // Cleared for each case, so the comparison below proves exactly one call and not merely that
    // the target was opened at some point.
    abertos.clear();
    const auto r = chamar("abrir", {{"caminho", c.caminho}});
    EXPECT_EQ(r.ok, c.aceito) << c.caminho << " " << r.json;
    if (c.aceito) {
      EXPECT_EQ(r.json, "null");
      // The target is handed on unchanged; even the capital letters of `HTTP` are kept.
      EXPECT_EQ(abertos, std::vector<std::string>{c.caminho});
    } else {
      // A refusal has to happen before the opener is called, since opening cannot be undone
      // afterwards.
      EXPECT_TRUE(abertos.empty()) << c.caminho;
      EXPECT_NE(teste::ler(r.json).get<std::string>().find("only http and https"), std::string::npos);
    }
  }
}

// The opener's error text becomes the reply as a plain JSON string, with no code and no
// translation around it.
TEST_F(Despacho, AbrirRepassaOErroDoSistema) {
  servicos.abrir = [](const std::string&) -> nucleo::Resultado<nucleo::Nada, std::string> {
    return nucleo::Falha{std::string("No application is registered as handling this file")};
  };
  const auto r = chamar("abrir", {{"caminho", "https://qorvel.example/"}});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.json, "\"No application is registered as handling this file\"");
}

}  // namespace
