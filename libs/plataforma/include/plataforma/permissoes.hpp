#pragma once
// What the page may ask of the window itself, and which pages may ask at all.
//
// The page's messages carry either one of the application's commands (plain names, answered by the command layer)
// or one of the window's own operations, whose names hold a "|" ("janela|minimizar"). The window's operations run
// only when granted here; every other "|" name is refused.
#include <optional>
#include <string>
#include <string_view>

namespace plataforma {

// The scheme and host of the program's own page; everything else is a foreign page.
inline constexpr std::string_view ESQUEMA = "qorvel";
inline constexpr std::string_view ORIGEM_DO_PROGRAMA = "qorvel://app";
inline constexpr std::string_view ENDERECO_DA_PAGINA = "qorvel://app/index.html";
inline constexpr std::string_view ROTULO_DA_JANELA = "main";

enum class Operacao {
  minimizar,
  alternar_maximizar,
  estado_da_janela,
  fechar_janela,
  arrastar,
  abrir_dialogo,
  ouvir_evento,
  soltar_evento,
};

// True for a name that addresses the window rather than the command layer.
bool e_operacao_da_janela(std::string_view nome);

// The granted operation of that name; none when the window has no grant for it.
std::optional<Operacao> operacao_concedida(std::string_view nome);

// The rejection text of an operation without a grant.
std::string texto_operacao_recusada(std::string_view nome);

// True when `uri` is a page of the program's own scheme and host ("qorvel://app/…"). Messages from any other
// page are refused.
bool pagina_do_programa(std::string_view uri);

// The rejection text of a message from a foreign page.
std::string texto_pagina_estranha(std::string_view uri);

// Whether the view may go to `uri`. Only the program's own pages, and in automation mode (driven by tests)
// also plain-HTTP pages of this machine's loopback address, so that tests can show what a foreign page meets.
bool navegacao_permitida(std::string_view uri, bool automacao);

}  // namespace plataforma
