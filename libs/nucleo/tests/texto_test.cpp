#include "nucleo/texto.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string FFFD = "\xEF\xBF\xBD";

TEST(Utf8ComSubstituicao, SequenciasInvalidasViramUmFffdCada) {
  const struct {
    std::string entrada;
    std::string saida;
  } casos[] = {
      {"", ""},
      {"abc", "abc"},
      {"ação 日本 😀", "ação 日本 😀"},
      {"a\xFF"
       "b",
       "a" + FFFD + "b"},
      {"\xC3", FFFD},      // cut at the end
      {"\xE2\x82", FFFD},  // maximal subpart: one replacement
      {"\xE2\x82"
       "A",
       FFFD + "A"},
      {"\xC0\xAF", FFFD + FFFD},                        // overlong
      {"\xED\xA0\x80", FFFD + FFFD + FFFD},             // surrogate
      {"\xF4\x90\x80\x80", FFFD + FFFD + FFFD + FFFD},  // above U+10FFFF
      {"\x80\x80", FFFD + FFFD},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(nucleo::utf8_com_substituicao(c.entrada), c.saida);
    EXPECT_TRUE(nucleo::utf8_valido(nucleo::utf8_com_substituicao(c.entrada)));
    EXPECT_EQ(nucleo::utf8_valido(c.entrada), c.entrada == c.saida);
  }
}

TEST(Citar, NomeLongoCortadoEmCaractereInteiro) {
  const struct {
    std::string entrada;
    std::size_t maximo;
    std::string saida;
  } casos[] = {
      {"", 3, ""},
      {"abc", 3, "abc"},
      {"abcd", 3, "abc\u2026"},
      {"日本語テキスト", 2, "日本\u2026"},  // never half a character
      {"a\xFF"
       "bc",
       2, "a" + FFFD + "\u2026"},
  };
  for (const auto& c : casos) EXPECT_EQ(nucleo::citar(c.entrada, c.maximo), c.saida) << c.entrada;
  const std::string enorme(20'000'000, 'x');
  const auto citado = nucleo::citar(enorme);
  EXPECT_EQ(nucleo::contar_caracteres(citado), nucleo::CITACAO_MAXIMA + 1);
}

TEST(MostrarCaminho, BytesDeNomeInvalidosNaoQuebram) {
  EXPECT_EQ(nucleo::mostrar_caminho(std::filesystem::path("/tmp/f\xE9rias.jpg")), "/tmp/f" + FFFD + "rias.jpg");
}

TEST(AparaEspacos, EspacosUnicodeNasDuasPontas) {
  EXPECT_EQ(nucleo::aparar_espacos(""), "");
  EXPECT_EQ(nucleo::aparar_espacos(" \t\r\n"), "");
  EXPECT_EQ(nucleo::aparar_espacos("\u00a0\u3000 de-AT \u2028\u202f"), "de-AT");
  EXPECT_EQ(nucleo::aparar_espacos("\u0085x\u205f"), "x");
  EXPECT_EQ(nucleo::aparar_espacos(" a b "), "a b");
  EXPECT_EQ(nucleo::aparar_espacos("\u200bx"), "\u200bx");  // zero-width space is not white space
  EXPECT_EQ(nucleo::aparar_espacos(" \xFF "), "\xFF");      // invalid bytes stay
}

TEST(Minusculas, UnicodeEAscii) {
  EXPECT_EQ(nucleo::minusculas_unicode("ÁLBUM Ç JPG"), "álbum ç jpg");
  EXPECT_EQ(nucleo::minusculas_unicode("\u212A"), "k");  // Kelvin sign
  EXPECT_EQ(nucleo::minusculas_unicode("İ"), "i\u0307");
  EXPECT_EQ(nucleo::minusculas_ascii("ÁLBUM Thumbs.DB"), "Álbum thumbs.db");
}

}  // namespace
