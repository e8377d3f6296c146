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

// The text form of a path: valid UTF-8 as it is, each other byte as U+DC80 + byte (ED B2 xx or ED B3 xx).
TEST(CaminhoEmTexto, CadaByteForaDoUtf8ViraUmSubstitutoReversivel) {
  const std::string E9 = "\xED\xB3\xA9";  // U+DCE9, for the byte E9
  const struct {
    std::string bytes;
    std::string texto;
  } casos[] = {
      {"", ""},
      {"/fotos/caf\xC3\xA9 日本 😀", "/fotos/caf\xC3\xA9 日本 😀"},  // valid UTF-8 unchanged
      {"/fotos/caf\xE9", "/fotos/caf" + E9},                       // a Latin-1 name
      {"\xE9\xE9", E9 + E9},
      {"\x80", "\xED\xB2\x80"},  // the lowest and the highest byte that can be escaped
      {"\xFF", "\xED\xB3\xBF"},
      {"\xE2\x82", "\xED\xB3\xA2\xED\xB2\x82"},  // a cut sequence: one surrogate per byte, not one per part
      {"\xE2\x82"
       "A",
       "\xED\xB3\xA2\xED\xB2\x82"
       "A"},
      {"\xC0\xAF", "\xED\xB3\x80\xED\xB2\xAF"},                  // overlong "/"
      {"\xED\xB3\xA9", "\xED\xB3\xAD\xED\xB2\xB3\xED\xB2\xA9"},  // the bytes of an encoded surrogate are escaped too
      {"\xED\xA0\x80", "\xED\xB3\xAD\xED\xB2\xA0\xED\xB2\x80"},  // a high surrogate
      {"\xF4\x90\x80\x80", "\xED\xB3\xB4\xED\xB2\x90\xED\xB2\x80\xED\xB2\x80"},  // past U+10FFFF
      {std::string("a\0\xE9", 3), std::string("a\0", 2) + E9},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(nucleo::caminho_em_texto(c.bytes), c.texto) << c.bytes;
    EXPECT_EQ(nucleo::caminho_de_texto(c.texto), c.bytes) << c.bytes;
  }
}

TEST(CaminhoEmTexto, IdaEVoltaDeTodosOsPares) {
  // Every one- and two-byte path comes back exactly, and its text form has no byte outside UTF-8 but surrogates.
  for (int a = 0; a < 256; ++a) {
    for (int b = -1; b < 256; ++b) {
      std::string bytes(1, static_cast<char>(a));
      if (b >= 0) bytes.push_back(static_cast<char>(b));
      const std::string texto = nucleo::caminho_em_texto(bytes);
      ASSERT_EQ(nucleo::caminho_de_texto(texto), bytes) << a << ' ' << b;
      std::string sem_substitutos;
      for (std::size_t i = 0; i < texto.size();) {
        if (nucleo::byte_escapado(texto, i)) {
          i += 3;
        } else {
          sem_substitutos.push_back(texto[i++]);
        }
      }
      ASSERT_TRUE(nucleo::utf8_valido(sem_substitutos)) << a << ' ' << b;
    }
  }
}

TEST(CaminhoDeTexto, RecusaOQueNaoEhTextoDeCaminho) {
  const std::string recusados[] = {
      "caf\xE9",            // a raw byte that is not UTF-8
      "\xED\xB1\x81",       // U+DC41: an ASCII byte is never escaped
      "\xED\xA0\x80",       // a high surrogate
      "\xED\xB3",           // a surrogate cut short
      "a\xED\xB3\xA9\xC3",  // a cut sequence after a good surrogate
  };
  for (const auto& t : recusados) EXPECT_EQ(nucleo::caminho_de_texto(t), std::nullopt) << t;
  // Escapes of bytes that together are valid UTF-8 still name those bytes (as Python's surrogateescape does).
  EXPECT_EQ(nucleo::caminho_de_texto("\xED\xB3\x83\xED\xB2\xA9"), "\xC3\xA9");
}
