#include "nucleo/idioma.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "nucleo/frases.hpp"

namespace {

using nucleo::normalizar_idioma;

// Every test that changes the process-wide language puts pt-BR back.
class IdiomaAtual : public ::testing::Test {
 protected:
  void TearDown() override { nucleo::definir_idioma_atual("pt-BR"); }
};

TEST(NormalizarIdioma, CasosTrabalhados) {
  const struct {
    std::string entrada;
    std::string_view esperado;
  } casos[] = {
      {"pt-BR", "pt-BR"},   {"PT_pt", "pt-PT"}, {"pt-AO", "pt-PT"}, {"pt", "pt-BR"},     {"pt-Latn-PT", "pt-BR"},
      {"pt-", "pt-BR"},     {"en-US", "en"},    {"ES-mx", "es"},    {"ja-JP", "ja"},     {"zh-Hans-CN", "en"},
      {"por", "en"},        {"-en", "pt-BR"},   {"", "pt-BR"},      {"  de-AT  ", "de"}, {"\u00a0de-AT\u3000", "de"},
      {"\t\n fr \r", "fr"},
  };
  for (const auto& c : casos) EXPECT_EQ(normalizar_idioma(c.entrada), c.esperado) << "[" << c.entrada << "]";
}

TEST(NormalizarIdioma, RegioesDePortugal) {
  for (const char* e : {"pt-PT", "pt_pt", "PT-PT", "pt-ao", "pt-mz", "pt-cv", "pt-gw", "pt-st", "pt-tl", "pt-PT-x"}) {
    EXPECT_EQ(normalizar_idioma(e), "pt-PT") << e;
  }
  for (const char* e : {"pt-br", "pt-us", "pt", "pt-", "pt-p", "pt-ptx", "pt-latn-pt", "pt--pt"}) {
    EXPECT_EQ(normalizar_idioma(e), "pt-BR") << e;
  }
}

TEST(NormalizarIdioma, EmBrancoOuSemPrimariaDaPtBrEOutrosDaoEn) {
  for (const char* e : {"", "   ", "\u3000", "-", "-fr", "_de"}) EXPECT_EQ(normalizar_idioma(e), "pt-BR") << e;
  for (const char* e : {"zh", "nl-NL", "english", "x", "ptbr", "e n", "\xC3\xA9s", "ES\xC3\x89"}) {
    EXPECT_EQ(normalizar_idioma(e), "en") << e;
  }
}

TEST(NormalizarIdioma, CodigosSaoIdempotentesEDevolvemOTextoDaTabela) {
  for (const auto codigo : nucleo::CODIGOS_IDIOMA) {
    const std::string copia(codigo);
    const auto r = normalizar_idioma(copia);
    EXPECT_EQ(r, codigo);
    // The very static text of the table, never a view into the caller's string. Compared with another call, not
    // with this file's copy of the table: equal literals of two files share an address only when the linker merges
    // them, which it does not for the sanitizers' instrumented literals.
    EXPECT_EQ(r.data(), normalizar_idioma(std::string(codigo)).data());
    const auto em = reinterpret_cast<std::uintptr_t>(r.data());
    const auto inicio = reinterpret_cast<std::uintptr_t>(copia.data());
    EXPECT_TRUE(em < inicio || em >= inicio + copia.size());
    EXPECT_EQ(normalizar_idioma(r), r);
  }
}

TEST_F(IdiomaAtual, ComecaEmPtBr) { EXPECT_EQ(nucleo::idioma_atual(), "pt-BR"); }

TEST_F(IdiomaAtual, DefinirDevolveOCodigoNormalizadoEValeParaAProximaBusca) {
  EXPECT_EQ(nucleo::definir_idioma_atual("EN-gb"), "en");
  EXPECT_EQ(nucleo::idioma_atual(), "en");
  EXPECT_EQ(nucleo::traduzir_frase("pasta-sem-data"), "No date");
  EXPECT_EQ(nucleo::definir_idioma_atual(" ja_JP "), "ja");
  EXPECT_EQ(nucleo::traduzir_frase("pasta-sem-data"), "日付なし");
  EXPECT_EQ(nucleo::definir_idioma_atual(""), "pt-BR");
  EXPECT_EQ(nucleo::traduzir_frase("pasta-sem-data"), "Sem data");
}

}  // namespace
