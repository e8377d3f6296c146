#pragma once
// A read error as every reader of sources makes it: the text of whoever met it, kept for whoever diagnoses, and
// what it is for people.
#include <string>
#include <string_view>

#include "nucleo/motivos.hpp"

namespace fotos {

// The text is the system's ("Input/output error"), the archive reader's ("Invalid checksum") or that of a copy's
// stream; `sistema` is the system's error number behind it, `frase` the phrase of a failure of the program's own.
// A read error with neither reads "system error: <text>".
struct ErroLeitura {
  std::string texto;
  int sistema = 0;
  std::string_view frase = {};
  bool no_destino = false;  // met writing a copy on the destination, not reading its source

  static ErroLeitura do_sistema(int numero);
  // An error writing a copy on the destination: the system's by its number, one of the program's own by its phrase.
  static ErroLeitura do_destino(const std::error_code& codigo);
  static ErroLeitura propria(std::string_view frase, std::string texto) { return {std::move(texto), 0, frase}; }
};

// The error for people (in the current language) and the text beside it for the journal.
nucleo::Motivo motivo_da_leitura(const ErroLeitura& erro);

}  // namespace fotos
