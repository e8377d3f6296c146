#pragma once
// The texts that cross between the page and the native side: reply envelopes, event scripts, argument objects.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "nucleo/resultado.hpp"

namespace plataforma {

// The name under which the page's script finds the native side's internals object.
inline constexpr std::string_view NOME_DO_INTERNO = "__QORVEL_INTERNO__";
// The script message handler that carries the page's calls.
inline constexpr std::string_view CANAL = "qorvel";
// A call whose command name or argument text holds a NUL character is refused whole: cut at the NUL, it would
// reach a different command, or other arguments, than the page sent.
inline constexpr std::string_view TEXTO_COM_NUL =
    "malformed message: the command name or its arguments hold a NUL character";

// The envelope a call resolves with: {"ok": reply} or {"erro": value}. `json` is valid JSON text and is placed
// as it is, so the key order of the reply reaches the page unchanged.
std::string envelope(bool ok, std::string_view json);
// An error envelope whose value is the text `mensagem`.
std::string envelope_erro_texto(std::string_view mensagem);

// A JSON string literal (also a valid script string literal): non-ASCII escaped, invalid UTF-8 replaced by U+FFFD.
std::string literal_json(std::string_view texto);

// The script that delivers one event to the page: __QORVEL_INTERNO__.emitir("nome", "payload").
std::string script_de_evento(std::string_view evento, std::string_view payload);

// The argument object of a call, from its JSON text; the error is the text the page receives. A string value that
// holds a path's bytes that are not UTF-8 ("\udcXX") is read as a binary value (nucleo/json_caminho.hpp).
nucleo::Resultado<nlohmann::json, std::string> ler_argumentos(std::string_view comando, std::string_view texto);

}  // namespace plataforma
