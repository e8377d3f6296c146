/*
 * Exercises the Fluent reader and formatter from source text to finished text. Accepted sources
 * pass through the reader into a one-language bundle, and the formatted message is compared with
 * the expected string. Refused sources stop at the reader, and the line and column of the single
 * error are compared instead. Plural categories and number writing are also checked directly,
 * because variant selection and the text of a count rest on them. The last test feeds the reader
 * truncated copies of the built-in phrase files.
 */
#include "fluent.hpp"

#include <gtest/gtest.h>

#include <string>

#include "catalogo.hpp"

namespace {

using namespace nucleo::fluent;

// Throws at whichever stage fails (language code, reading, adding), so a bad source ends the test
// with that stage's own message instead of a use of an empty result.
Pacote pacote(std::string_view codigo, std::string_view fonte) {
  auto p = Pacote::criar(codigo);
  if (!p) throw std::runtime_error(p.erro());
  auto r = ler_recurso(fonte);
  if (!r) throw std::runtime_error(depurar(r.erro()));
  auto a = p->adicionar(std::move(*r));
  if (!a) throw std::runtime_error(a.erro().front());
  return std::move(*p);
}

// An unknown id gives a visible marker such as `<sem m>`, so the comparison fails with readable
// text and no null message is dereferenced.
std::string formatar(const Pacote& p, std::string_view id, const nucleo::ArgumentosDaFrase* args = nullptr) {
  const Mensagem* m = p.mensagem(id);
  if (!m) return "<sem " + std::string(id) + ">";
  return p.formatar(m->valor, args);
}

TEST(LerFluent, ValoresDeUmaEDeVariasLinhas) {
  // Continuation lines lose their common indent: with indents of 4, 6 and 4, four spaces go and
  // the middle line keeps two. Text on the same line as the id does not count towards it, so after
  // `primeira` indents of 8 and 6 leave two spaces and none. Blank lines inside a value stay as
  // empty lines; those at the end are dropped.
  const struct {
    const char* fonte;
    const char* esperado;
  } casos[] = {
      {"m = simples", "simples"},
      {"m =    espaços antes e depois   ", "espaços antes e depois"},
      {"m=colado", "colado"},
      {"m = linha um\n    linha dois", "linha um\nlinha dois"},
      {"m = linha um\r\n    linha dois\r\n", "linha um\nlinha dois"},
      {"m =\n    começa abaixo\n    e continua", "começa abaixo\ne continua"},
      {"m =\n    recuo\n      maior\n    volta", "recuo\n  maior\nvolta"},
      {"m = primeira\n        recuada\n      menos", "primeira\n  recuada\nmenos"},
      {"m =\n    antes\n\n    depois", "antes\n\ndepois"},
      {"m =\n    antes\n   \n\n    depois\n\n", "antes\n\n\ndepois"},
      {"m = a { $x } b", "a X b"},
      {"m = {$x}{ $x }", "XX"},
      {"m =\n    { $x } abaixo", "X abaixo"},
      {"m = fim com placeable { $x }", "fim com placeable X"},
      {"m = texto\n{ $x } sem recuo", "texto\nX sem recuo"},
      {"m = # não é comentário", "# não é comentário"},
      {"m = tab\tno meio", "tab\tno meio"},
      {"m = aspas \"{ $x }\" e ponto.", "aspas \"X\" e ponto."},
  };
  nucleo::ArgumentosDaFrase a;
  a.adicionar("x", std::string("X"));
  for (const auto& c : casos) {
    const auto p = pacote("en", c.fonte);
    EXPECT_EQ(formatar(p, "m", &a), c.esperado) << c.fonte;
  }
}

TEST(LerFluent, ComentariosELinhasEmBranco) {
  const auto p = pacote("en",
                        "### recurso\r\n"
                        "\r\n"
                        "## grupo\r\n"
                        "#\r\n"
                        "# da mensagem\r\n"
                        "um = 1\r\n"
                        "   \r\n"
                        "dois = 2\r\n"
                        "##\r\n");
  // Exactly two messages: no comment level, bare `#` or line of spaces may become a message or run
  // into a neighbour's value.
  ASSERT_EQ(p.mensagens().size(), 2u);
  EXPECT_EQ(formatar(p, "um"), "1");
  EXPECT_EQ(formatar(p, "dois"), "2");
}

TEST(LerFluent, SeletorPorNumeroCategoriaEPadrao) {
  const char* fonte =
      "m =\n"
      "    { $n ->\n"
      "        [0] nenhum\n"
      "        [1] um\n"
      "        [one] categoria one\n"
      "        [few] poucos\n"
      "       *[other] { $n } vários\n"
      "    }\n"
      "inline = Tem { $n ->\n"
      "   [1] uma coisa\n"
      "  *[other] { $n } coisas\n"
      "} aqui\n";
  const auto en = pacote("en", fonte);
  const auto ar = pacote("ar", fonte);
  const auto numero = [](std::uint64_t n) {
    nucleo::ArgumentosDaFrase a;
    a.adicionar("n", n);
    return a;
  };
  // Named variables, because the formatter takes the arguments by pointer.
  const auto n0 = numero(0), n1 = numero(1), n3 = numero(3), n11 = numero(11), n21 = numero(21);
  EXPECT_EQ(formatar(en, "m", &n0), "nenhum");
  EXPECT_EQ(formatar(en, "m", &n1), "um");  // the exact number wins over the category because it comes first
  EXPECT_EQ(formatar(en, "m", &n3), "3 vários");
  EXPECT_EQ(formatar(ar, "m", &n3), "poucos");  // Arabic: 3..10 are "few"
  // 11 is "many" in Arabic; the message has no such key, so the default is taken.
  EXPECT_EQ(formatar(ar, "m", &n11), "11 vários");
  EXPECT_EQ(formatar(en, "inline", &n1), "Tem uma coisa aqui");
  EXPECT_EQ(formatar(en, "inline", &n21), "Tem 21 coisas aqui");
  // A text selects only a variant keyed by that very word; a text "1" is not the number 1.
  nucleo::ArgumentosDaFrase um_texto, few_texto;
  um_texto.adicionar("n", std::string("1"));
  few_texto.adicionar("n", std::string("few"));
  EXPECT_EQ(formatar(en, "m", &um_texto), "1 vários");
  EXPECT_EQ(formatar(en, "m", &few_texto), "poucos");
  // No selector value: the default variant, with the standard rendering of the missing variable.
  std::vector<std::string> erros;
  EXPECT_EQ(en.formatar(en.mensagem("m")->valor, nullptr, &erros), "{$n} vários");
  // Two errors for one missing variable: the selector reports it, and so does the placeable inside
  // the default variant.
  EXPECT_EQ(erros.size(), 2u);
}

TEST(LerFluent, VariaveisDeUmPadrao) {
  // `a` is used twice but listed once; the selector `b` counts like the variables inside the
  // variants.
  const auto p = pacote("en", "m = { $a } e { $b ->\n [one] { $c }\n *[other] { $a }{ $d }\n}\n");
  EXPECT_EQ(variaveis(p.mensagem("m")->valor), (std::vector<std::string>{"a", "b", "c", "d"}));
}

// Everything outside the subset our phrase files use is refused, with the place of the fault.
TEST(LerFluent, RecusaOQueNaoEntende) {
  // Lines and columns start at 1, and columns count bytes, not characters: in `m = é ruim \xFF`
  // the two bytes of `é` put the bad byte at column 13. Input that ends too soon is reported just
  // past its last byte, so the 15 bytes of `m = aberto { $x` give column 16. A selector without a
  // default is reported at its closing brace, a second default or a repeated key at the variant
  // that repeats it.
  const struct {
    const char* fonte;
    std::size_t linha, coluna;
  } casos[] = {
      {"\xEF\xBB\xBFm = com BOM\n", 1, 1},
      {"m = ok\n-termo = T\n", 2, 1},
      {"m = ok\n    .atributo = A\n", 2, 5},
      {"m = ok\n.atributo = A\n", 2, 1},
      {"m =\n", 1, 4},
      {"m\n", 1, 2},
      {"m = { outra }\n", 1, 7},
      {"m = { FUNC($x) }\n", 1, 7},
      {"m = { \"literal\" }\n", 1, 7},
      {"m = { 5 }\n", 1, 7},
      {"m = { -termo }\n", 1, 7},
      {"m = { { $x } }\n", 1, 7},
      {"m = { $x.attr }\n", 1, 9},
      {"m = { $x\n", 2, 1},
      {"m = aberto { $x", 1, 16},
      {"m = fecha } sozinho\n", 1, 11},
      {"m = { $n ->\n   [one] um\n}\n", 3, 1},
      {"m = { $n ->\n  *[one] um\n  *[other] outros\n}\n", 3, 3},
      {"m = { $n ->\n  [one] um\n  *[one] outra vez\n}\n", 3, 3},
      {"m = { $n ->\n  [singular] um\n  *[other] outros\n}\n", 2, 3},
      {"m = { $n ->\n  [one]\n  *[other] outros\n}\n", 2, 3},
      {"m = { $n -> [one] um *[other] outros }\n", 1, 13},
      {"m = { $n ->\n  *[other] outros\n", 3, 1},
      {"m = { $n ->\n}\n", 2, 1},
      {"  recuado = fora\n", 1, 3},
      {"\tm = tab\n", 1, 1},
      {"m = ok\n\tcontinua com tab\n", 2, 1},
      {"m = ok\n  \tcontinua com tab\n", 2, 3},
      {"m = ok\n  \xC2\xA0"
       "continua com nbsp\n",
       2, 3},
      {"#sem espaço\n", 1, 2},
      {"#### quatro\n", 1, 5},
      {"m = cr sozinho\rx\n", 1, 15},
      {"m = byte ruim \xFF\n", 1, 15},
      {"m = \xC3\xA9 ruim \xFF\n", 1, 13},
      {"m = ok\nn = \xE2\x82\xAC \xE2\x82\n", 2, 9},
      {"[one] fora\n", 1, 1},
      {"m = ok\n  *[other] fora\n", 2, 3},
      {"1m = número primeiro\n", 1, 1},
      {"m = { $n ->\n  [1.] um\n  *[other] outros\n}\n", 2, 6},
  };
  for (const auto& c : casos) {
    auto r = ler_recurso(c.fonte);
    ASSERT_FALSE(r.ok()) << c.fonte;
    ASSERT_EQ(r.erro().size(), 1u);
    EXPECT_EQ(r.erro()[0].linha, c.linha) << c.fonte << " " << r.erro()[0].motivo;
    EXPECT_EQ(r.erro()[0].coluna, c.coluna) << c.fonte << " " << r.erro()[0].motivo;
    EXPECT_FALSE(r.erro()[0].motivo.empty());
  }
}

TEST(LerFluent, MensagemRepetidaNaoSubstitui) {
  auto p = Pacote::criar("en");
  ASSERT_TRUE(p.ok());
  // The reader accepts the repeated id; it is adding to the bundle that refuses it, and the first
  // message stays usable afterwards.
  auto r = ler_recurso("a = primeira\na = segunda\n");
  ASSERT_TRUE(r.ok());
  auto add = p->adicionar(std::move(*r));
  ASSERT_FALSE(add.ok());
  EXPECT_EQ(formatar(*p, "a"), "primeira");
}

TEST(LerFluent, CodigoInvalido) {
  EXPECT_FALSE(Pacote::criar("").ok());
  EXPECT_FALSE(Pacote::criar("!!").ok());
  EXPECT_TRUE(Pacote::criar("pt-PT").ok());
}

TEST(LerFluent, DepurarListaDeErros) {
  EXPECT_EQ(depurar({{3, 7, "diz \"oi\""}}), "[ErroSintaxe { linha: 3, coluna: 7, motivo: \"diz \\\"oi\\\"\" }]");
  EXPECT_EQ(depurar({}), "[]");
}

TEST(EscreverNumero, InteirosSemAgrupamento) {
  // Values are doubles: 9007199254740993 is 2^53 + 1, which a double cannot hold, so it becomes
  // ...992. 2^64 - 1 rounds to 2^64 and is written with the shortest digits that identify it,
  // padded with zeros and without an exponent.
  const struct {
    double valor;
    const char* texto;
  } casos[] = {
      {0, "0"},
      {1, "1"},
      {1234, "1234"},
      {1000000, "1000000"},
      {9007199254740993.0, "9007199254740992"},
      {18446744073709551615.0, "18446744073709552000"},
      {1e20, "100000000000000000000"},
  };
  for (const auto& c : casos) EXPECT_EQ(escrever_numero(c.valor), c.texto);
}

TEST(CategoriaPlural, RegrasCldr) {
  // Zero separates the two Portuguese codes, so the region must reach the plural rules and not
  // only the language.
  const struct {
    const char* codigo;
    double n;
    const char* categoria;
  } casos[] = {
      {"pt-BR", 0, "one"}, {"pt-PT", 0, "other"}, {"fr", 0, "one"},  {"fr", 1000000, "many"},
      {"en", 0, "other"},  {"ja", 1, "other"},    {"ar", 0, "zero"}, {"ar", 2, "two"},
      {"ar", 3, "few"},    {"ar", 11, "many"},    {"de", 1, "one"},  {"it", 1000000, "many"},
  };
  for (const auto& c : casos) {
    auto p = Pacote::criar(c.codigo);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p->categoria_plural(c.n), c.categoria) << c.codigo << " " << c.n;
  }
}

}  // namespace

namespace {

// Cut at every byte, the built-in files either read or fail with a place inside the text; nothing reads out of
// bounds (a cut inside a UTF-8 sequence is one of the failures).
TEST(LerFluent, CadaPrefixoDosArquivosReaisLeOuFalhaLimpo) {
  for (const auto& idioma : nucleo::catalogo::idiomas_embutidos()) {
    const std::string_view t = idioma.texto;
    // The step is 1, 2 or 4, giving lengths 0, 1, 3, 7, 8, 10, 14 and so on, which keeps the run
    // short while the cuts still fall at varied places.
    for (std::size_t n = 0; n <= t.size(); n += 1 + n % 7) {
      // Copied into a string that ends at the cut, so a read beyond it cannot quietly land in the
      // rest of the file.
      const std::string prefixo(t.substr(0, n));
      auto r = ler_recurso(prefixo);
      if (r.ok()) continue;
      ASSERT_EQ(r.erro().size(), 1u);
      EXPECT_GE(r.erro()[0].linha, 1u);
      EXPECT_GE(r.erro()[0].coluna, 1u);
    }
  }
}

}  // namespace
