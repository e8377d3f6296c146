// Formats every message of the phrase files, in every language, with a spread of arguments, and prints the sources,
// the arguments and the C++ results as JSON. fluent_comparar.mjs formats the same cases with @fluent/bundle (the
// reference implementation of Fluent) and reports every difference.
#include <cstdint>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "catalogo.hpp"
#include "fluent.hpp"

namespace {

using nlohmann::ordered_json;
using nucleo::fluent::Pacote;

// Counts that exercise every plural category our languages use, plus the largest count a caller can pass.
constexpr std::uint64_t NUMEROS[] = {0, 1, 2, 3, 11, 100, 1000000, 18446744073709551615ull};
// Texts that must come out unchanged, including ones that look like numbers, plural keys or placeables.
const char* const TEXTOS[] = {"1,5 MB", "007", "one", "other", "1", "C:\\Fotos\\«Viagem» {$x} <b>&amp;", ""};

// Variables that carry counts in the catalogue; the others carry texts.
bool variavel_de_contagem(const std::string& nome) {
  for (const char* n : {"n", "copiadas", "revisar", "iguais", "fotos", "videos", "sem_data", "gravadas"}) {
    if (nome == n) return true;
  }
  return false;
}

// Small resources that exercise the reader where the phrase files do not: multiline values, blank lines, the common
// indent, block placeables, numeric keys, nested selectors, LF and CRLF.
const std::pair<const char*, const char*> EXTRAS[] = {
    {"en",
     "# comentário\n"
     "multi = primeira\n"
     "    segunda\n"
     "\n"
     "      recuada\n"
     "    última   \n"
     "bloco =\n"
     "\n"
     "        começa abaixo\n"
     "          com recuo\n"
     "        { $n } fim\n"
     "placeable-solto =\n"
     "    { $n }\n"
     "colado = {$n}{$texto}{ $n }\n"
     "aninhado = { $n ->\n"
     "    [0] zero { $texto }\n"
     "    [one] { $texto ->\n"
     "        [one] um-um\n"
     "       *[other] um-outro\n"
     "    }\n"
     "   *[other]\n"
     "        várias linhas\n"
     "        para { $n }\n"
     "}\n"
     "numericas = { $n ->\n"
     "    [1.0] um ponto zero\n"
     "    [2] dois\n"
     "    [1000000] milhão\n"
     "   *[many] muitos { $n }\n"
     "}\n"},
    {"fr",
     "### CRLF\r\n"
     "m = { $n ->\r\n"
     "    [one] un\r\n"
     "    [many] beaucoup\r\n"
     "   *[other] autres\r\n"
     "}\r\n"
     "crlf = ligne\r\n"
     "    suite\r\n"
     "\r\n"
     "    après blanc\r\n"},
    {"ar",
     "m = { $n ->\n"
     "    [zero] صفر\n"
     "    [one] واحد\n"
     "    [two] اثنان\n"
     "    [few] قليل\n"
     "    [many] كثير\n"
     "   *[other] { $n }\n"
     "}\n"},
    {"pt-BR",
     "m = { $n ->\n"
     "    [one] categoria\n"
     "   *[other] outro\n"
     "}\n"
     "ordem = { $n ->\n"
     "    [1] exato\n"
     "    [one] categoria\n"
     "   *[other] outro\n"
     "}\n"},
};

// Mutations of the extra resources: the ones the strict reader accepts must read exactly as @fluent/bundle reads them
// (the reference reader is lenient and silently skips what it cannot parse, so only accepted texts are compared).
constexpr int MUTACOES = 3000;
constexpr std::mt19937::result_type SEMENTE = 20261217;
const char* const PEDACOS[] = {" ",  "  ", "\n",   "\r\n", "{",  "}",   "$",       "[",         "]", "*",
                               ".",  "#",  "-",    "=",    "a",  "1",   "\t",      "\xC2\xA0",  ">", "->",
                               "\"", "\r", "\n  ", "\n\n", "$n", "[1]", "x = y\n", "*[other] z"};

std::string mutar(std::string s, std::mt19937& rng) {
  const int quantas = 1 + static_cast<int>(rng() % 6);
  for (int m = 0; m < quantas; ++m) {
    const std::size_t pos = rng() % (s.size() + 1);
    const std::string_view pedaco = PEDACOS[rng() % std::size(PEDACOS)];
    switch (rng() % 3) {
      case 0: s.insert(pos, pedaco); break;
      case 1:
        if (pos < s.size()) s.erase(pos, 1 + rng() % 3);
        break;
      default:
        if (pos < s.size()) s.replace(pos, 1, pedaco);
        break;
    }
  }
  return s;
}

ordered_json argumentos_json(const nucleo::ArgumentosDaFrase& args) {
  ordered_json j = ordered_json::object();
  for (const auto& [nome, valor] : args.pares()) {
    if (const auto* n = std::get_if<std::uint64_t>(&valor)) {
      j[nome] = {{"numero", *n}};
    } else {
      j[nome] = {{"texto", std::get<std::string>(valor)}};
    }
  }
  return j;
}

ordered_json recurso_json(std::string nome, std::string_view codigo, std::string_view fonte, const Pacote& pacote) {
  ordered_json r;
  r["nome"] = std::move(nome);
  r["codigo"] = std::string(codigo);
  r["fonte"] = std::string(fonte);
  ordered_json ids = ordered_json::array();
  ordered_json casos = ordered_json::array();
  for (const auto& m : pacote.mensagens()) {
    ids.push_back(m.id);
    const auto vars = nucleo::fluent::variaveis(m.valor);
    std::vector<nucleo::ArgumentosDaFrase> conjuntos;
    conjuntos.emplace_back();  // no arguments at all
    for (const auto n : NUMEROS) {
      nucleo::ArgumentosDaFrase a;
      for (const auto& v : vars) {
        if (variavel_de_contagem(v)) {
          a.adicionar(v, n);
        } else {
          a.adicionar(v, std::string("texto de ") + v);
        }
      }
      conjuntos.push_back(std::move(a));
    }
    for (const char* t : TEXTOS) {
      nucleo::ArgumentosDaFrase a;
      for (const auto& v : vars) a.adicionar(v, std::string(t));
      conjuntos.push_back(std::move(a));
    }
    for (const auto& a : conjuntos) {
      std::vector<std::string> erros;
      ordered_json c;
      c["id"] = m.id;
      c["args"] = argumentos_json(a);
      c["texto"] = pacote.formatar(m.valor, &a, &erros);
      c["erros"] = erros.size();
      casos.push_back(std::move(c));
    }
  }
  r["ids"] = std::move(ids);
  r["casos"] = std::move(casos);
  return r;
}

}  // namespace

int main() {
  ordered_json saida;
  saida["recursos"] = ordered_json::array();

  const auto& frases = nucleo::catalogo::frases_por_idioma();
  const auto idiomas = nucleo::catalogo::idiomas_embutidos();
  for (std::size_t i = 0; i < idiomas.size(); ++i) {
    saida["recursos"].push_back(
        recurso_json(std::string(idiomas[i].codigo) + "/fotos.ftl", idiomas[i].codigo, idiomas[i].texto, frases.at(i)));
  }
  int k = 0;
  for (const auto& [codigo, fonte] : EXTRAS) {
    auto pacote = Pacote::criar(codigo);
    auto recurso = nucleo::fluent::ler_recurso(fonte);
    if (!pacote || !recurso) {
      std::cerr << "recurso extra " << k << " não carregou"
                << (recurso ? std::string() : ": " + nucleo::fluent::depurar(recurso.erro())) << "\n";
      return 1;
    }
    if (!pacote->adicionar(std::move(*recurso))) {
      std::cerr << "recurso extra " << k << ": mensagem repetida\n";
      return 1;
    }
    saida["recursos"].push_back(recurso_json("extra-" + std::to_string(k++), codigo, fonte, *pacote));
  }
  std::mt19937 rng(SEMENTE);
  for (int i = 0; i < MUTACOES; ++i) {
    const auto& [codigo, fonte] = EXTRAS[rng() % std::size(EXTRAS)];
    const std::string mutada = mutar(fonte, rng);
    auto recurso = nucleo::fluent::ler_recurso(mutada);
    if (!recurso) continue;
    auto pacote = Pacote::criar(codigo);
    if (!pacote || !pacote->adicionar(std::move(*recurso))) continue;
    saida["recursos"].push_back(recurso_json("mutação-" + std::to_string(i), codigo, mutada, *pacote));
  }
  std::cout << saida.dump() << "\n";
  return 0;
}
