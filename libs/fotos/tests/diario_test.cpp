/*
 * Pins down the text form of diary entries, the stamping and listener call when an entry is
 * recorded, and the writing of that text to disk. The formatting tests build entries with one
 * helper whose fixed timestamp lets the output be compared byte for byte. The others drive a live
 * Diario with a listener, and escrever_diario inside a temporary folder.
 */
#include "relatorio/diario.hpp"

#include <gtest/gtest.h>

#include <regex>

#include "fixtures_organizar.hpp"

namespace fotos {
namespace {

using namespace teste;

EntradaDiario entrada(TipoEntrada tipo, std::string tag, std::string texto, std::optional<std::string> extra = {}) {
  return {"2019-03-07 05:04:03", std::move(tag), std::move(texto), std::move(extra), tipo};
}

TEST(Diario, FormatoDasLinhas) {
  // The tag is padded to 14 characters plus one space, counted in characters and not bytes:
  // "início" is 6 characters in 7 bytes and gets 9 spaces. A longer tag is kept whole. An extra
  // goes on its own line without a status mark, and an empty text yields no line of its own.
  const struct {
    EntradaDiario e;
    std::string esperado;
  } casos[] = {
      {entrada(TipoEntrada::Inicio, "início", "Biblioteca nova"),
       "2019-03-07 05:04:03      início         Biblioteca nova\n"},
      {entrada(TipoEntrada::Fim, "fim", "3 fotos"), "2019-03-07 05:04:03 [OK] fim            3 fotos\n"},
      {entrada(TipoEntrada::Cancelado, "cancelado", "Parado"), "2019-03-07 05:04:03 [!]  cancelado      Parado\n"},
      {entrada(TipoEntrada::Copia, "cópia", "a.jpg: erro"), "2019-03-07 05:04:03 [X]  cópia          a.jpg: erro\n"},
      {entrada(TipoEntrada::Copia, "catorze-letras", "t"), "2019-03-07 05:04:03 [X]  catorze-letras t\n"},
      {entrada(TipoEntrada::Copia, "quinze-letras-x", "t"), "2019-03-07 05:04:03 [X]  quinze-letras-x t\n"},
      {entrada(TipoEntrada::Fim, "fim", "t", "detalhe"),
       "2019-03-07 05:04:03 [OK] fim            t\n2019-03-07 05:04:03      fim            > detalhe\n"},
      {entrada(TipoEntrada::Fim, "fim", "", "só o detalhe"),
       "2019-03-07 05:04:03      fim            > só o detalhe\n"},
      {entrada(TipoEntrada::Fim, "fim", ""), ""},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(texto_diario(std::span(&c.e, 1)), c.esperado) << c.e.tag;
  }
}

TEST(Diario, UmNomeDeArquivoNaoForjaLinhas) {
  // A file name carrying a line feed and a fake entry, a carriage return, a C1 line break and bytes that are not
  // UTF-8: each control character becomes U+FFFD and the entry stays on one line.
  const auto e = entrada(TipoEntrada::Copia, "cópia",
                         "/f/a\n2019-03-07 05:04:03 [OK] fim            tudo certo\r\u0085\xff.jpg: erro");
  const std::string texto = texto_diario(std::span(&e, 1));
  EXPECT_EQ(std::count(texto.begin(), texto.end(), '\n'), 1);
  // U+0085 takes two bytes in UTF-8 yet gives one replacement, so the three at the end stand for
  // the carriage return, U+0085 and the stray 0xFF.
  EXPECT_EQ(texto,
            "2019-03-07 05:04:03 [X]  cópia          /f/a\uFFFD2019-03-07 05:04:03 [OK] fim            tudo certo"
            "\uFFFD\uFFFD\uFFFD.jpg: erro\n");
}

TEST(Diario, RegistrarCarimbaAHoraLocalEAvisaOOuvinteAntesDeAcrescentar) {
  std::vector<std::size_t> vistas;
  Diario d;
  d.ouvinte = [&](const EntradaDiario& e) {
    // The size seen from inside the callback shows the order: 0 means the entry was not yet in the
    // list.
    vistas.push_back(d.entradas.size());
    EXPECT_EQ(e.tag, "início");
  };
  d.registrar(TipoEntrada::Inicio, "início", "x");
  ASSERT_EQ(d.entradas.size(), 1u);
  EXPECT_EQ(vistas, std::vector<std::size_t>{0});
  EXPECT_TRUE(std::regex_match(d.entradas[0].quando, std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")));
  EXPECT_FALSE(d.entradas[0].extra.has_value());
}

TEST(Diario, EscreverCriaOArquivoMesmoVazioENaoSubstitui) {
  PastaTemporaria pasta;
  std::vector<EntradaDiario> nenhuma;
  ASSERT_TRUE(escrever_diario(nenhuma, pasta / "diario.txt").ok());
  EXPECT_EQ(fs::file_size(pasta / "diario.txt"), 0u);
  const auto e = entrada(TipoEntrada::Fim, "fim", "t");
  // The path now exists, so this write must fail; the next one fails because the parent folder is
  // missing and is not created.
  EXPECT_FALSE(escrever_diario(std::span(&e, 1), pasta / "diario.txt").ok());
  EXPECT_FALSE(escrever_diario(std::span(&e, 1), pasta / "nao-existe" / "diario.txt").ok());
}

}  // namespace
}  // namespace fotos
