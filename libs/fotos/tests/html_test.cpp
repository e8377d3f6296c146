/*
 * Builds small analyses by hand, renders them as the HTML report and checks the text, down to
 * exact tags and line breaks. A test fills a Pagina with items from item_em, groups that point at
 * items by index, and problems; html() completes what was left out and renders. The checks count
 * substrings with contar, or cut one table out of the page and look at how it ends. Expected
 * phrases mostly come through the same translation calls as the page, so they follow the current
 * language, which an Idioma object sets and puts back.
 */
#include <gtest/gtest.h>

#include <functional>

#include "fixtures_organizar.hpp"
#include "nucleo/idioma.hpp"
#include "relatorio/relatorio.hpp"

namespace fotos {
namespace {

using namespace teste;

// Counts matches that do not overlap, since the search resumes after the whole match: "aa" occurs
// twice in "aaaa". The part must not be empty, or the search would find the same place forever.
std::size_t contar(std::string_view texto, std::string_view parte) {
  std::size_t n = 0;
  for (auto p = texto.find(parte); p != std::string_view::npos; p = texto.find(parte, p + parte.size())) ++n;
  return n;
}

// The text of the last table (all photos).
std::string_view ultima_tabela(std::string_view pagina) { return pagina.substr(pagina.rfind("<table>")); }

// The input of one report, with defaults that render an empty page, so a test sets just the parts
// it checks.
struct Pagina {
  Analise analise;
  std::vector<Item> itens;
  TabelaCopias copias;
  ResultadoOrganizacao resultado;
  fs::path raiz = "/bib/Fotos organizadas";

  // Copies the analysis items when none were given and pads the copy table with empty entries,
  // which read as "not copied", to one per item. Both changes stay in the object: items added to
  // the analysis after a first call would not reach a second one.
  std::string html() {
    if (itens.empty()) itens = analise.itens;
    if (copias.size() != itens.size()) copias.resize(itens.size());
    return relatorio_html({raiz, analise, itens, copias, resultado});
  }
};

Item item_em(std::string caminho, std::optional<DataHoraLocal> d = std::nullopt, FonteData f = FonteData::nenhuma) {
  Item it;
  // Taken before the next line moves the path away.
  it.nome = fs::path(caminho).filename().string();
  it.onde = Disco{std::move(caminho)};
  it.data = d;
  // A source without a date makes no sense to the report, so it is dropped here whatever the
  // caller passed.
  it.fonte_data = d ? f : FonteData::nenhuma;
  return it;
}

// Sets the current language for one test.
class Idioma {
 public:
  // The old language is saved in the initializer list, before the body replaces it. The destructor
  // restores it even when an ASSERT leaves the test early, so the next test starts from the same
  // language.
  explicit Idioma(std::string_view codigo) : antes_(nucleo::idioma_atual()) { nucleo::definir_idioma_atual(codigo); }
  ~Idioma() { nucleo::definir_idioma_atual(antes_); }

 private:
  nucleo::CodigoIdioma antes_;
};

// The apostrophe stays as it is, so escaped text fits only in attributes written with double
// quotes. Text that looks escaped already is escaped again, and each "&" is replaced just once:
// "<" must give "&lt;", not "&amp;lt;".
TEST(EscaparHtml, SoOsQuatroCaracteres) {
  EXPECT_EQ(escapar_html("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e'f");
  EXPECT_EQ(escapar_html("&amp;"), "&amp;amp;");
  EXPECT_EQ(escapar_html("sem nada"), "sem nada");
}

TEST(RelatorioHtml, NomeHostilNaoViraMarcacao) {
  const std::string hostil = "/f/<script>alert(\"x\")</script>&<img src=x onerror=alert(1)>'.jpg";
  Pagina p;
  p.analise.itens = {item_em(hostil, data(2019, 3, 7), FonteData::nome), item_em("/f/copia.jpg")};
  p.analise.unicas = {0};
  // A group is the list of copies, then the index of the photo kept: item 1 is the copy and item
  // 0, with the hostile name, stays.
  p.analise.iguais = {{{1}, 0}};
  p.analise.parecidas = {{{1}, 0}};
  p.analise.resumo.por_fonte = {{FonteData::nome, 1}};
  p.resultado.problemas = {{hostil, "motivo <b>"}};
  p.copias = {fs::path("/bib/Fotos organizadas/2019/<b>.jpg"), std::nullopt};
  p.raiz = "/bib/<i>";
  const std::string html = p.html();
  // These three tags are ones the page never writes itself, so a single match means that a name or
  // the root got through unescaped. The page does use <b>, so the <b> in the reason is looked for
  // in its escaped form below.
  EXPECT_EQ(contar(html, "<script>"), 0u);
  EXPECT_EQ(contar(html, "<img"), 0u);
  EXPECT_EQ(contar(html, "<i>"), 0u);
  const std::string escapado =
      "/f/&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;&amp;&lt;img src=x onerror=alert(1)&gt;'.jpg";
  // Identical table, similar table, problems, all photos.
  EXPECT_EQ(contar(html, na_pagina(escapado)), 4u);
  EXPECT_NE(html.find("motivo &lt;b&gt;"), std::string::npos);
  if (frase("rel-intro") != "rel-intro") {  // the placeholder catalogue drops arguments
    // The root is escaped too, and <wbr> goes in after each slash without being escaped itself.
    EXPECT_NE(html.find("<b><bdi dir=\"ltr\">/<wbr>bib/<wbr>&lt;i&gt;</bdi></b>"), std::string::npos);
  }
  // The similar table shows the size after the path; item_em sets no dimensions, hence 0 x 0.
  EXPECT_NE(html.find("/<wbr>f/<wbr>copia.jpg (0 x 0)"), std::string::npos);
}

TEST(RelatorioHtml, CabecaECartoesByteAByte) {
  // Fixed because the exact head below holds the language code and the text direction.
  Idioma idioma("pt-BR");
  Pagina p;
  const std::string html = p.html();
  const std::string titulo = escapar_html(frase("rel-titulo"));
  EXPECT_TRUE(
      html.starts_with("<!doctype html><html lang=\"pt-BR\" dir=\"ltr\"><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">\n<title>" +
                       titulo + "</title><style>\n:root{color-scheme:light dark;"));
  EXPECT_NE(html.find("margin-bottom:2px}\n</style></head><body><main>\n<h1>" + titulo + "</h1><p class=\"fraco\">"),
            std::string::npos);
  // The sum is 20. Counting every line break of the page makes one added or dropped anywhere fail,
  // even where the searches around it still match.
  EXPECT_EQ(contar(html, "\n"), 1u + 1u + 9u + 1u + 1u + 1u + 6u);
  // With no items the first card shows 0; it is not left out.
  EXPECT_NE(html.find("</p>\n<div class=\"cartoes\">\n<div class=\"c\"><b>0</b>"), std::string::npos);
  EXPECT_NE(html.find("</div>\n</div><h2>"), std::string::npos);
  EXPECT_TRUE(html.ends_with("</table></main></body></html>"));
}

// No Idioma here: the date form expected below relies on the language that is current when the
// test starts.
TEST(RelatorioHtml, PaginaMinimaTemSoResumoFontesETodas) {
  Pagina p;
  // Without an hour, data() gives noon, which is the 12:00 expected below.
  p.analise.itens = {item_em("/f/a.jpg", data(2019, 3, 7), FonteData::exif)};
  p.analise.unicas = {0};
  const std::string html = p.html();
  // The date sources and the list of all photos. Repeated, similar, undated and problem sections
  // have no rows here, so their headings must be absent too.
  EXPECT_EQ(contar(html, "<h2>"), 2u);
  // No source occurs: the date-source table is only its heading row.
  EXPECT_NE(html.find("<table><tr><th>" + escapar_html(frase("rel-fonte")) + "</th><th>" +
                      escapar_html(frase("rel-fotos")) + "</th></tr></table>"),
            std::string::npos);
  // Not copied, and the date in the pt-BR form.
  EXPECT_NE(html.find("<td><span class=\"hora\">07/03/2019 12:00</span><br><span class=\"fraco\">" +
                      escapar_html(frase("fonte-exif")) + "</span></td><td class=\"n\">" +
                      escapar_html(frase("rel-nao-copiada")) + "</td><td class=\"n\">/<wbr>f/<wbr>a.jpg</td>"),
            std::string::npos);
}

// 2,000 items give 2,001 rows with the heading; 2,001 items give 2,002, the last one being the
// notice that one more was left out.
TEST(RelatorioHtml, LimiteDeDuasMilLinhas) {
  for (const std::size_t n : {std::size_t{2000}, std::size_t{2001}}) {
    Pagina p;
    for (std::size_t i = 0; i < n; ++i) {
      p.analise.itens.push_back(item_em("/f/" + std::to_string(i) + ".jpg", data(2019, 3, 7), FonteData::nome));
      p.analise.unicas.push_back(i);
    }
    const std::string html = p.html();
    const auto tabela = ultima_tabela(html);
    // The row count below spells out 2000, so a change to LINHAS_POR_TABELA fails here and has to
    // be made on purpose.
    const bool sobra = n > LINHAS_POR_TABELA;
    EXPECT_EQ(contar(tabela, "<tr>"), 1u + 2000u + (sobra ? 1u : 0u)) << n;
    EXPECT_EQ(contar(tabela, "colspan"), sobra ? 1u : 0u) << n;
    if (sobra) {
      // The phrase takes the number left out, 2001 - 2000 = 1, not the total.
      nucleo::ArgumentosDaFrase um;
      um.adicionar("n", std::uint64_t{1});
      EXPECT_TRUE(tabela.ends_with("<tr><td colspan=\"3\" class=\"fraco\">" +
                                   escapar_html(nucleo::traduzir_frase("rel-mais", &um)) +
                                   "</td></tr></table></main></body></html>"));
      // Names count from 0, so 2000.jpg is the 2,001st photo, the one cut, and 1999.jpg is on the
      // last row shown. Both are searched in the whole page, not just in its last table.
      EXPECT_EQ(contar(html, "f/<wbr>2000.jpg"), 0u);
      EXPECT_EQ(contar(html, "f/<wbr>1999.jpg"), 1u);
    }
  }
}

// The problems are counted at the top, and a table cut at 2,000 rows says how many more there are: no problem is
// left out of the page without a word. No problem, no card.
TEST(RelatorioHtml, ProblemasContadosNoTopoEOQuePassaDoLimiteAvisado) {
  // Needed for the literal Portuguese sentence checked further down.
  Idioma idioma("pt-BR");
  // The second closing div ends the block of cards, so this matches only when the problems card is
  // the last one.
  const auto card = [](std::size_t n) {
    nucleo::ArgumentosDaFrase a;
    a.adicionar("n", std::uint64_t{n});
    return "<div class=\"c\"><b>" + std::to_string(n) + "</b>" +
           escapar_html(nucleo::traduzir_frase("rel-problemas-n", &a)) + "</div>\n</div>";
  };
  for (const std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{2000}, std::size_t{2500}}) {
    Pagina p;
    p.analise.itens = {item_em("/f/a.jpg")};
    p.analise.unicas = {0};
    for (std::size_t i = 0; i < n; ++i) p.resultado.problemas.push_back({"/f/p" + std::to_string(i) + ".jpg", "x"});
    const std::string html = p.html();
    // Six cards are fixed; the seventh appears with the first problem.
    EXPECT_EQ(contar(html, "<div class=\"c\">"), n == 0 ? 6u : 7u) << n;
    // With no problems there is no section to cut out below.
    if (n == 0) continue;
    EXPECT_NE(html.find(card(n)), std::string::npos) << n;
    const auto inicio = html.find("<h2>" + escapar_html(frase("rel-problemas")));
    ASSERT_NE(inicio, std::string::npos);
    // The slice stops just before the closing table tag, so ends_with looks at the last row.
    const std::string_view tabela = std::string_view(html).substr(inicio, html.find("</table>", inicio) - inicio);
    const std::size_t mostradas = std::min(n, LINHAS_POR_TABELA);
    // One such cell per problem, the one with its path, so this counts problem rows without the
    // heading or the notice.
    EXPECT_EQ(contar(tabela, "<td class=\"n\">"), mostradas) << n;
    if (n > LINHAS_POR_TABELA) {
      nucleo::ArgumentosDaFrase resto;
      resto.adicionar("n", std::uint64_t{n - LINHAS_POR_TABELA});
      EXPECT_TRUE(tabela.ends_with("<tr><td colspan=\"2\" class=\"fraco\">" +
                                   escapar_html(nucleo::traduzir_frase("rel-mais", &resto)) + "</td></tr>"))
          << n;
      // Written out in full, unlike the check above: if the catalogue lost the argument, both
      // sides of that one would lose it alike. 2500 - 2000 = 500.
      EXPECT_NE(html.find("… e mais 500 (lista completa em relatorio.json)"), std::string::npos);
    } else {
      EXPECT_EQ(contar(tabela, "colspan"), 0u) << n;
    }
  }
}

// Every table cut at 2,000 rows ends saying how many more there are, across all of its columns; one that fits
// ends on its last row.
TEST(RelatorioHtml, TabelasCortadasDizemQuantasMais) {
  // One kind of table: how to find it, how many columns its notice must span, and how to give it
  // exactly n rows.
  struct Caso {
    const char* tabela;  // the id of its heading
    int colunas;
    std::function<void(Pagina&, std::size_t)> encher;  // n rows
  };
  const std::vector<Caso> casos = {
      {"rel-repetidas", 2,
       [](Pagina& p, std::size_t n) {
         // Each pass adds two items and one group, hence one row: the photo kept lands at index 2g
         // and its copy at 2g + 1. For g = 3 these are items 6 and 7, so the two pushes must keep
         // their order.
         for (std::size_t g = 0; g < n; ++g) {
           p.analise.itens.push_back(
               item_em("/f/fica" + std::to_string(g) + ".jpg", data(2019, 3, 7), FonteData::nome));
           p.analise.itens.push_back(item_em("/f/fora" + std::to_string(g) + ".jpg"));
           p.analise.iguais.push_back({{2 * g + 1}, 2 * g});
         }
       }},
      {"rel-parecidas-titulo", 3,
       [](Pagina& p, std::size_t n) {
         // Same index layout as above, but the group goes to the similar ones, whose table has a
         // third column for the group number.
         for (std::size_t g = 0; g < n; ++g) {
           p.analise.itens.push_back(
               item_em("/f/fica" + std::to_string(g) + ".jpg", data(2019, 3, 7), FonteData::nome));
           p.analise.itens.push_back(item_em("/f/outra" + std::to_string(g) + ".jpg"));
           p.analise.parecidas.push_back({{2 * g + 1}, 2 * g});
         }
       }},
      {"pasta-sem-data", 1,
       [](Pagina& p, std::size_t n) {
         // Having no date is what puts these photos in this table.
         for (std::size_t i = 0; i < n; ++i) {
           p.analise.itens.push_back(item_em("/f/" + std::to_string(i) + ".jpg"));
           p.analise.unicas.push_back(i);
         }
       }},
  };
  // One language for each text direction, as the notice must come out whole in both.
  for (const char* idioma : {"pt-BR", "ar"}) {
    Idioma em(idioma);
    for (const auto& caso : casos) {
      // One size that just fits and one that leaves out three rows.
      for (const std::size_t n : {std::size_t{2000}, std::size_t{2003}}) {
        Pagina p;
        caso.encher(p, n);
        const std::string html = p.html();
        // The closing tag keeps a longer heading that begins with the same words from matching.
        const auto inicio = html.find("<h2>" + escapar_html(frase(caso.tabela)) + "</h2>");
        // Stops here because substr would throw on npos.
        ASSERT_NE(inicio, std::string::npos) << caso.tabela;
        const std::string_view tabela = std::string_view(html).substr(inicio, html.find("</table>", inicio) - inicio);
        // 2,000 rows give 2,001 with the heading; 2,003 give 1 + 2,000 + 1 = 2,002.
        EXPECT_EQ(contar(tabela, "<tr>"), 1u + std::min(n, LINHAS_POR_TABELA) + (n > LINHAS_POR_TABELA ? 1u : 0u))
            << caso.tabela << " " << n;
        if (n > LINHAS_POR_TABELA) {
          nucleo::ArgumentosDaFrase tres;
          tres.adicionar("n", std::uint64_t{3});
          EXPECT_TRUE(tabela.ends_with("<tr><td colspan=\"" + std::to_string(caso.colunas) + "\" class=\"fraco\">" +
                                       escapar_html(nucleo::traduzir_frase("rel-mais", &tres)) + "</td></tr>"))
              << caso.tabela << " " << idioma;
        } else {
          EXPECT_EQ(contar(tabela, "colspan"), 0u) << caso.tabela;
        }
      }
    }
  }
}

// Numbers start at 1, so the last of the seven groups, g = 6, is 007. It holds items 12 (the one
// kept, shown first with its size) and 13.
TEST(RelatorioHtml, GruposParecidosNumeradosComTresDigitos) {
  Pagina p;
  for (std::size_t g = 0; g < 7; ++g) {
    Item grande = item_em("/f/g" + std::to_string(g) + ".jpg");
    grande.largura = 4000;
    grande.altura = 3000;
    p.analise.itens.push_back(grande);
    p.analise.itens.push_back(item_em("/f/p" + std::to_string(g) + ".jpg"));
    p.analise.parecidas.push_back({{2 * g + 1}, 2 * g});
  }
  const std::string html = p.html();
  EXPECT_NE(
      html.find("<tr><td>007</td><td class=\"n\">/<wbr>f/<wbr>g6.jpg (4000 x 3000)</td><td class=\"n\">/<wbr>f/<wbr>"
                "p6.jpg (0 x 0)</td></tr>"),
      std::string::npos);
}

// Day 7 and month 3 tell the two orders apart: only English puts the month first here. The 59
// seconds are cut, not rounded up to 05:05.
TEST(RelatorioHtml, IdiomaDaPaginaEFormaDaData) {
  const struct {
    const char* codigo;
    const char* lang_dir;
    const char* data;
  } casos[] = {
      {"ar", "lang=\"ar\" dir=\"rtl\"", "07/03/2019 05:04"},
      {"pt-PT", "lang=\"pt-PT\" dir=\"ltr\"", "07/03/2019 05:04"},
      {"en", "lang=\"en\" dir=\"ltr\"", "03/07/2019 05:04"},
      {"de", "lang=\"de\" dir=\"ltr\"", "07.03.2019 05:04"},
      {"ja", "lang=\"ja\" dir=\"ltr\"", "2019/03/07 05:04"},
  };
  for (const auto& c : casos) {
    // Lives for one pass of the loop, so each language is undone before the next is set.
    Idioma idioma(c.codigo);
    Pagina p;
    p.analise.itens = {item_em("/f/a.jpg", data(2019, 3, 7, 5, 4, 59), FonteData::exif)};
    p.analise.unicas = {0};
    const std::string html = p.html();
    EXPECT_NE(html.find(c.lang_dir), std::string::npos) << c.codigo;
    EXPECT_NE(html.find(std::string("<td><span class=\"hora\">") + c.data + "</span><br>"), std::string::npos)
        << c.codigo;
  }
}

TEST(RelatorioHtml, ItemSemDataDizIssoUmaVezSo) {
  Idioma idioma("pt-BR");
  Pagina p;
  p.analise.itens = {item_em("/f/sem.jpg"), item_em("/f/com.jpg", data(2019, 3, 7), FonteData::nome)};
  p.analise.unicas = {0, 1};
  // The first copy lies under the default root, so its cell shows the path from there on; the
  // second photo has no copy.
  p.copias = {fs::path("/bib/Fotos organizadas/Sem data/sem.jpg"), std::nullopt};
  const std::string html = p.html();
  const auto tabela = ultima_tabela(html);
  EXPECT_NE(
      tabela.find("<tr><td>" + escapar_html(frase("fonte-nenhuma")) +
                  "</td><td class=\"n\">Sem data/<wbr>sem.jpg</td><td class=\"n\">/<wbr>f/<wbr>sem.jpg</td></tr>"),
      std::string::npos)
      << tabela;
  // The label fills the whole date cell of the undated photo and must not be repeated as its
  // source. The other row accounts for the single "hora".
  EXPECT_EQ(contar(tabela, frase("fonte-nenhuma")), 1u);
  EXPECT_EQ(contar(tabela, "class=\"hora\""), 1u);
}

// The library's path reads left to right in every language, Arabic included, and can wrap between its folders.
TEST(RelatorioHtml, CaminhoDaBibliotecaIsoladoDaFrase) {
  for (const char* codigo : {"pt-BR", "ar"}) {
    Idioma idioma(codigo);
    Pagina p;
    p.raiz = "/home/ana/Fotos organizadas (2)";
    const std::string html = p.html();
    const std::string isolado = "<b><bdi dir=\"ltr\">/<wbr>home/<wbr>ana/<wbr>Fotos organizadas (2)</bdi></b>";
    const auto intro = html.find("<p class=\"fraco\">");
    ASSERT_NE(intro, std::string::npos) << codigo;
    // The isolated path must be the first bold text after the introduction opens. The count below
    // then makes sure it is not shown a second time without isolation.
    EXPECT_EQ(html.find(isolado), html.find("<b>", intro)) << codigo;
    EXPECT_EQ(contar(html, "Fotos organizadas (2)"), 1u) << codigo;
  }
}

TEST(RelatorioHtml, RodadaParadaDizIssoNoTopo) {
  const struct {
    const char* codigo;
    std::uint64_t n;
  } casos[] = {{"pt-BR", 1}, {"pt-BR", 7}, {"en", 1}, {"ar", 7}, {"ja", 7}};
  for (const auto& c : casos) {
    Idioma idioma(c.codigo);
    Pagina p;
    p.resultado.interrompida = true;
    p.resultado.nao_copiadas = c.n;
    nucleo::ArgumentosDaFrase args;
    args.adicionar("n", c.n);
    // Tags on both sides pin the place: right after the title and before the introduction.
    const std::string aviso = "</h1><div class=\"parada\"><b>" + escapar_html(frase("rel-interrompida")) + "</b>" +
                              escapar_html(nucleo::traduzir_frase("rel-nao-copiadas", &args)) +
                              "</div><p class=\"fraco\">";
    const std::string html = p.html();
    EXPECT_NE(html.find(aviso), std::string::npos) << c.codigo << " " << c.n;
    // In the language of the page, not the fallback's, and with the count in it.
    if (std::string_view(c.codigo) != "pt-BR") {
      // If a language lacked this phrase and fell back to Portuguese, the expected text above
      // would fall back with it and still match. This check catches that.
      EXPECT_EQ(html.find(escapar_html(nucleo::traduzir_frase_em("pt-BR", "rel-interrompida"))), std::string::npos);
    }
    const auto inicio = html.find("class=\"parada\"");
    ASSERT_NE(inicio, std::string::npos) << c.codigo;
    const std::string_view caixa = std::string_view(html).substr(inicio, html.find("</div>", inicio) - inicio);
    // Likewise, a translation that dropped its argument would match itself above; here the count
    // must appear in digits, in Arabic as well.
    EXPECT_NE(caixa.find(std::to_string(c.n)), std::string_view::npos) << c.codigo << ": " << caixa;
  }
  // The two forms of Portuguese differ by the count.
  nucleo::ArgumentosDaFrase um, sete;
  um.adicionar("n", std::uint64_t{1});
  sete.adicionar("n", std::uint64_t{7});
  // The first two bytes are skipped, so a difference there, such as the digit of the count, is not
  // enough: the wording itself has to change.
  EXPECT_NE(nucleo::traduzir_frase_em("pt-BR", "rel-nao-copiadas", &um).substr(2),
            nucleo::traduzir_frase_em("pt-BR", "rel-nao-copiadas", &sete).substr(2));
  // A run that was not interrupted has no box. The quote in the search ties it to the class
  // attribute, so a style rule of that name does not count.
  Pagina inteira;
  EXPECT_EQ(inteira.html().find("parada\""), std::string::npos);
}

TEST(TextoCopia, CaminhoRelativoARaiz) {
  // Four cases by index: under the root, outside it, not copied, and a name with a lone byte that
  // is not valid UTF-8.
  TabelaCopias t = {fs::path("/bib/Fotos/2019/03 - mar\u00e7o/a.jpg"), fs::path("/outro/b.jpg"), std::nullopt,
                    fs::path("/bib/Fotos/caf\xe9.jpg")};
  EXPECT_EQ(texto_copia(t, "/bib/Fotos", 0), "2019/03 - mar\u00e7o/a.jpg");
  // A slash at the end of the root changes nothing.
  EXPECT_EQ(texto_copia(t, "/bib/Fotos/", 0), "2019/03 - mar\u00e7o/a.jpg");
  // Outside the root the full path is kept.
  EXPECT_EQ(texto_copia(t, "/bib/Fotos", 1), "/outro/b.jpg");
  EXPECT_EQ(texto_copia(t, "/bib/Fotos", 2), frase("rel-nao-copiada"));
  // The invalid byte becomes U+FFFD, so the text is always valid UTF-8 for the page.
  EXPECT_EQ(texto_copia(t, "/bib/Fotos", 3), "caf\uFFFD.jpg");
  // An index past the end of the table reads as not copied.
  EXPECT_EQ(texto_copia(t, "/bib/Fotos", 9), frase("rel-nao-copiada"));
}

}  // namespace
}  // namespace fotos
