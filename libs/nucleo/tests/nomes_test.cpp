#include "nucleo/nomes.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "nucleo/idioma.hpp"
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

TEST_F(TamanhoLegivel, LocaleDoCNaoMudaOSeparador) {
  const char* antes = std::setlocale(LC_ALL, nullptr);
  const std::string salvo = antes ? antes : "C";
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "pt_BR.UTF-8")) {
    EXPECT_EQ(em("en", 1536), "1.5 KB");
  }
  std::setlocale(LC_ALL, salvo.c_str());
  EXPECT_EQ(em("en", 1536), "1.5 KB");
}

}  // namespace
