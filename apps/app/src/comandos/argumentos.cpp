// Argument decoding and the dispatcher's own error texts, written in one place so every command says them alike.
#include <cmath>
#include <limits>

#include "internos.hpp"
#include "nucleo/frases.hpp"
#include "nucleo/json_caminho.hpp"
#include "nucleo/texto.hpp"

namespace qorvel_photos_app {
namespace {

// Long values are cut in the message: it names the value, it does not echo the whole of it.
constexpr std::size_t MAXIMO_VALOR_NA_MENSAGEM = 60;

// Names the type and, for numbers and strings, adds the value as JSON text, so the text abc reads
// `string "abc"` with its quotes. Arrays, objects and binary values are named without their
// contents.
std::string descrever(const nlohmann::json& v) {
  std::string texto;
  switch (v.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return v.get<bool>() ? "boolean true" : "boolean false";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: texto = "integer "; break;
    case nlohmann::json::value_t::number_float: texto = "number "; break;
    case nlohmann::json::value_t::string: texto = "string "; break;
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::binary: return "a path with bytes that are not UTF-8";
    default: return "an unknown value";
  }
  // With its default handler dump throws on a string that is not valid UTF-8; replacing the bad
  // bytes keeps the error text from failing while it is built.
  std::string valor = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (valor.size() > MAXIMO_VALOR_NA_MENSAGEM) {
    // The cut counts bytes and may split a character. Forty "é" dump to 82 bytes with the quotes;
    // the first 60 are the quote, 29 whole letters and half of the next, which the substitution
    // below has to mend.
    valor.resize(MAXIMO_VALOR_NA_MENSAGEM);
    valor = nucleo::utf8_com_substituicao(valor) + "...";
  }
  return texto + valor;
}

std::string esperado(std::string_view o_que, const nlohmann::json& v) {
  return "expected " + std::string(o_que) + ", found " + descrever(v);
}

// The value under `chave`, or none when the arguments are not an object or lack the key.
const nlohmann::json* buscar(const nlohmann::json& args, std::string_view chave) {
  if (!args.is_object()) return nullptr;
  const auto it = args.find(std::string(chave));
  // The pointer leads into `args` and holds only while they live unchanged. A key whose value is
  // null is found all the same, so it is refused for its type and not as missing.
  return it == args.end() ? nullptr : &*it;
}

// A NUL byte ends the text at the system's door: "/x/dest\u0000/outro" would be taken for "/x/dest". What is
// checked must be what is used, so such a path is refused, not cut.
std::optional<std::string> sem_nul(std::optional<std::string> bytes) {
  // None passes through as none, so callers test once for both a value that is no path and a path
  // with a NUL.
  if (bytes && bytes->find('\0') != std::string::npos) return std::nullopt;
  return bytes;
}

std::string esperado_caminho(const nlohmann::json& v) {
  // The JSON type picks the message: a string or binary value has an acceptable type, so the NUL
  // is named; the number 7 gives "expected a string, found integer 7".
  if (v.is_string() || v.is_binary()) return "expected a path without NUL bytes, found " + descrever(v);
  return esperado("a string", v);
}

}  // namespace

std::string texto_argumento_ausente(std::string_view comando, std::string_view chave) {
  return "invalid argument `" + std::string(chave) + "` of command `" + std::string(comando) +
         "`: the argument is missing";
}

std::string texto_argumento_invalido(std::string_view comando, std::string_view chave, std::string_view mensagem) {
  return "invalid argument `" + std::string(chave) + "` of command `" + std::string(comando) +
         "`: " + std::string(mensagem);
}

// None means the path is accepted. Only its form is judged: "/x" passes whether or not it exists,
// while "" and "x/y" are refused, each with its own translated phrase.
std::optional<std::string> recusa_do_caminho(const std::string& caminho) {
  // This test must come first: front() on an empty string is undefined.
  if (caminho.empty()) return nucleo::traduzir_frase("erro-caminho-vazio");
  if (caminho.front() == '/') return std::nullopt;
  nucleo::ArgumentosDaFrase args;
  // A path may hold bytes that are not UTF-8; only the copy shown in the phrase is altered.
  args.adicionar("caminho", nucleo::utf8_com_substituicao(caminho));
  return nucleo::traduzir_frase("erro-caminho-relativo", &args);
}

std::string texto_nao_encontrado(std::string_view comando) {
  return "command `" + nucleo::citar(comando) + "` not found";
}

// Nothing is converted: the number 5 is refused, not read as "5". An empty string is accepted.
Argumento<std::string> argumento_texto(const nlohmann::json& args, std::string_view comando, std::string_view chave) {
  const auto* v = buscar(args, chave);
  if (!v) return nucleo::Falha{texto_argumento_ausente(comando, chave)};
  if (!v->is_string()) return nucleo::Falha{texto_argumento_invalido(comando, chave, esperado("a string", *v))};
  return v->get<std::string>();
}

// A NUL byte gets through here: comando_abrir looks for it and refuses the path with its own
// message.
Argumento<std::string> argumento_caminho(const nlohmann::json& args, std::string_view comando, std::string_view chave) {
  const auto* v = buscar(args, chave);
  if (!v) return nucleo::Falha{texto_argumento_ausente(comando, chave)};
  auto bytes = nucleo::bytes_do_caminho(*v);
  if (!bytes) return nucleo::Falha{texto_argumento_invalido(comando, chave, esperado("a string", *v))};
  return std::move(*bytes);
}

// Adds the NUL refusal to the decoding of argumento_caminho. Empty and relative paths still pass;
// recusa_do_caminho is the test for those.
Argumento<std::string> argumento_caminho_do_disco(const nlohmann::json& args, std::string_view comando,
                                                  std::string_view chave) {
  const auto* v = buscar(args, chave);
  if (!v) return nucleo::Falha{texto_argumento_ausente(comando, chave)};
  auto bytes = sem_nul(nucleo::bytes_do_caminho(*v));
  if (!bytes) return nucleo::Falha{texto_argumento_invalido(comando, chave, esperado_caminho(*v))};
  return std::move(*bytes);
}

Argumento<std::uint64_t> argumento_natural(const nlohmann::json& args, std::string_view comando,
                                           std::string_view chave) {
  const auto* v = buscar(args, chave);
  if (!v) return nucleo::Falha{texto_argumento_ausente(comando, chave)};
  // Unsigned values must be taken first, because is_number_integer is true for them too: 2^63 read
  // as a signed 64-bit number would come out negative and be refused.
  if (v->is_number_unsigned()) return v->get<std::uint64_t>();
  if (v->is_number_integer()) {
    const auto n = v->get<std::int64_t>();
    if (n >= 0) return static_cast<std::uint64_t>(n);
  }
  if (v->is_number_float()) {
    // 1e3 or 5.0 name a whole number; 1.5, -1.0 and 2^64 do not fit an unsigned 64-bit count.
    const double d = v->get<double>();
    constexpr double LIMITE = 18446744073709551616.0;  // 2^64
    // The range is checked before the cast because converting a double that does not fit is
    // undefined. The limit itself is excluded, and the largest double below it, 2^64 - 2048, still
    // passes.
    if (std::isfinite(d) && d >= 0 && d < LIMITE && std::floor(d) == d) return static_cast<std::uint64_t>(d);
  }
  return nucleo::Falha{texto_argumento_invalido(comando, chave, esperado("an unsigned integer", *v))};
}

Argumento<bool> argumento_logico(const nlohmann::json& args, std::string_view comando, std::string_view chave) {
  const auto* v = buscar(args, chave);
  if (!v) return nucleo::Falha{texto_argumento_ausente(comando, chave)};
  if (!v->is_boolean()) return nucleo::Falha{texto_argumento_invalido(comando, chave, esperado("a boolean", *v))};
  return v->get<bool>();
}

// Order and repeats are kept, and an empty list is valid. One bad element refuses the whole list,
// so no caller works on part of it. Empty strings pass; comando_analisar refuses them.
Argumento<std::vector<std::string>> argumento_lista_caminhos(const nlohmann::json& args, std::string_view comando,
                                                             std::string_view chave) {
  const auto* v = buscar(args, chave);
  if (!v) return nucleo::Falha{texto_argumento_ausente(comando, chave)};
  if (!v->is_array()) {
    return nucleo::Falha{texto_argumento_invalido(comando, chave, esperado("an array of strings", *v))};
  }
  std::vector<std::string> caminhos;
  caminhos.reserve(v->size());
  for (std::size_t i = 0; i < v->size(); ++i) {
    const auto& e = (*v)[i];
    auto bytes = sem_nul(nucleo::bytes_do_caminho(e));
    if (!bytes) {
      // Positions count from zero: for ["/a", 5] the message ends with "found integer 5 at
      // position 1".
      return nucleo::Falha{
          texto_argumento_invalido(comando, chave, esperado_caminho(e) + " at position " + std::to_string(i))};
    }
    caminhos.push_back(std::move(*bytes));
  }
  return caminhos;
}

}  // namespace qorvel_photos_app
