// The nine phrase files as committed: their bytes, their shape and their agreement with each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "catalogo.hpp"
#include "fluent.hpp"
#include "nucleo/idioma.hpp"
#include "nucleo/texto.hpp"

namespace {

using namespace nucleo::fluent;

// Binary mode keeps CRLF as it is on disk. A file that cannot be opened reads as an empty string,
// which the first test refuses.
std::string ler(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

std::filesystem::path arquivo(std::string_view codigo) {
  return std::filesystem::path(QORVEL_RAIZ) / "locales" / std::string(codigo) / "fotos.ftl";
}

// The first message after each group comment, the same in every language.
const std::vector<std::string> INICIO_DOS_GRUPOS = {"erro-cancelado", "fonte-exif",        "pasta-biblioteca",
                                                    "diario-inicio",  "relatorio-arquivo", "cli-sobre"};

// Checks the raw bytes, before any parsing. Line ends are checked from both sides, so neither a
// lone LF nor a lone CR gets through.
TEST(ArquivosFtl, BytesUtf8CrlfSemBomComFimDeLinha) {
  for (const auto codigo : nucleo::CODIGOS_IDIOMA) {
    const std::string t = ler(arquivo(codigo));
    ASSERT_FALSE(t.empty()) << codigo;
    EXPECT_NE(t.substr(0, 3), "\xEF\xBB\xBF") << codigo;
    EXPECT_TRUE(nucleo::utf8_valido(t)) << codigo;
    // Without this stop, t.size() - 2 would wrap on a one-byte file.
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(t.substr(t.size() - 2), "\r\n") << codigo;
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (t[i] == '\n') {
        ASSERT_TRUE(i > 0 && t[i - 1] == '\r') << codigo << " LF sem CR no byte " << i;
      }
      if (t[i] == '\r') {
        ASSERT_TRUE(i + 1 < t.size() && t[i + 1] == '\n') << codigo << " CR sem LF no byte " << i;
      }
    }
    EXPECT_EQ(t.find('\t'), std::string::npos) << codigo;
    // U+2068 and U+2069 are the isolation marks that Fluent puts round arguments when it formats,
    // so the files must not hold them already.
    EXPECT_EQ(t.find("\u2068"), std::string::npos) << codigo;
    EXPECT_EQ(t.find("\u2069"), std::string::npos) << codigo;
    EXPECT_EQ(t.find(" \r\n"), std::string::npos) << codigo << ": espaço no fim de uma linha";
  }
}

// Compares the texts built into the program with the files on disk. A locale file edited without
// renewing the built-in copy fails here, and so does a change in the order of the languages.
TEST(ArquivosFtl, ProgramaCarregaOsMesmosBytes) {
  const auto embutidos = nucleo::catalogo::idiomas_embutidos();
  // The loop uses one index for both lists, so a difference in size has to end the test.
  ASSERT_EQ(embutidos.size(), nucleo::CODIGOS_IDIOMA.size());
  for (std::size_t i = 0; i < embutidos.size(); ++i) {
    EXPECT_EQ(embutidos[i].codigo, nucleo::CODIGOS_IDIOMA[i]);
    EXPECT_EQ(embutidos[i].texto, ler(arquivo(embutidos[i].codigo))) << embutidos[i].codigo;
  }
}

// Walks the lines with a flag that is set at a group comment and cleared at the first message
// after it. The final comparison fixes the number of groups and their order as well as their first
// ids.
TEST(ArquivosFtl, CabecalhoESeisGrupos) {
  for (const auto codigo : nucleo::CODIGOS_IDIOMA) {
    std::istringstream linhas(ler(arquivo(codigo)));
    std::string linha;
    std::getline(linhas, linha);
    EXPECT_EQ(linha.rfind("### ", 0), 0u) << codigo << ": o arquivo abre com um comentário";
    std::vector<std::string> depois_do_grupo;
    bool esperando = false;
    while (std::getline(linhas, linha)) {
      // getline removes only the LF; the CR of each CRLF would make blank lines look like
      // messages.
      if (!linha.empty() && linha.back() == '\r') linha.pop_back();
      // A "###" line does not match, because its third character is not a space.
      if (linha.rfind("## ", 0) == 0) {
        // A second group comment while the flag is still set means the group before it had no
        // message. An empty last group shows up as a missing entry in the final comparison.
        EXPECT_FALSE(esperando) << codigo << ": grupo vazio";
        esperando = true;
      } else if (esperando && !linha.empty() && linha[0] != '#') {
        // Keeps what stands before the first space: "cli-sobre = ..." gives "cli-sobre".
        depois_do_grupo.push_back(linha.substr(0, linha.find(' ')));
        esperando = false;
      }
    }
    EXPECT_EQ(depois_do_grupo, INICIO_DOS_GRUPOS) << codigo;
  }
}

// Takes pt-BR as the model for every language. Messages are matched by position, so a new one must
// be added at the same place in all the files.
TEST(ArquivosFtl, MesmosIdsNaMesmaOrdemComAsMesmasVariaveis) {
  auto base = ler_recurso(ler(arquivo("pt-BR")));
  ASSERT_TRUE(base.ok()) << depurar(base.erro());
  for (const auto codigo : nucleo::CODIGOS_IDIOMA) {
    auto r = ler_recurso(ler(arquivo(codigo)));
    ASSERT_TRUE(r.ok()) << codigo << ": " << depurar(r.erro());
    // Stops here on a different count, since the loop indexes both lists with i.
    ASSERT_EQ(r->mensagens.size(), base->mensagens.size()) << codigo;
    for (std::size_t i = 0; i < r->mensagens.size(); ++i) {
      const auto& m = r->mensagens[i];
      const auto& b = base->mensagens[i];
      ASSERT_EQ(m.id, b.id) << codigo << " posição " << i;
      const auto vm = variaveis(m.valor), vb = variaveis(b.valor);
      // Sets are compared, so a translation may reorder or repeat variables but not drop or add
      // one.
      EXPECT_EQ(std::set<std::string>(vm.begin(), vm.end()), std::set<std::string>(vb.begin(), vb.end()))
          << codigo << " " << m.id;
      EXPECT_FALSE(m.valor.empty()) << codigo << " " << m.id;
    }
  }
}

// Portuguese keys the exact number 1 (CLDR calls 0 "one" in Brazil), the other plural languages the category "one",
// and Japanese and Arabic keep only the default.
TEST(ArquivosFtl, ChavesDePluralPorIdioma) {
  const auto chaves_esperadas = [](std::string_view codigo) -> std::vector<std::string> {
    if (codigo == "pt-BR" || codigo == "pt-PT") return {"1", "*other"};
    if (codigo == "ja" || codigo == "ar") return {"*other"};
    return {"one", "*other"};
  };
  for (const auto codigo : nucleo::CODIGOS_IDIOMA) {
    auto r = ler_recurso(ler(arquivo(codigo)));
    ASSERT_TRUE(r.ok());
    std::vector<std::string> plurais;
    for (const auto& m : r->mensagens) {
      for (const auto& e : m.valor) {
        // Plain text and other elements yield null and are skipped; only plural selections are
        // examined.
        const auto* s = std::get_if<std::shared_ptr<const Selecao>>(&e);
        if (!s) continue;
        plurais.push_back(m.id);
        EXPECT_EQ((*s)->variavel, "n") << codigo << " " << m.id;
        std::vector<std::string> chaves;
        for (std::size_t i = 0; i < (*s)->variantes.size(); ++i) {
          const auto& k = (*s)->variantes[i].chave;
          std::string nome = k.numerica ? escrever_numero(k.numero) : k.nome;
          // The star marks the default variant, as in Fluent's own syntax. A numeric key is
          // written as a number, so the number 1 appears as "1" and the category as "one".
          chaves.push_back(i == (*s)->padrao ? "*" + nome : nome);
        }
        EXPECT_EQ(chaves, chaves_esperadas(codigo)) << codigo << " " << m.id;
      }
    }
    // Collected in file order, one entry per selection. Japanese and Arabic must also keep a
    // selection in these messages, though it has a single variant.
    EXPECT_EQ(plurais, (std::vector<std::string>{"rel-lidos", "rel-iguais", "rel-parecidas", "rel-datas",
                                                 "rel-problemas-n", "rel-nao-copiadas"}))
        << codigo;
  }
}

// Folder and file names come from these phrases: they must be valid names on Windows and on Linux.
TEST(ArquivosFtl, FrasesQueViramNomesDePastaSaoNomesValidos) {
  std::vector<std::string> ids = {"pasta-biblioteca", "pasta-sem-data", "pasta-albuns",
                                  "pasta-parecidas",  "pasta-grupo",    "relatorio-arquivo"};
  for (int m = 1; m <= 12; ++m) ids.push_back("mes-" + std::to_string(m));
  nucleo::ArgumentosDaFrase grupo;
  // The number goes in as text, so its leading zeros are kept. The same arguments are passed for
  // every id.
  grupo.adicionar("n", std::string("001"));
  for (const auto codigo : nucleo::CODIGOS_IDIOMA) {
    std::set<std::string> nomes;
    for (const auto& id : ids) {
      const std::string t = nucleo::traduzir_frase_em(codigo, id, &grupo);
      EXPECT_FALSE(t.empty()) << codigo << " " << id;
      // These are the characters Windows refuses in a name; Linux refuses only the slash among
      // them.
      EXPECT_EQ(t.find_first_of("/\\:*?\"<>|"), std::string::npos) << codigo << " " << id << ": " << t;
      // Trimming must change nothing, so a name neither starts nor ends with white space.
      EXPECT_EQ(nucleo::aparar_espacos(t), t) << codigo << " " << id;
      // Windows drops a final dot, so the folder on disk would not carry the name that was asked
      // for.
      EXPECT_NE(t.back(), '.') << codigo << " " << id;
      // insert reports false for a repeated name. Two phrases with the same wording in one
      // language would send different content to the same folder.
      EXPECT_TRUE(nomes.insert(t).second) << codigo << " " << id << " repete " << t;
    }
  }
}

}  // namespace

namespace {

// The page looks these up itself, without arguments and with isolation marks on: they must be plain texts, or the
// page and the native side would word the same folder differently.
TEST(ArquivosFtl, FrasesQueAPaginaUsaSaoTextoSimples) {
  // A phrase that the page starts to look up by itself needs its id here to be covered by this
  // check.
  const char* ids[] = {"pasta-biblioteca", "pasta-sem-data", "pasta-parecidas",  "pasta-albuns",
                       "fonte-exif",       "fonte-google",   "fonte-nome",       "fonte-arquivo",
                       "fonte-nenhuma",    "erro-cancelado", "relatorio-arquivo"};
  for (const auto codigo : nucleo::CODIGOS_IDIOMA) {
    auto r = ler_recurso(ler(arquivo(codigo)));
    ASSERT_TRUE(r.ok());
    for (const char* id : ids) {
      const auto it =
          std::find_if(r->mensagens.begin(), r->mensagens.end(), [&](const Mensagem& m) { return m.id == id; });
      // Must stop the test, since the lines below dereference the iterator.
      ASSERT_NE(it, r->mensagens.end()) << codigo << " " << id;
      ASSERT_EQ(it->valor.size(), 1u) << codigo << " " << id;
      // Together with the size check, this leaves one literal piece: no variable and no selection,
      // hence nothing to isolate.
      EXPECT_TRUE(std::holds_alternative<Texto>(it->valor[0])) << codigo << " " << id;
    }
  }
}

}  // namespace
