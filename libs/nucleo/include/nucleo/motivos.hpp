#pragma once
// Why something failed, for people and for whoever diagnoses: the common failures of the system and of archives
// each have a phrase in every language, and the system's own text ("Input/output error") is kept beside it.
#include <string>
#include <string_view>
#include <system_error>

namespace nucleo {

struct Motivo {
  std::string frase;    // in the current language: what the user reads (replies, relatorio.json, the report)
  std::string sistema;  // the system's or the library's own text; empty when there is none
};

// An error category of the program's own whose errors have phrases: motivo_do_sistema tells them by their phrase,
// with the category's message beside it.
class CategoriaComFrase : public std::error_category {
 public:
  // The phrase id of error `valor`; empty for none.
  virtual std::string_view id_frase(int valor) const = 0;
};

// The phrase id of a system error number ("falha-sem-permissao" for EACCES); empty for a number without one.
std::string_view id_frase_do_sistema(int numero);

// The reason of a system error: its phrase, or for an error without one the phrase "falha-sistema" carrying the
// system's text; with the system's text beside it.
Motivo motivo_do_sistema(int numero);
// The same for an error code: a number of the generic or the system category by its number, any other category
// through "falha-sistema" with its message.
Motivo motivo_do_sistema(const std::error_code& codigo);

// The reason of an error met while making a copy on the destination: a name or size the drive refuses (EPERM or
// EINVAL there) and a partial copy gone (ENOENT) have phrases of their own; anything else as motivo_do_sistema.
Motivo motivo_no_destino(const std::error_code& codigo);

// A failure of the program's own, told by its phrase (looked up without arguments), with the text it carries for
// diagnosis.
Motivo motivo_da_frase(std::string_view id, std::string sistema);

// How the journal writes a reason: the phrase, then the system's text in brackets when there is one.
std::string para_diario(const Motivo& motivo);
// The same from the two texts.
std::string para_diario(std::string_view frase, std::string_view sistema);

}  // namespace nucleo
