/*
 * Turns phrase-file text into a tree of messages and renders those messages for one language.
 * Parsing is recursive descent over a single byte cursor: a message reads a pattern, a pattern
 * reads placeables, and a selector reads variants that hold patterns again. The first failure is
 * latched with its place and unwinds the whole parse, so a caller gets either a complete resource
 * or one error. Rendering walks the same tree recursively, choosing one variant per selector by
 * number, plural category or text. A bundle has to be filled before it is shared between threads,
 * since adding messages takes no lock.
 */
#include "fluent.hpp"

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "nucleo/texto.hpp"

namespace nucleo::fluent {
namespace {

// Starting value for the running minimum of indents when a pattern has its first placeable on the
// opening line. It is never subtracted from anything: any continuation line lowers it first, and
// without one there is no indentation to cut.
constexpr std::size_t SEM_LIMITE = std::numeric_limits<std::size_t>::max();

// The plural categories a variant key may name; any other identifier could never match a count.
constexpr std::array<std::string_view, 6> CATEGORIAS_PLURAIS = {"zero", "one", "two", "few", "many", "other"};

bool letra_ascii(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Blank lines between pattern lines, with the indentation of the line that follows them. Fluent drops the common
// indentation of a multiline value, so the indent length is kept until the whole pattern is known.
struct Recuo {
  std::string valor;  // "\n" per line end, then the spaces of the indentation
  std::size_t tamanho = 0;
};

using Peca = std::variant<std::string, Recuo, Elemento>;

// Holds a view, so the source text must outlive the reader. The cursor and the failure flag are
// never reset, which makes an instance good for one call of ler().
class Leitor {
 public:
  explicit Leitor(std::string_view fonte) : f_(fonte) {}

  std::optional<Recurso> ler() {
    Recurso recurso;
    // Tested before the UTF-8 check because a BOM is itself valid UTF-8; without this test it
    // would be reported as an unexpected line.
    if (f_.substr(0, 3) == "\xEF\xBB\xBF") return falhar("byte order mark (BOM) at the start");
    if (!utf8_valido(f_)) return falhar_em(primeiro_utf8_invalido(), "invalid UTF-8");
    while (p_ < f_.size()) {
      const char c = f_[p_];
      if (c == '#') {
        if (!comentario()) return std::nullopt;
      } else if (c == ' ' || c == '\r' || c == '\n') {
        while (p_ < f_.size() && f_[p_] == ' ') ++p_;
        if (!fim_de_linha()) return falhar("indented text outside a message");
      } else if (c == '-') {
        return falhar("terms (-name) are not accepted");
      } else if (letra_ascii(c)) {
        auto m = mensagem();
        if (!m) return std::nullopt;
        recurso.mensagens.push_back(std::move(*m));
      } else {
        return falhar("unexpected line: expected a message, a comment or a blank line");
      }
    }
    return recurso;
  }

  ErroSintaxe erro() const { return erro_; }

 private:
  std::nullopt_t falhar(std::string motivo) { return falhar_em(p_, std::move(motivo)); }

  std::nullopt_t falhar_em(std::size_t onde, std::string motivo) {
    if (!falhou_) {
      falhou_ = true;
      erro_.linha = 1;
      std::size_t inicio_linha = 0;
      for (std::size_t i = 0; i < onde && i < f_.size(); ++i) {
        if (f_[i] == '\n') {
          ++erro_.linha;
          inicio_linha = i + 1;
        }
      }
      erro_.coluna = onde - inicio_linha + 1;
      erro_.motivo = std::move(motivo);
    }
    return std::nullopt;
  }

  // The bool counterpart of falhar, for the steps that return success or failure and no value.
  bool recusar(std::string motivo) { return recusar_em(p_, std::move(motivo)); }
  bool recusar_em(std::size_t onde, std::string motivo) {
    falhar_em(onde, std::move(motivo));
    return false;
  }

  // Walks one character at a time (a valid one is 1 to 4 bytes long), so that the place is that of the bad byte and
  // not of the first multi-byte character, and the walk stays linear.
  std::size_t primeiro_utf8_invalido() const {
    std::size_t i = 0;
    while (i < f_.size()) {
      std::size_t n = 1;
      while (n <= 4 && !utf8_valido(f_.substr(i, n))) ++n;
      if (n > 4) break;
      i += n;
    }
    return i;
  }

  bool fim() const { return p_ >= f_.size(); }
  // Gives '\0' at the end of the text, so callers can compare with an expected character without a
  // bounds check of their own.
  char atual() const { return fim() ? '\0' : f_[p_]; }

  // A line end ("\r\n" or "\n") or the end of the text; consumes the line end.
  bool fim_de_linha() {
    if (fim()) return true;
    if (f_[p_] == '\n') {
      ++p_;
      return true;
    }
    if (f_[p_] == '\r' && p_ + 1 < f_.size() && f_[p_ + 1] == '\n') {
      p_ += 2;
      return true;
    }
    return false;
  }

  void pular_espacos() {
    while (!fim() && f_[p_] == ' ') ++p_;
  }

  // Spaces and line ends, as Fluent allows inside a placeable.
  bool pular_branco() {
    for (;;) {
      pular_espacos();
      if (fim()) return true;
      if (f_[p_] == '\n' || f_[p_] == '\r') {
        if (!fim_de_linha()) return recusar("CR without LF");
        continue;
      }
      if (f_[p_] == '\t') return recusar("a tab is not white space in Fluent");
      return true;
    }
  }

  // Accepts one to three '#', then either a line end or a space and free text. The bare form is
  // tested first because it has no space to look for.
  bool comentario() {
    std::size_t n = 0;
    while (!fim() && f_[p_] == '#') {
      ++n;
      ++p_;
    }
    if (n > 3) return recusar("comment with more than three #");
    if (fim() || fim_de_linha()) return true;
    if (f_[p_] != ' ') return recusar("comment without a space after #");
    while (!fim() && f_[p_] != '\r' && f_[p_] != '\n') ++p_;
    if (!fim_de_linha()) return recusar("CR without LF");
    return true;
  }

  // One ASCII letter, then letters, digits, '_' or '-'. The cursor ends on the first byte that
  // does not fit, and it is up to the caller to decide whether that byte is allowed there.
  std::optional<std::string> identificador() {
    const std::size_t ini = p_;
    if (!letra_ascii(atual())) return falhar("invalid identifier");
    ++p_;
    while (!fim() && (letra_ascii(f_[p_]) || digito_ascii(f_[p_]) || f_[p_] == '_' || f_[p_] == '-')) ++p_;
    return std::string(f_.substr(ini, p_ - ini));
  }

  std::optional<Mensagem> mensagem() {
    Mensagem m;
    auto id = identificador();
    if (!id) return std::nullopt;
    m.id = std::move(*id);
    pular_espacos();
    if (atual() != '=') return falhar("expected '=' after \"" + m.id + "\"");
    ++p_;
    pular_espacos();
    // Remembered because padrao() can move past blank lines before it finds that there is no
    // value; the error should point just after the '='.
    const std::size_t inicio_valor = p_;
    auto valor = padrao();
    // An empty result from padrao() means either a recorded error or simply no value. The flag
    // tells them apart and must be tested first.
    if (falhou_) return std::nullopt;
    if (!valor) return falhar_em(inicio_valor, "the message \"" + m.id + "\" has no value");
    m.valor = std::move(*valor);
    if (!depois_do_padrao(false)) return std::nullopt;
    return m;
  }

  // Where a pattern stopped: the end of the text, the start of the next entry, or (inside a selector) the next
  // variant or the closing brace. Everything else that Fluent would read there is refused.
  bool depois_do_padrao(bool em_selecao) {
    if (fim()) return true;
    const char c = f_[p_];
    if (c == '.') return recusar("attributes are not accepted");
    if (c == '[' || c == '*') return em_selecao || recusar("variant outside a selector");
    if (c == '}') return em_selecao || recusar("'}' without '{'");
    // This also lets an unfinished selector through when text starts in the first column;
    // placeable() then refuses it because the '}' is not there.
    if (p_ > 0 && f_[p_ - 1] == '\n') return true;  // the next entry starts at the beginning of a line
    return recusar("unexpected text after the value");
  }

  // The text of one line up to a placeable or the line end.
  std::string trecho() {
    const std::size_t ini = p_;
    while (!fim() && f_[p_] != '{' && f_[p_] != '}' && f_[p_] != '\r' && f_[p_] != '\n') ++p_;
    return std::string(f_.substr(ini, p_ - ini));
  }

  // Takes one of three routes: a brace on the first line, a continuation on later lines, or a
  // single line of text. The first two go on in elementos(), which needs every piece before it can
  // cut the common indent. Callers skip leading spaces beforehand, so a non-empty first piece does
  // not begin with one.
  std::optional<Padrao> padrao() {
    std::string primeiro = trecho();
    if (atual() == '{' || atual() == '}') {
      std::vector<Peca> pecas;
      if (!primeiro.empty()) pecas.emplace_back(std::move(primeiro));
      return elementos(std::move(pecas), SEM_LIMITE);
    }
    auto recuo = recuar();
    if (falhou_) return std::nullopt;
    if (recuo) {
      std::vector<Peca> pecas;
      const std::size_t tamanho = recuo->tamanho;
      if (!primeiro.empty()) {
        pecas.emplace_back(std::move(primeiro));
      } else {
        // A value that starts on the next line: its leading line ends are not part of it.
        recuo->valor.erase(0, recuo->valor.find_first_not_of('\n'));
      }
      pecas.emplace_back(std::move(*recuo));
      return elementos(std::move(pecas), tamanho);
    }
    if (!primeiro.empty()) {
      primeiro.erase(primeiro.find_last_not_of(' ') + 1);
      return Padrao{Texto{std::move(primeiro)}};
    }
    return std::nullopt;
  }

  // Blank after a line: a continuation of the pattern when the next line is indented text or a placeable.
  std::optional<Recuo> recuar() {
    const std::size_t ini = p_;
    for (;;) {
      pular_espacos();
      if (fim()) break;
      if (f_[p_] == '\n' || f_[p_] == '\r') {
        if (!fim_de_linha()) return falhar("CR without LF");
        continue;
      }
      break;
    }
    if (fim()) return std::nullopt;
    const char c = f_[p_];
    // These characters open an attribute, a variant or a closing brace when they come first on a
    // line, so they end the pattern even when indented. Further along a line, '.', '[' and '*' are
    // plain text.
    if (c == '.' || c == '[' || c == '*' || c == '}') return std::nullopt;
    if (c == '\t' && p_ > ini && (f_[p_ - 1] == ' ' || f_[p_ - 1] == '\n'))
      return falhar("tab in the indentation (only spaces indent in Fluent)");
    // Text needs at least one space of indent, otherwise it is the start of the next entry. A '{'
    // continues the pattern even in the first column.
    if (c != '{' && !(p_ > ini && f_[p_ - 1] == ' ')) return std::nullopt;
    if (c != '{') {
      // Fluent indents with spaces only; other white space at the start of an indented line is read differently
      // by different implementations, so it is refused.
      const std::string_view linha = f_.substr(p_, f_.find('\n', p_) - p_);
      if (aparar_espacos(linha).data() != linha.data())
        return falhar("white space other than U+0020 in the indentation");
    }
    const std::string_view branco = f_.substr(ini, p_ - ini);
    Recuo r;
    std::size_t espacos = 0;
    // Spaces on blank lines are forgotten at each "\n", so they neither reach the value nor lower
    // the common indent. A blank of "\n  \n    " becomes "\n\n" plus four spaces, with tamanho 4.
    for (std::size_t i = 0; i < branco.size(); ++i) {
      const char b = branco[i];
      if (b == ' ') {
        ++espacos;
      } else if (b == '\n') {
        r.valor.push_back('\n');
        espacos = 0;
      }  // '\r' of CR LF is dropped: values hold "\n" line ends
    }
    r.valor.append(espacos, ' ');
    r.tamanho = espacos;
    return r;
  }

  // Gathers pieces until the pattern ends, then joins them with the common indent removed.
  // recuo_comum starts at the indent the caller has already seen, or at SEM_LIMITE if there was
  // none.
  std::optional<Padrao> elementos(std::vector<Peca> pecas, std::size_t recuo_comum) {
    for (;;) {
      std::string t = trecho();
      if (!t.empty()) {
        pecas.emplace_back(std::move(t));
        continue;
      }
      if (atual() == '{') {
        auto e = placeable();
        if (!e) return std::nullopt;
        pecas.emplace_back(std::move(*e));
        continue;
      }
      // A selector's own '}' does not get this far when it stands on its own line, since recuar()
      // stops before it. One placed after text on a variant's line is refused here.
      if (atual() == '}') return falhar("'}' without '{'");
      auto recuo = recuar();
      if (falhou_) return std::nullopt;
      if (recuo) {
        recuo_comum = std::min(recuo_comum, recuo->tamanho);
        pecas.emplace_back(std::move(*recuo));
        continue;
      }
      break;
    }
    // pecas cannot be empty here: the caller passed a piece, or the loop added one or returned.
    // Only the very end of the pattern is trimmed, and a text of nothing but spaces becomes empty
    // and is dropped below.
    if (auto* ultimo = std::get_if<std::string>(&pecas.back())) ultimo->erase(ultimo->find_last_not_of(' ') + 1);

    Padrao padrao;
    // Merges neighbouring text, so line breaks and the lines around them end up in one Texto and
    // empty pieces leave no element.
    const auto juntar_texto = [&](std::string s) {
      if (s.empty()) return;
      if (!padrao.empty()) {
        if (auto* t = std::get_if<Texto>(&padrao.back())) {
          t->texto += s;
          return;
        }
      }
      padrao.emplace_back(Texto{std::move(s)});
    };
    for (auto& peca : pecas) {
      if (auto* s = std::get_if<std::string>(&peca)) {
        juntar_texto(std::move(*s));
      } else if (auto* r = std::get_if<Recuo>(&peca)) {
        // The length cannot go below zero: valor ends in tamanho spaces, and recuo_comum is the
        // smallest of those sizes. With indents of 4 and 6 the common part is 4, leaving "\n" for
        // the first line and "\n  " for the second.
        juntar_texto(r->valor.substr(0, r->valor.size() - recuo_comum));
      } else {
        padrao.push_back(std::move(std::get<Elemento>(peca)));
      }
    }
    return padrao;
  }

  // Must be called with the cursor on '{'. It reads "$name" followed by '}' for a plain variable
  // or by "->" for a selector, whose variants can contain placeables of their own through
  // padrao().
  std::optional<Elemento> placeable() {
    ++p_;  // '{'
    if (!pular_branco()) return std::nullopt;
    const char c = atual();
    if (c == '{') return falhar("a placeable inside a placeable is not accepted");
    if (c == '"' || c == '-' || digito_ascii(c)) return falhar("literals and terms are not accepted in a placeable");
    if (c != '$') {
      if (letra_ascii(c)) return falhar("message references and functions are not accepted");
      return falhar("invalid expression");
    }
    ++p_;
    auto nome = identificador();
    if (!nome) return std::nullopt;
    if (atual() == '.' || atual() == '(') return falhar("variable followed by '.' or '('");
    if (!pular_branco()) return std::nullopt;
    if (atual() == '}') {
      ++p_;
      return Elemento{Variavel{std::move(*nome)}};
    }
    if (f_.substr(p_, 2) != "->") return falhar("placeable without '}'");
    p_ += 2;
    pular_espacos();
    // fim() is tested separately because fim_de_linha() accepts the end of the text, and a
    // selector cut off there has no variants.
    if (fim() || !fim_de_linha()) return falhar("variants start on the line after '->'");
    auto selecao = std::make_shared<Selecao>();
    selecao->variavel = std::move(*nome);
    if (!variantes(*selecao)) return std::nullopt;
    if (!pular_branco()) return std::nullopt;
    if (atual() != '}') return falhar("selector without '}'");
    ++p_;
    // Frozen as const once filled, so copies of a pattern can share the one selector instead of
    // duplicating its variants.
    return Elemento{std::shared_ptr<const Selecao>(std::move(selecao))};
  }

  // Reads variants until something other than '[' or '*' follows, leaving the closing brace to
  // placeable(). On success there is at least one variant and exactly one default, so sel.padrao
  // is a valid index; escolher() relies on this without checking.
  bool variantes(Selecao& sel) {
    bool tem_padrao = false;
    for (;;) {
      if (!pular_branco()) return false;
      // Errors about the variant as a whole point at its '*' or '[', not at where reading stopped.
      const std::size_t inicio = p_;
      bool padrao_aqui = false;
      if (atual() == '*') {
        padrao_aqui = true;
        ++p_;
        if (atual() != '[') return recusar("expected '[' after '*'");
      }
      if (atual() != '[') break;
      ++p_;
      if (!pular_branco()) return false;
      Chave chave;
      if (digito_ascii(atual()) || atual() == '-') {
        if (!numero(chave)) return false;
      } else {
        auto nome = identificador();
        if (!nome) return false;
        if (std::find(CATEGORIAS_PLURAIS.begin(), CATEGORIAS_PLURAIS.end(), *nome) == CATEGORIAS_PLURAIS.end())
          return recusar_em(inicio, "variant key \"" + *nome + "\" is not a plural category");
        chave.nome = std::move(*nome);
      }
      if (!pular_branco()) return false;
      if (atual() != ']') return recusar("expected ']'");
      ++p_;
      pular_espacos();
      // Numeric keys are compared by value, not by spelling, so [1] and [1.0] count as the same
      // key.
      for (const auto& v : sel.variantes) {
        if (v.chave.numerica == chave.numerica && v.chave.numero == chave.numero && v.chave.nome == chave.nome)
          return recusar_em(inicio, "chave de variante repetida");
      }
      auto valor = padrao();
      if (falhou_) return false;
      if (!valor) return recusar_em(inicio, "variante sem valor");
      if (!depois_do_padrao(true)) return false;
      if (padrao_aqui) {
        if (tem_padrao) return recusar_em(inicio, "more than one default variant (*)");
        tem_padrao = true;
        // Taken before the push_back below, so the current size is the index this variant is about
        // to get.
        sel.padrao = sel.variantes.size();
      }
      sel.variantes.push_back(Variante{std::move(chave), std::move(*valor)});
    }
    if (sel.variantes.empty()) return recusar("selector without variants");
    if (!tem_padrao) return recusar("selector without a default variant (*)");
    return true;
  }

  // The shape is checked by hand first because from_chars is laxer: it would also take "1." or
  // "-inf". What remains for it to refuse is a value out of range for a double.
  bool numero(Chave& chave) {
    const std::size_t ini = p_;
    if (atual() == '-') ++p_;
    if (!digito_ascii(atual())) return recusar("invalid number");
    while (digito_ascii(atual())) ++p_;
    if (atual() == '.') {
      ++p_;
      if (!digito_ascii(atual())) return recusar("invalid number");
      while (digito_ascii(atual())) ++p_;
    }
    const std::string_view texto = f_.substr(ini, p_ - ini);
    double v = 0;
    const auto r = std::from_chars(texto.data(), texto.data() + texto.size(), v);
    if (r.ec != std::errc() || r.ptr != texto.data() + texto.size()) return recusar_em(ini, "invalid number");
    chave.numerica = true;
    chave.numero = v;
    return true;
  }

  std::string_view f_;
  std::size_t p_ = 0;
  bool falhou_ = false;
  ErroSintaxe erro_;
};

// A selector's own variable is noted before those inside its variants, and all the variants are
// visited, not just the default. The linear search keeps first-use order.
void juntar_variaveis(const Padrao& padrao, std::vector<std::string>& nomes) {
  const auto anotar = [&](const std::string& n) {
    if (std::find(nomes.begin(), nomes.end(), n) == nomes.end()) nomes.push_back(n);
  };
  for (const auto& e : padrao) {
    if (const auto* v = std::get_if<Variavel>(&e)) {
      anotar(v->nome);
    } else if (const auto* s = std::get_if<std::shared_ptr<const Selecao>>(&e)) {
      anotar((*s)->variavel);
      for (const auto& var : (*s)->variantes) juntar_variaveis(var.valor, nomes);
    }
  }
}

}  // namespace

Resultado<Recurso, std::vector<ErroSintaxe>> ler_recurso(std::string_view fonte) {
  Leitor leitor(fonte);
  auto recurso = leitor.ler();
  if (!recurso) return Falha{std::vector<ErroSintaxe>{leitor.erro()}};
  return std::move(*recurso);
}

std::string depurar(const std::vector<ErroSintaxe>& erros) {
  std::string s = "[";
  for (std::size_t i = 0; i < erros.size(); ++i) {
    if (i) s += ", ";
    s += "ErroSintaxe { linha: " + std::to_string(erros[i].linha) + ", coluna: " + std::to_string(erros[i].coluna) +
         ", motivo: \"";
    // Escapes quotes and backslashes so that a motivo quoting an identifier stays readable inside
    // its own quotes.
    for (char c : erros[i].motivo) {
      if (c == '"' || c == '\\') s += '\\';
      s += c;
    }
    s += "\" }";
  }
  return s + "]";
}

std::vector<std::string> variaveis(const Padrao& padrao) {
  std::vector<std::string> nomes;
  juntar_variaveis(padrao, nomes);
  return nomes;
}

std::string escrever_numero(double valor) {
  std::array<char, 64> buf{};
  if (!std::isfinite(valor)) {
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), valor);
    return std::string(buf.data(), r.ptr);
  }
  // Fractions and magnitudes from 1e21 up are left to the shortest form to_chars picks, which may
  // have an exponent.
  if (valor != std::trunc(valor) || std::fabs(valor) >= 1e21) {
    // Not reachable from counts; kept well-defined all the same.
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), valor);
    return std::string(buf.data(), r.ptr);
  }
  // Shortest digits that read back as this double, then padded with zeros up to the decimal exponent.
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), valor, std::chars_format::scientific);
  const std::string_view s(buf.data(), static_cast<std::size_t>(r.ptr - buf.data()));
  const auto e = s.find('e');
  std::string digitos;
  bool negativo = false;
  for (char c : s.substr(0, e)) {
    if (c == '-') negativo = true;
    if (digito_ascii(c)) digitos += c;
  }
  int expoente = 0;
  std::string_view exp = s.substr(e + 1);
  // from_chars does not accept a leading '+', so without this the exponent would stay 0.
  if (!exp.empty() && exp.front() == '+') exp.remove_prefix(1);
  std::from_chars(exp.data(), exp.data() + exp.size(), expoente);
  const int casas = expoente + 1;  // integral digits
  if (casas <= 0) return "0";
  if (static_cast<int>(digitos.size()) < casas) digitos.append(static_cast<std::size_t>(casas) - digitos.size(), '0');
  digitos.resize(static_cast<std::size_t>(casas));
  // Negative zero arrives here with negativo set; this gives "0" instead of "-0".
  if (digitos == std::string(digitos.size(), '0')) return "0";
  return negativo ? "-" + digitos : digitos;
}

// Defined here and not in the header because destroying the unique_ptr needs the complete
// icu::PluralRules, which the header only declares.
Pacote::Pacote(Pacote&&) noexcept = default;
Pacote& Pacote::operator=(Pacote&&) noexcept = default;
Pacote::~Pacote() = default;

// The code is kept exactly as given, not in ICU's canonical form, so later comparisons with
// codigo() must use the same spelling.
Resultado<Pacote, std::string> Pacote::criar(std::string_view codigo) {
  UErrorCode st = U_ZERO_ERROR;
  const std::string tag(codigo);
  icu::Locale local = icu::Locale::forLanguageTag(tag, st);
  if (U_FAILURE(st) || local.isBogus() || codigo.empty() || std::string_view(local.getLanguage()).empty()) {
    return Falha{std::string("invalid language code: ") + tag};
  }
  // The pointer is owned before the status is looked at, so a rule set returned together with a
  // failure is still freed.
  std::unique_ptr<icu::PluralRules> regras(icu::PluralRules::forLocale(local, st));
  if (U_FAILURE(st) || !regras) return Falha{std::string("no plural rules for ") + tag};
  Pacote p;
  p.codigo_ = tag;
  p.regras_ = std::move(regras);
  return p;
}

// Each id is looked up among the messages already stored, including those just added, so a repeat
// inside one resource is caught too. A failure does not undo anything: the messages that were not
// repeats stay in the bundle.
Resultado<Nada, std::vector<std::string>> Pacote::adicionar(Recurso recurso) {
  std::vector<std::string> erros;
  for (auto& m : recurso.mensagens) {
    if (mensagem(m.id)) {
      erros.push_back("repeated message: " + m.id);
      continue;
    }
    mensagens_.push_back(std::move(m));
  }
  if (!erros.empty()) return Falha{std::move(erros)};
  return Nada{};
}

// The pointer refers into the vector and holds only until the next adicionar(), whose push_back
// may move the elements.
const Mensagem* Pacote::mensagem(std::string_view id) const {
  for (const auto& m : mensagens_) {
    if (m.id == id) return &m;
  }
  return nullptr;
}

std::string Pacote::categoria_plural(double numero) const {
  std::string s;
  regras_->select(numero).toUTF8String(s);
  return s;
}

std::string Pacote::formatar(const Padrao& padrao, const ArgumentosDaFrase* args,
                             std::vector<std::string>* erros) const {
  std::string saida;
  formatar_em(saida, padrao, args, erros);
  return saida;
}

// Appends to saida, so nested patterns write into the same string in order. A null args is treated
// as having no variables at all.
void Pacote::formatar_em(std::string& saida, const Padrao& padrao, const ArgumentosDaFrase* args,
                         std::vector<std::string>* erros) const {
  for (const auto& e : padrao) {
    if (const auto* t = std::get_if<Texto>(&e)) {
      saida += t->texto;
    } else if (const auto* v = std::get_if<Variavel>(&e)) {
      const ValorArgumento* valor = args ? args->buscar(v->nome) : nullptr;
      if (!valor) {
        if (erros) erros->push_back("variável desconhecida: $" + v->nome);
        saida += "{$" + v->nome + "}";  // the standard rendering of an unresolvable placeable
      } else if (const auto* n = std::get_if<std::uint64_t>(valor)) {
        // Counts above 2^53 may be rounded by this conversion. escolher() converts the same way,
        // so the number shown and the one used to select agree.
        saida += escrever_numero(static_cast<double>(*n));
      } else {
        saida += std::get<std::string>(*valor);
      }
    } else {
      const auto& sel = *std::get<std::shared_ptr<const Selecao>>(e);
      formatar_em(saida, escolher(sel, args, erros).valor, args, erros);
    }
  }
}

// The result refers into sel, which must stay alive while it is used. For a count the first match
// in file order wins, whether numeric or by category: with [one] before [1], an English count of 1
// takes [one].
const Variante& Pacote::escolher(const Selecao& sel, const ArgumentosDaFrase* args,
                                 std::vector<std::string>* erros) const {
  const ValorArgumento* valor = args ? args->buscar(sel.variavel) : nullptr;
  if (!valor) {
    if (erros) erros->push_back("variável desconhecida: $" + sel.variavel);
    return sel.variantes[sel.padrao];
  }
  if (const auto* n = std::get_if<std::uint64_t>(valor)) {
    const double numero = static_cast<double>(*n);
    std::optional<std::string> categoria;
    for (const auto& v : sel.variantes) {
      if (v.chave.numerica) {
        if (v.chave.numero == numero) return v;
      } else {
        // Worked out at most once, and not at all when a numeric key matches first or no category
        // key is reached.
        if (!categoria) categoria = categoria_plural(numero);
        if (v.chave.nome == *categoria) return v;
      }
    }
  } else {
    // A text selects only a variant whose key is that very identifier.
    const auto& texto = std::get<std::string>(*valor);
    for (const auto& v : sel.variantes) {
      if (!v.chave.numerica && v.chave.nome == texto) return v;
    }
  }
  return sel.variantes[sel.padrao];
}

}  // namespace nucleo::fluent
