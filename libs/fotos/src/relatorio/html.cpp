// The HTML report: one self-contained page, written through EscritorHtml, which keeps text and markup apart.
#include <array>

#include "base/biblioteca.hpp"
#include "base/tempo.hpp"
#include "nucleo/frases.hpp"
#include "nucleo/idioma.hpp"
#include "nucleo/nomes.hpp"
#include "nucleo/texto.hpp"
#include "relatorio/relatorio.hpp"

namespace fotos {
namespace {

// Names break at their path separators, and inside a name only when nothing else fits (never below a width that
// holds a camera's file name, so a short column is not squeezed to break one); a date is never broken. A cell of
// names reads left to right, as paths do, also when a folder has an Arabic name.
constexpr std::array<std::string_view, 9> FOLHA_DE_ESTILO = {
    ":root{color-scheme:light dark;--fundo:#f6f8fa;--cartao:#fff;--texto:#14202b;--fraco:#5b6b78;--linha:#dde3e8;"
    "--marca:#0f9aa8}",
    "@media (prefers-color-scheme:dark){:root{--fundo:#0e151b;--cartao:#151f27;--texto:#e6edf2;--fraco:#93a3b0;"
    "--linha:#24323d}}",
    "body{margin:0;background:var(--fundo);color:var(--texto);font:15px/1.5 system-ui,Segoe UI,sans-serif}",
    "main{max-width:980px;margin:0 auto;padding:28px 16px 60px}h1{margin:0 0 4px;font-size:24px}h2{margin:32px 0 "
    "10px;font-size:18px}",
    ".fraco{color:var(--fraco)}.cartoes{display:grid;grid-template-columns:repeat(auto-fit,minmax(170px,1fr));gap:"
    "10px;margin-top:18px}",
    ".c{background:var(--cartao);border:1px solid var(--linha);border-radius:10px;padding:12px 14px}.c b{display:"
    "block;font-size:22px;color:var(--marca)}",
    "table{width:100%;border-collapse:collapse;background:var(--cartao);border:1px solid var(--linha);border-radius:"
    "10px;overflow:hidden;font-size:13px}",
    "td,th{text-align:start;padding:7px 10px;border-top:1px solid var(--linha);vertical-align:top;unicode-bidi:"
    "plaintext}.n{overflow-wrap:anywhere;min-width:min(11em,20vw);direction:ltr;unicode-bidi:isolate}th{border-top:0;"
    "color:var(--fraco);font-weight:600}",
    ".hora{white-space:nowrap}.parada{margin:14px 0 10px;padding:12px 14px;border:1px solid #d9822b;border-radius:"
    "10px;background:rgba(217,130,43,.12)}.parada b{display:block;margin-bottom:2px}",
};

std::string frase(std::string_view id) { return nucleo::traduzir_frase(id); }

std::string frase_n(std::string_view id, std::uint64_t n) {
  nucleo::ArgumentosDaFrase args;
  args.adicionar("n", n);
  return nucleo::traduzir_frase(id, &args);
}

std::string frase_n_tamanho(std::string_view id, std::uint64_t n, std::uint64_t bytes) {
  nucleo::ArgumentosDaFrase args;
  args.adicionar("n", n);
  args.adicionar("tamanho", nucleo::tamanho_legivel(bytes));
  return nucleo::traduzir_frase(id, &args);
}

std::string frase_pasta(std::string_view id, std::string pasta) {
  nucleo::ArgumentosDaFrase args;
  args.adicionar("pasta", std::move(pasta));
  return nucleo::traduzir_frase(id, &args);
}

std::string_view formato_de_data(std::string_view codigo) {
  if (codigo == "en") return "%m/%d/%Y %H:%M";
  if (codigo == "de") return "%d.%m.%Y %H:%M";
  if (codigo == "ja") return "%Y/%m/%d %H:%M";
  return "%d/%m/%Y %H:%M";
}

// The page as it is written: `texto` escapes what it is given (names, paths, phrases, numbers) and `marcacao`
// writes the page's own markup as it is. Nothing else writes into the page, so every text is escaped exactly once.
class EscritorHtml {
 public:
  EscritorHtml& marcacao(std::string_view m) {
    s_ += m;
    return *this;
  }
  EscritorHtml& texto(std::string_view t) {
    s_ += escapar_html(t);
    return *this;
  }
  EscritorHtml& texto(std::uint64_t n) { return texto(std::to_string(n)); }
  // A path, escaped, with a line-break opportunity after each separator, so that a long path wraps between its
  // folders and never inside a name that fits its line.
  EscritorHtml& caminho(std::string_view c) {
    for (const char ch : escapar_html(c)) {
      s_.push_back(ch);
      if (ch == '/') s_ += "<wbr>";
    }
    return *this;
  }
  std::string pagina() && { return std::move(s_); }

 private:
  std::string s_;
};

// Stands in a phrase for an argument that the page writes itself (never in a phrase or a name).
constexpr std::string_view LUGAR_DO_ARGUMENTO = "\x1F";

class Pagina {
 public:
  explicit Pagina(const DadosRelatorio& d) : d_(d) {}

  std::string montar() && {
    cabeca();
    cartoes();
    fontes();
    if (!d_.analise.iguais.empty()) iguais();
    if (!d_.analise.parecidas.empty()) parecidas();
    sem_data();
    if (!d_.resultado.problemas.empty()) problemas();
    todas();
    h_.marcacao("</table></main></body></html>");
    return std::move(h_).pagina();
  }

 private:
  void local(Indice i) { h_.caminho(mostrar_local(d_.itens.at(i).onde)); }

  void tamanho(Indice i) {
    const Item& item = d_.itens.at(i);
    h_.texto(" (" + std::to_string(item.largura.value_or(0)) + " x " + std::to_string(item.altura.value_or(0)) + ")");
  }

  void cabeca() {
    const std::string codigo(nucleo::idioma_atual());
    const std::string titulo = frase("rel-titulo");
    h_.marcacao("<!doctype html><html lang=\"").texto(codigo).marcacao("\" dir=\"");
    h_.marcacao(codigo == "ar" ? "rtl" : "ltr");
    h_.marcacao(
        "\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">"
        "\n<title>");
    h_.texto(titulo).marcacao("</title><style>\n");
    for (auto linha : FOLHA_DE_ESTILO) h_.marcacao(linha).marcacao("\n");
    h_.marcacao("</style></head><body><main>\n<h1>").texto(titulo).marcacao("</h1>");
    if (d_.resultado.interrompida) {
      h_.marcacao("<div class=\"parada\"><b>").texto(frase("rel-interrompida")).marcacao("</b>");
      h_.texto(frase_n("rel-nao-copiadas", d_.resultado.nao_copiadas)).marcacao("</div>");
    }
    h_.marcacao("<p class=\"fraco\">");
    // The introduction names the library folder in bold, where the phrase puts it, isolated as a left-to-right
    // text so that its separators stay in place inside a right-to-left sentence.
    const std::string intro = frase_pasta("rel-intro", std::string(LUGAR_DO_ARGUMENTO));
    std::string_view resto = intro;
    for (auto onde = resto.find(LUGAR_DO_ARGUMENTO); onde != std::string_view::npos;
         onde = resto.find(LUGAR_DO_ARGUMENTO)) {
      h_.texto(resto.substr(0, onde)).marcacao("<b><bdi dir=\"ltr\">").caminho(nucleo::mostrar_caminho(d_.raiz));
      h_.marcacao("</bdi></b>");
      resto.remove_prefix(onde + LUGAR_DO_ARGUMENTO.size());
    }
    h_.texto(resto).marcacao("</p>\n");
  }

  void cartao(std::uint64_t n, const std::string& texto) {
    h_.marcacao("<div class=\"c\"><b>").texto(n).marcacao("</b>").texto(texto).marcacao("</div>\n");
  }

  void cartoes() {
    const auto& r = d_.analise.resumo;
    const auto& o = d_.resultado;
    h_.marcacao("<div class=\"cartoes\">\n");
    cartao(r.arquivos, frase_n_tamanho("rel-lidos", r.arquivos, r.bytes));
    cartao(o.copiadas, frase_n("rel-na-biblioteca", o.copiadas));
    cartao(o.iguais_deixadas, frase_n_tamanho("rel-iguais", o.iguais_deixadas, o.bytes_economizados));
    cartao(o.para_revisar, frase_n("rel-parecidas", o.para_revisar));
    cartao(r.datas_corrigidas, frase_n("rel-datas", r.datas_corrigidas));
    cartao(o.sem_data, frase_n("rel-sem-data", o.sem_data));
    // What went wrong is counted at the top, where it cannot be missed, when anything did.
    if (!o.problemas.empty()) cartao(o.problemas.size(), frase_n("rel-problemas-n", o.problemas.size()));
    h_.marcacao("</div>");
  }

  void secao(const std::string& titulo, const std::string* nota, std::initializer_list<std::string_view> colunas) {
    h_.marcacao("<h2>").texto(titulo).marcacao("</h2>");
    if (nota) h_.marcacao("<p class=\"fraco\">").texto(*nota).marcacao("</p>");
    h_.marcacao("<table><tr>");
    for (auto id : colunas) h_.marcacao("<th>").texto(frase(id)).marcacao("</th>");
    h_.marcacao("</tr>");
  }

  // The row that ends a table cut at LINHAS_POR_TABELA: how many more there are, and where all of them are listed.
  void resto(std::size_t total, int colunas) {
    if (total <= LINHAS_POR_TABELA) return;
    h_.marcacao("<tr><td colspan=\"").texto(static_cast<std::uint64_t>(colunas)).marcacao("\" class=\"fraco\">");
    h_.texto(frase_n("rel-mais", total - LINHAS_POR_TABELA)).marcacao("</td></tr>");
  }

  // A row of plain text cells.
  void linha(std::initializer_list<std::string_view> celulas) {
    h_.marcacao("<tr>");
    for (const auto c : celulas) h_.marcacao("<td>").texto(c).marcacao("</td>");
    h_.marcacao("</tr>");
  }

  void fontes() {
    secao(frase("rel-de-onde"), nullptr, {"rel-fonte", "rel-fotos"});
    for (const auto& [fonte, n] : d_.analise.resumo.por_fonte) linha({frase(id_frase_fonte(fonte)), std::to_string(n)});
    h_.marcacao("</table><p class=\"fraco\">");
    h_.texto(frase_n("rel-gravadas", d_.resultado.datas_gravadas)).texto(" ");
    h_.texto(frase_n("rel-ajustadas", d_.resultado.datas_ajustadas)).marcacao("</p>");
  }

  void iguais() {
    secao(frase("rel-repetidas"), nullptr, {"rel-ficou", "rel-copias-fora"});
    std::size_t linhas = 0;
    for (const auto& g : d_.analise.iguais) {
      if (linhas++ == LINHAS_POR_TABELA) break;
      h_.marcacao("<tr><td class=\"n\">");
      local(g.fica);
      h_.marcacao("<br><span class=\"fraco\">").caminho(texto_copia(d_.copias, d_.raiz, g.fica));
      h_.marcacao("</span></td><td class=\"n\">");
      for (std::size_t j = 0; j < g.outras.size(); ++j) {
        if (j) h_.marcacao("<br>");
        local(g.outras[j]);
      }
      h_.marcacao("</td></tr>");
    }
    resto(d_.analise.iguais.size(), 2);
    h_.marcacao("</table>");
  }

  void parecidas() {
    const std::string nota = frase_pasta("rel-parecidas-explica", frase("pasta-parecidas"));
    secao(frase("rel-parecidas-titulo"), &nota, {"rel-grupo", "rel-ficou", "rel-para-revisar"});
    for (std::size_t g = 0; g < d_.analise.parecidas.size() && g < LINHAS_POR_TABELA; ++g) {
      const auto& grupo = d_.analise.parecidas[g];
      h_.marcacao("<tr><td>").texto(numero_do_grupo(g + 1)).marcacao("</td><td class=\"n\">");
      local(grupo.fica);
      tamanho(grupo.fica);
      h_.marcacao("</td><td class=\"n\">");
      for (std::size_t j = 0; j < grupo.outras.size(); ++j) {
        if (j) h_.marcacao("<br>");
        local(grupo.outras[j]);
        tamanho(grupo.outras[j]);
      }
      h_.marcacao("</td></tr>");
    }
    resto(d_.analise.parecidas.size(), 3);
    h_.marcacao("</table>");
  }

  void sem_data() {
    std::vector<Indice> sem;
    for (Indice k : d_.analise.unicas) {
      if (d_.itens.at(k).fonte_data == FonteData::nenhuma) sem.push_back(k);
    }
    if (sem.empty()) return;
    const std::string pasta = frase("pasta-sem-data");
    const std::string nota = frase_pasta("rel-sem-data-explica", pasta);
    secao(pasta, &nota, {"rel-foto"});
    for (std::size_t i = 0; i < sem.size() && i < LINHAS_POR_TABELA; ++i) {
      h_.marcacao("<tr><td class=\"n\">");
      local(sem[i]);
      h_.marcacao("</td></tr>");
    }
    resto(sem.size(), 1);
    h_.marcacao("</table>");
  }

  void problemas() {
    secao(frase("rel-problemas"), nullptr, {"rel-arquivo", "rel-o-que-houve"});
    const auto& lista = d_.resultado.problemas;
    for (std::size_t i = 0; i < lista.size() && i < LINHAS_POR_TABELA; ++i) {
      h_.marcacao("<tr><td class=\"n\">").caminho(nucleo::utf8_com_substituicao(lista[i].item)).marcacao("</td><td>");
      h_.texto(nucleo::utf8_com_substituicao(lista[i].motivo)).marcacao("</td></tr>");
    }
    resto(lista.size(), 2);
    h_.marcacao("</table>");
  }

  void todas() {
    secao(frase("rel-todas"), nullptr, {"rel-data", "rel-na-biblioteca-col", "rel-original"});
    const auto& unicas = d_.analise.unicas;
    for (std::size_t i = 0; i < unicas.size() && i < LINHAS_POR_TABELA; ++i) {
      const Item& item = d_.itens.at(unicas[i]);
      // An undated item says so once: its date source would only repeat it.
      if (item.data) {
        h_.marcacao("<tr><td><span class=\"hora\">");
        h_.texto(formatar_data(*item.data, formato_de_data(nucleo::idioma_atual())));
        h_.marcacao("</span><br><span class=\"fraco\">").texto(frase(id_frase_fonte(item.fonte_data)));
        h_.marcacao("</span></td><td class=\"n\">");
      } else {
        h_.marcacao("<tr><td>").texto(frase("fonte-nenhuma")).marcacao("</td><td class=\"n\">");
      }
      h_.caminho(texto_copia(d_.copias, d_.raiz, unicas[i])).marcacao("</td><td class=\"n\">");
      local(unicas[i]);
      h_.marcacao("</td></tr>");
    }
    resto(unicas.size(), 3);
  }

  const DadosRelatorio& d_;
  EscritorHtml h_;
};

}  // namespace

std::string escapar_html(std::string_view texto) {
  std::string s;
  s.reserve(texto.size());
  for (char c : texto) {
    switch (c) {
      case '&': s += "&amp;"; break;
      case '<': s += "&lt;"; break;
      case '>': s += "&gt;"; break;
      case '"': s += "&quot;"; break;
      default: s.push_back(c);
    }
  }
  return s;
}

std::string texto_copia(const TabelaCopias& copias, const Caminho& raiz, Indice indice) {
  if (indice >= copias.size() || !copias[indice]) return frase("rel-nao-copiada");
  const Caminho& copia = *copias[indice];
  // Lexical: the copy was made under the root by this run, so no link has to be followed.
  auto r = copia.begin();
  auto p = raiz.begin();
  for (; p != raiz.end() && r != copia.end(); ++p, ++r) {
    if (*p != *r) break;
  }
  const bool dentro = p == raiz.end() || (std::next(p) == raiz.end() && p->empty());
  if (!dentro || r == copia.end()) return nucleo::mostrar_caminho(copia);
  Caminho relativo;
  for (; r != copia.end(); ++r) relativo /= *r;
  return nucleo::mostrar_caminho(relativo);
}

std::string relatorio_html(const DadosRelatorio& dados) { return Pagina(dados).montar(); }

}  // namespace fotos
