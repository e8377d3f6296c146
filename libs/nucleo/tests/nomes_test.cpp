#include "nucleo/nomes.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <optional>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define QORVEL_COM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QORVEL_COM_ASAN 1
#endif
#endif
#ifdef QORVEL_COM_ASAN
#include <sanitizer/lsan_interface.h>
#endif

#include "nucleo/idioma.hpp"
#include "nucleo/texto.hpp"
#include "pasta_temporaria.hpp"

namespace {

namespace fs = std::filesystem;

TEST(CaminhoLivre, PrimeiroNomeQueNaoExiste) {
  nucleo_teste::PastaTemporaria pasta;
  const auto& p = pasta.caminho();
  EXPECT_EQ(nucleo::caminho_livre(p, "foto", "jpg"), p / "foto.jpg");
  pasta.escrever("foto (2).jpg", "x");
  EXPECT_EQ(nucleo::caminho_livre(p, "foto", "jpg"), p / "foto.jpg");  // a gap at the first name is used
  pasta.escrever("foto.jpg", "x");
  EXPECT_EQ(nucleo::caminho_livre(p, "foto", "jpg"), p / "foto (3).jpg");
  // Nothing was created.
  EXPECT_FALSE(fs::exists(p / "foto (3).jpg"));
}

TEST(CaminhoLivre, SemExtensaoNaoPoeOPonto) {
  nucleo_teste::PastaTemporaria pasta;
  const auto& p = pasta.caminho();
  EXPECT_EQ(nucleo::caminho_livre(p, "Fotos organizadas", ""), p / "Fotos organizadas");
  fs::create_directory(p / "Fotos organizadas");  // a folder counts as taken, like a file
  EXPECT_EQ(nucleo::caminho_livre(p, "Fotos organizadas", ""), p / "Fotos organizadas (2)");
  pasta.escrever("Fotos organizadas (2)", "");
  EXPECT_EQ(nucleo::caminho_livre(p, "Fotos organizadas", ""), p / "Fotos organizadas (3)");
}

TEST(CaminhoLivre, LinkQuebradoContaComoLivreELinkValidoComoOcupado) {
  nucleo_teste::PastaTemporaria pasta;
  const auto& p = pasta.caminho();
  fs::create_symlink(p / "alvo-que-nao-existe", p / "a.jpg");
  EXPECT_EQ(nucleo::caminho_livre(p, "a", "jpg"), p / "a.jpg");
  pasta.escrever("alvo", "x");
  fs::create_symlink(p / "alvo", p / "b.jpg");
  EXPECT_EQ(nucleo::caminho_livre(p, "b", "jpg"), p / "b (2).jpg");
}

TEST(MontarCaminho, NomeSufixoExtensao) {
  EXPECT_EQ(nucleo::montar_caminho("/x", "foto", " (2)", "jpg"), fs::path("/x/foto (2).jpg"));
  EXPECT_EQ(nucleo::montar_caminho("/x", "foto", "", ""), fs::path("/x/foto"));
  EXPECT_EQ(nucleo::montar_caminho("/x", "arquivo.tar", "", "gz"), fs::path("/x/arquivo.tar.gz"));
}

std::string repetir(std::string_view s, std::size_t vezes) {
  std::string r;
  for (std::size_t i = 0; i < vezes; ++i) r += s;
  return r;
}

TEST(MontarNome, CabeNoLimiteCortandoSoONomeEmCaractereInteiro) {
  const std::string e250 = repetir("\u00e9", 125);        // 2 bytes each
  const std::string ji249 = repetir("\u5199", 83);        // 3 bytes each
  const std::string riso248 = repetir("\U0001F600", 62);  // 4 bytes each
  const struct {
    std::string nome, sufixo, extensao;
    std::size_t limite;
    std::string esperado;
  } casos[] = {
      // Names that fit stay byte for byte, up to exactly 255 bytes.
      {repetir("a", 251), "", "jpg", 255, repetir("a", 251) + ".jpg"},
      {e250, "", "jpg", 255, e250 + ".jpg"},
      {repetir("a", 255), "", "", 255, repetir("a", 255)},
      // Only the name before the suffix is shortened; suffix and extension stay whole.
      {repetir("a", 251), " (2)", "jpg", 255, repetir("a", 247) + " (2).jpg"},
      {repetir("a", 253), " (2)", "", 255, repetir("a", 251) + " (2)"},
      {e250, " (2)", "jpg", 255, repetir("\u00e9", 123) + " (2).jpg"},
      {ji249, " (2)", "JPG", 255, repetir("\u5199", 82) + " (2).JPG"},
      {riso248, " (10)", "png", 255, repetir("\U0001F600", 61) + " (10).png"},
      // A partial name's room: the limit less what is appended afterwards.
      {repetir("a", 251), "", "jpg", 247, repetir("a", 243) + ".jpg"},
      {e250, "", "jpg", 247, repetir("\u00e9", 121) + ".jpg"},
      // A cut name does not end in a space or a dot.
      {repetir("a", 249) + " .bbbbbb", "", "jpg", 255, repetir("a", 249) + ".jpg"},
      // The first character always stays; only then is the extension cut.
      {"x", " (2)", repetir("e", 300), 255, "x (2)." + repetir("e", 249)},
  };
  for (const auto& c : casos) {
    const std::string nome = nucleo::montar_nome(c.nome, c.sufixo, c.extensao, c.limite);
    EXPECT_EQ(nome, c.esperado) << c.nome.size() << " bytes + " << c.sufixo << " . " << c.extensao;
    EXPECT_LE(nome.size(), c.limite);
    EXPECT_TRUE(nucleo::utf8_valido(nome));
  }
}

TEST(CaminhoLivre, NomesLongosDaoVariantesQueCabemEQueSePodeCriar) {
  for (const std::string& nome : {repetir("a", 251), repetir("\u00e9", 125), repetir("\u5199", 83)}) {
    nucleo_teste::PastaTemporaria pasta;
    const auto& p = pasta.caminho();
    EXPECT_EQ(nucleo::caminho_livre(p, nome, "jpg"), p / (nome + ".jpg"));
    for (int i = 0; i < 3; ++i) {
      const fs::path livre = nucleo::caminho_livre(p, nome, "jpg");
      EXPECT_LE(livre.filename().native().size(), nucleo::LIMITE_NOME);
      EXPECT_TRUE(livre.filename().native().ends_with(i == 0 ? ".jpg" : " (" + std::to_string(i + 1) + ").jpg"));
      EXPECT_TRUE(nucleo::utf8_valido(livre.filename().native()));
      std::ofstream(livre) << i;
      ASSERT_TRUE(fs::exists(livre)) << livre;  // the name is one the file system takes
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(p), fs::directory_iterator()), 3);
  }
}

class TamanhoLegivel : public ::testing::Test {
 protected:
  void TearDown() override { nucleo::definir_idioma_atual("pt-BR"); }
  std::string em(std::string_view codigo, std::uint64_t bytes) {
    nucleo::definir_idioma_atual(codigo);
    return nucleo::tamanho_legivel(bytes);
  }
};

TEST_F(TamanhoLegivel, CasosTrabalhados) {
  const struct {
    const char* codigo;
    std::uint64_t bytes;
    const char* texto;
  } casos[] = {
      {"pt-BR", 0, "0 B"},
      {"pt-BR", 1023, "1023 B"},
      {"en", 1023, "1023 B"},
      {"pt-BR", 1024, "1,0 KB"},
      {"en", 1024, "1.0 KB"},
      {"ja", 1024, "1.0 KB"},
      {"ar", 1024, "1.0 KB"},
      {"de", 1536, "1,5 KB"},
      {"fr", 1536, "1,5 KB"},
      {"pt-BR", 1048576, "1,0 MB"},
      {"pt-BR", 1048575, "1024,0 KB"},  // the unit is chosen before rounding, and nothing carries
      {"pt-BR", 1280, "1,2 KB"},        // 1.25 exactly: the tie goes to the even digit
      {"pt-BR", 1792, "1,8 KB"},        // 1.75 exactly
      {"en", 5ull * 1024 * 1024 * 1024, "5.0 GB"},
      {"es", 3ull << 40, "3,0 TB"},
      {"pt-BR", 1ull << 60, "1048576,0 TB"},
      {"en", 18446744073709551615ull, "16777216.0 TB"},
  };
  for (const auto& c : casos) EXPECT_EQ(em(c.codigo, c.bytes), c.texto) << c.codigo << " " << c.bytes;
}

TEST_F(TamanhoLegivel, UnidadesIguaisEmTodosOsIdiomas) {
  for (const auto codigo : nucleo::CODIGOS_IDIOMA) {
    const std::string t = em(codigo, 3u * 1024 * 1024);
    EXPECT_EQ(t.substr(t.size() - 3), " MB") << codigo;
    const std::string b = em(codigo, 12);
    EXPECT_EQ(b, "12 B") << codigo;
  }
}

// A comma-decimal locale made for the test alone (the machine may have none installed): localedef writes it into
// a temporary folder that LOCPATH points to. A locale that cannot be made fails the test: a skipped check would let
// a formatter that follows the process's locale pass.
class LocaleComVirgula {
 public:
  LocaleComVirgula() {
    const char* locpath = std::getenv("LOCPATH");
    if (locpath) locpath_antes_ = locpath;
    const char* antes = std::setlocale(LC_ALL, nullptr);
    c_antes_ = antes ? antes : "C";
    const std::string destino = (pasta_.caminho() / NOME).string();
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::execlp("localedef", "localedef", "-i", "de_DE", "-f", "UTF-8", destino.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int estado = -1;
    if (pid > 0) ::waitpid(pid, &estado, 0);
    // localedef exits 1 for warnings only; the folder with LC_NUMERIC in it is what counts.
    gerado_ = pid > 0 && WIFEXITED(estado) && WEXITSTATUS(estado) <= 1 && fs::exists(fs::path(destino) / "LC_NUMERIC");
    if (!gerado_) return;
    ::setenv("LOCPATH", pasta_.caminho().c_str(), 1);
    ativo_ = std::setlocale(LC_ALL, NOME) != nullptr;
    if (!ativo_) return;
      // glibc's newlocale keeps the copy of LOCPATH it makes, a leak of its own that LeakSanitizer would blame on
      // this test.
#ifdef QORVEL_COM_ASAN
    __lsan_disable();
#endif
    const std::locale virgula(NOME);
#ifdef QORVEL_COM_ASAN
    __lsan_enable();
#endif
    std::locale::global(virgula);
  }
  ~LocaleComVirgula() {
    std::setlocale(LC_ALL, c_antes_.c_str());
    std::locale::global(std::locale::classic());
    if (locpath_antes_) {
      ::setenv("LOCPATH", locpath_antes_->c_str(), 1);
    } else {
      ::unsetenv("LOCPATH");
    }
  }
  LocaleComVirgula(const LocaleComVirgula&) = delete;
  LocaleComVirgula& operator=(const LocaleComVirgula&) = delete;

  static constexpr const char* NOME = "de_DE.UTF-8";
  bool gerado() const { return gerado_; }
  bool ativo() const { return ativo_; }

 private:
  nucleo_teste::PastaTemporaria pasta_;
  std::optional<std::string> locpath_antes_;
  std::string c_antes_;
  bool gerado_ = false;
  bool ativo_ = false;
};

TEST_F(TamanhoLegivel, LocaleDoProcessoNaoMudaOSeparador) {
  {
    LocaleComVirgula virgula;
    ASSERT_TRUE(virgula.gerado()) << "localedef could not make " << LocaleComVirgula::NOME
                                  << " (scripts/setup.sh installs the locales package it reads)";
    ASSERT_TRUE(virgula.ativo()) << "setlocale refused the locale localedef made";
    // The locale is really in force, for C and for C++ formatting alike.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    ASSERT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), ',');

    EXPECT_EQ(em("en", 1536), "1.5 KB");
    EXPECT_EQ(em("ja", 5ull * 1024 * 1024 * 1024), "5.0 GB");
    EXPECT_EQ(em("pt-BR", 1536), "1,5 KB");
    EXPECT_EQ(em("en", 1023), "1023 B");  // no digit grouping either
  }
  EXPECT_EQ(em("en", 1536), "1.5 KB");
}

}  // namespace
