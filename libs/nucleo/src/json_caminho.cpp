#include "nucleo/json_caminho.hpp"

#include <cstdint>
#include <utility>
#include <vector>

#include "nucleo/texto.hpp"

namespace nucleo {
namespace {

constexpr auto SUBSTITUIR = nlohmann::json::error_handler_t::replace;
constexpr std::uint32_t PRIMEIRO_BYTE_ESCAPADO = 0xDC80, ULTIMO_BYTE_ESCAPADO = 0xDCFF;
constexpr std::uint32_t PRIMEIRA_ALTA = 0xD800, ULTIMA_ALTA = 0xDBFF;
constexpr std::string_view HEX = "0123456789abcdef";

// Valid UTF-8 as the inside of a JSON string literal, quotes left out.
void acrescentar_texto(std::string& out, std::string_view texto, bool so_ascii) {
  if (texto.empty()) return;
  const std::string literal = nlohmann::json(std::string(texto)).dump(-1, ' ', so_ascii, SUBSTITUIR);
  out.append(literal, 1, literal.size() - 2);
}

template <class Json>
bool tem_caminho(const Json& j) {
  if (j.is_binary()) return true;
  if (!j.is_structured()) return false;
  for (const auto& v : j) {
    if (tem_caminho(v)) return true;
  }
  return false;
}

template <class Json>
void escrever(const Json& j, bool so_ascii, std::string& out) {
  if (j.is_binary()) {
    const auto& b = j.get_binary();
    out += literal_json_de_caminho(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()), so_ascii);
  } else if (j.is_object()) {
    out += '{';
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it != j.begin()) out += ',';
      out += Json(it.key()).dump(-1, ' ', so_ascii, SUBSTITUIR);
      out += ':';
      escrever(it.value(), so_ascii, out);
    }
    out += '}';
  } else if (j.is_array()) {
    out += '[';
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it != j.begin()) out += ',';
      escrever(*it, so_ascii, out);
    }
    out += ']';
  } else {
    out += j.dump(-1, ' ', so_ascii, SUBSTITUIR);
  }
}

template <class Json>
std::string escrever_arvore(const Json& j, bool so_ascii) {
  // Most replies carry no path with bytes that are not UTF-8: they are written by the library in one go.
  if (!tem_caminho(j)) return j.dump(-1, ' ', so_ascii, SUBSTITUIR);
  std::string out;
  escrever(j, so_ascii, out);
  return out;
}

// The value of four hex digits at the start of `s`.
std::optional<std::uint32_t> hex4(std::string_view s) {
  if (s.size() < 4) return std::nullopt;
  std::uint32_t v = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    const char c = s[k];
    std::uint32_t d;
    if (c >= '0' && c <= '9') {
      d = static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      d = static_cast<std::uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      d = static_cast<std::uint32_t>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    v = v << 4 | d;
  }
  return v;
}

// Whether the text has anything that could be an escaped byte: "\u" and then "dc8" to "dcf", in either case.
bool pode_ter_byte_escapado(std::string_view texto) {
  for (auto i = texto.find("\\u"); i != std::string_view::npos; i = texto.find("\\u", i + 2)) {
    const auto v = hex4(texto.substr(i + 2));
    if (v && *v >= PRIMEIRO_BYTE_ESCAPADO && *v <= ULTIMO_BYTE_ESCAPADO) return true;
  }
  return false;
}

// The inside of one string literal (quotes left out). A literal without escaped bytes is left to the parser as it
// is; one with them is decoded here, piece by piece between them, each piece by the parser itself, so that
// everything but those escapes is judged exactly as the parser judges it.
struct Literal {
  bool com_bytes = false;
  bool valido = true;
  std::string bytes;
};

Literal ler_literal(std::string_view dentro) {
  Literal r;
  std::string texto;
  std::size_t inicio = 0;   // where the piece not yet decoded starts
  bool alta_antes = false;  // the escape just before is a high surrogate, which a low one completes
  const auto juntar_pedaco = [&](std::size_t fim) {
    const auto pedaco =
        nlohmann::json::parse("\"" + std::string(dentro.substr(inicio, fim - inicio)) + "\"", nullptr, false);
    if (!pedaco.is_string()) return false;
    texto += pedaco.get_ref<const std::string&>();
    return true;
  };
  std::size_t i = 0;
  while (i < dentro.size()) {
    if (dentro[i] != '\\') {
      ++i;
      alta_antes = false;
      continue;
    }
    const auto ponto = i + 1 < dentro.size() && dentro[i + 1] == 'u' ? hex4(dentro.substr(i + 2)) : std::nullopt;
    if (!ponto) {
      // Another escape ("\n", "\\", ...), or a malformed one that the parser refuses in its piece.
      i += 2;
      alta_antes = false;
      continue;
    }
    if (*ponto >= PRIMEIRO_BYTE_ESCAPADO && *ponto <= ULTIMO_BYTE_ESCAPADO && !alta_antes) {
      if (!juntar_pedaco(i)) {
        r.valido = false;
        return r;
      }
      // A byte from 0x80 on is never valid UTF-8 alone: its text form is its surrogate.
      texto += caminho_em_texto(std::string(1, static_cast<char>(*ponto & 0xFF)));
      r.com_bytes = true;
      inicio = i + 6;
      alta_antes = false;
    } else {
      alta_antes = *ponto >= PRIMEIRA_ALTA && *ponto <= ULTIMA_ALTA;
    }
    i += 6;
  }
  if (!r.com_bytes) return r;
  auto bytes = juntar_pedaco(dentro.size()) ? caminho_de_texto(texto) : std::nullopt;
  if (!bytes) {
    r.valido = false;
    return r;
  }
  r.bytes = std::move(*bytes);
  return r;
}

bool espaco_json(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::string literal_json_de_caminho(std::string_view bytes, bool so_ascii) {
  const std::string texto = caminho_em_texto(bytes);
  std::string out = "\"";
  std::size_t inicio = 0;
  for (std::size_t i = 0; i < texto.size();) {
    const auto byte = byte_escapado(texto, i);
    if (!byte) {
      ++i;
      continue;
    }
    acrescentar_texto(out, std::string_view(texto).substr(inicio, i - inicio), so_ascii);
    out += "\\udc";
    out += HEX[*byte >> 4];
    out += HEX[*byte & 0xF];
    i += 3;
    inicio = i;
  }
  acrescentar_texto(out, std::string_view(texto).substr(inicio), so_ascii);
  out += '"';
  return out;
}

std::string lista_json_de_caminhos(const std::vector<std::string>& caminhos, bool so_ascii) {
  std::string lista = "[";
  for (const auto& c : caminhos) {
    if (lista.size() > 1) lista += ',';
    lista += literal_json_de_caminho(c, so_ascii);
  }
  return lista + ']';
}

nlohmann::ordered_json caminho_json(std::string_view bytes) {
  if (utf8_valido(bytes)) return std::string(bytes);
  return nlohmann::ordered_json::binary(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

std::string escrever_json(const nlohmann::ordered_json& j, bool so_ascii) { return escrever_arvore(j, so_ascii); }
std::string escrever_json(const nlohmann::json& j, bool so_ascii) { return escrever_arvore(j, so_ascii); }

nlohmann::json ler_json_com_caminhos(std::string_view texto) {
  // The library takes a NUL byte between two tokens for the end of the text (and refuses one anywhere else, as it
  // refuses a text cut there): both readings stop at the first one.
  texto = texto.substr(0, texto.find('\0'));
  if (!pode_ter_byte_escapado(texto)) return nlohmann::json::parse(texto, nullptr, false);

  // Each string value with escaped bytes is decoded here and handed to the parser as "" instead; the parser then
  // puts its bytes back in place by its position among the string values. Everything outside the literals is
  // copied as it is, so what the parser judges is the text that came, less those escapes.
  std::string reescrito;
  reescrito.reserve(texto.size());
  std::vector<std::pair<std::size_t, std::string>> caminhos;  // the string value's position, its bytes
  std::size_t valores = 0;
  std::size_t i = 0;
  while (i < texto.size()) {
    if (texto[i] != '"') {
      reescrito += texto[i++];
      continue;
    }
    std::size_t fim = i + 1;
    while (fim < texto.size() && texto[fim] != '"') fim += texto[fim] == '\\' ? 2 : 1;
    if (fim >= texto.size()) {
      reescrito.append(texto.substr(i));  // an open literal: the parser refuses it
      break;
    }
    std::size_t depois = fim + 1;
    while (depois < texto.size() && espaco_json(texto[depois])) ++depois;
    const bool chave = depois < texto.size() && texto[depois] == ':';
    Literal literal = chave ? Literal{} : ler_literal(texto.substr(i + 1, fim - i - 1));
    if (!literal.valido) return nlohmann::json(nlohmann::json::value_t::discarded);
    if (literal.com_bytes) {
      caminhos.emplace_back(valores, std::move(literal.bytes));
      reescrito += "\"\"";
    } else {
      reescrito.append(texto.substr(i, fim + 1 - i));
    }
    if (!chave) ++valores;
    i = fim + 1;
  }

  std::size_t posicao = 0, proximo = 0;
  const nlohmann::json::parser_callback_t devolver = [&](int, nlohmann::json::parse_event_t evento,
                                                         nlohmann::json& valor) {
    if (evento != nlohmann::json::parse_event_t::value || !valor.is_string()) return true;
    if (proximo < caminhos.size() && caminhos[proximo].first == posicao) {
      const std::string& b = caminhos[proximo++].second;
      valor = nlohmann::json::binary(std::vector<std::uint8_t>(b.begin(), b.end()));
    }
    ++posicao;
    return true;
  };
  return nlohmann::json::parse(reescrito, devolver, false);
}

std::optional<std::string> bytes_do_caminho(const nlohmann::json& valor) {
  if (valor.is_string()) return valor.get<std::string>();
  if (!valor.is_binary()) return std::nullopt;
  const auto& b = valor.get_binary();
  return std::string(b.begin(), b.end());
}

}  // namespace nucleo
