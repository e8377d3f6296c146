/*
 * Settles by plain text comparison who may speak to the program, where the window may go and which
 * window operations a message may name. A name with a bar in it belongs to the window and is
 * looked up whole in a fixed table; a name missing there yields no operation, and the caller
 * answers with the refusal text. Addresses are compared byte by byte as prefixes, with case left
 * as it is.
 */
#include "plataforma/permissoes.hpp"

#include <array>
#include <utility>

#include "nucleo/texto.hpp"

namespace plataforma {
namespace {

constexpr std::array<std::pair<std::string_view, Operacao>, 8> CONCEDIDAS{{
    {"janela|minimizar", Operacao::minimizar},
    {"janela|alternar_maximizar", Operacao::alternar_maximizar},
    {"janela|estado", Operacao::estado_da_janela},
    {"janela|fechar", Operacao::fechar_janela},
    {"janela|arrastar", Operacao::arrastar},
    {"dialogo|abrir", Operacao::abrir_dialogo},
    {"evento|ouvir", Operacao::ouvir_evento},
    {"evento|soltar", Operacao::soltar_evento},
}};

// substr stops at the end of a short text, so a text shorter than the prefix compares unequal
// instead of throwing.
bool comeca_com(std::string_view texto, std::string_view prefixo) { return texto.substr(0, prefixo.size()) == prefixo; }

}  // namespace

// The bar alone picks the route: `janela|outra` counts as a window operation, finds no entry in
// the table and is refused without reaching the dispatcher.
bool e_operacao_da_janela(std::string_view nome) { return nome.find('|') != std::string_view::npos; }

std::optional<Operacao> operacao_concedida(std::string_view nome) {
  for (const auto& [n, op] : CONCEDIDAS) {
    if (n == nome) return op;
  }
  return std::nullopt;
}

std::string texto_operacao_recusada(std::string_view nome) {
  return "operation `" + nucleo::citar(nome) + "` not allowed on window `" + std::string(ROTULO_DA_JANELA) + "`";
}

bool pagina_do_programa(std::string_view uri) {
  // The origin must end where the path begins: "qorvel://app.example/" or "qorvel://app:1/" are other origins.
  return comeca_com(uri, ORIGEM_DO_PROGRAMA) && uri.size() > ORIGEM_DO_PROGRAMA.size() &&
         uri[ORIGEM_DO_PROGRAMA.size()] == '/';
}

std::string texto_pagina_estranha(std::string_view uri) {
  return "message refused: the page `" + nucleo::citar(uri) + "` is not the program's own page";
}

bool navegacao_permitida(std::string_view uri, bool automacao) {
  if (pagina_do_programa(uri)) return true;
  if (!automacao) return false;
  // "http://127.0.0.1" or "http://localhost", an optional port of digits, then the path or the end: nothing that
  // could carry another host ("http://127.0.0.1:80@elsewhere/").
  for (const std::string_view base : {"http://127.0.0.1", "http://localhost"}) {
    if (!comeca_com(uri, base)) continue;
    std::string_view resto = uri.substr(base.size());
    if (!resto.empty() && resto.front() == ':') {
      resto.remove_prefix(1);
      std::size_t digitos = 0;
      while (digitos < resto.size() && resto[digitos] >= '0' && resto[digitos] <= '9') ++digitos;
      if (digitos == 0) return false;
      resto.remove_prefix(digitos);
    }
    return resto.empty() || resto.front() == '/';
  }
  return false;
}

}  // namespace plataforma
