#pragma once
// A small, strict reader and formatter for the part of the Fluent format that our phrase files use: messages with a
// value, comments, `{ $var }` placeables and selectors on a variable with numeric and plural-category keys. Anything
// else (terms, attributes, message references, functions, literals, stray text) is refused at load, so a defect in a
// built-in phrase file shows at the first lookup instead of as a silently missing phrase.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "nucleo/frases.hpp"
#include "nucleo/resultado.hpp"

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class PluralRules;
U_NAMESPACE_END

namespace nucleo::fluent {

struct Selecao;

struct Texto {
  std::string texto;
};
struct Variavel {
  std::string nome;
};
using Elemento = std::variant<Texto, Variavel, std::shared_ptr<const Selecao>>;
using Padrao = std::vector<Elemento>;

struct Chave {
  bool numerica = false;
  double numero = 0;  // numeric key ([1])
  std::string nome;   // category or identifier key ([one], [other])
};

struct Variante {
  Chave chave;
  Padrao valor;
};

struct Selecao {
  std::string variavel;
  std::vector<Variante> variantes;
  std::size_t padrao = 0;  // index of the *[default] variant
};

struct Mensagem {
  std::string id;
  Padrao valor;
};

struct Recurso {
  std::vector<Mensagem> mensagens;  // in file order
};

// One syntax error: where (1-based line and column, in bytes) and what.
struct ErroSintaxe {
  std::size_t linha = 0;
  std::size_t coluna = 0;
  std::string motivo;
};

// Parses a whole phrase file. The reader stops at the first error: the files are ours, and one error is enough to
// refuse them.
[[nodiscard]] Resultado<Recurso, std::vector<ErroSintaxe>> ler_recurso(std::string_view fonte);

// The debugging form of a list of syntax errors, as the fatal load message shows it.
std::string depurar(const std::vector<ErroSintaxe>& erros);

// Every variable a pattern names (placeables and selectors, in first-use order, without repeats).
std::vector<std::string> variaveis(const Padrao& padrao);

// One language's messages, ready to format. Read-only once built: any number of threads may format at once.
class Pacote {
 public:
  Pacote(Pacote&&) noexcept;
  Pacote& operator=(Pacote&&) noexcept;
  ~Pacote();

  // Fails when the code is not a language identifier.
  [[nodiscard]] static Resultado<Pacote, std::string> criar(std::string_view codigo);
  // Adds the messages of a resource; an id already present is an error (the message is not replaced).
  [[nodiscard]] Resultado<Nada, std::vector<std::string>> adicionar(Recurso recurso);

  std::string_view codigo() const { return codigo_; }
  const Mensagem* mensagem(std::string_view id) const;
  const std::vector<Mensagem>& mensagens() const { return mensagens_; }

  // Formats a pattern without isolation marks. Errors (a variable that was not given) are appended to `erros`
  // when it is not null; the text is produced either way, with `{$nome}` in place of a missing variable.
  std::string formatar(const Padrao& padrao, const ArgumentosDaFrase* args,
                       std::vector<std::string>* erros = nullptr) const;

  // The CLDR cardinal plural category of a number in this language ("zero", "one", "two", "few", "many", "other").
  std::string categoria_plural(double numero) const;

 private:
  Pacote() = default;
  void formatar_em(std::string& saida, const Padrao& padrao, const ArgumentosDaFrase* args,
                   std::vector<std::string>* erros) const;
  const Variante& escolher(const Selecao& selecao, const ArgumentosDaFrase* args,
                           std::vector<std::string>* erros) const;

  std::string codigo_;
  std::unique_ptr<icu::PluralRules> regras_;
  std::vector<Mensagem> mensagens_;
};

// A number argument as text: the integer in plain decimal digits, no grouping, the same in every language and
// whatever the C locale says. Counts arrive as unsigned 64-bit integers and, as Fluent numbers are doubles, are
// written from their double value (the shortest digits that read back as that double, then zeros).
std::string escrever_numero(double valor);

}  // namespace nucleo::fluent
