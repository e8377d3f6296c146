/*
 * Turns errno numbers and std::error_code values into a Motivo, which pairs a translated phrase
 * with the system's own message. A code is first mapped to a phrase id, by the table here or by a
 * category that knows its own phrases; with no id, the general phrase "falha-sistema" quotes the
 * message instead. motivo_no_destino sits in front of that path and rewords a few codes for a
 * write destination. para_diario joins both halves into one line of text.
 */
#include "nucleo/motivos.hpp"

#include <cerrno>

#include "nucleo/frases.hpp"

namespace nucleo {

// An empty view means the number has no phrase of its own; both motivo_do_sistema overloads test
// for that before translating.
std::string_view id_frase_do_sistema(int numero) {
  switch (numero) {
    case ENOENT:
    case ENOTDIR: return "falha-nao-encontrado";
    case EACCES:
    case EPERM: return "falha-sem-permissao";
    case EIO: return "falha-entrada-saida";
    case ENOSPC:
    case EDQUOT: return "falha-disco-cheio";
    case EROFS: return "falha-somente-leitura";
    case ENAMETOOLONG: return "falha-nome-longo";
    case EMLINK: return "falha-muitas-ligacoes";
    case ELOOP: return "falha-atalhos-demais";
    case EFBIG: return "falha-grande-para-o-disco";
    case EISDIR: return "falha-e-pasta";
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN:
    case EHOSTUNREACH: return "falha-disco-sumiu";
    case EMFILE:
    case ENFILE: return "falha-arquivos-abertos";
    case ENOMEM: return "falha-memoria";
    case EBADF: return "falha-descritor";
    default: return {};
  }
}

Motivo motivo_do_sistema(int numero) {
  std::string sistema = std::error_code(numero, std::generic_category()).message();
  const std::string_view id = id_frase_do_sistema(numero);
  if (!id.empty()) return {traduzir_frase(id), std::move(sistema)};
  ArgumentosDaFrase args;
  args.adicionar("erro", sistema);
  // A braced list is evaluated left to right, so the phrase is built from args before sistema is
  // moved away.
  return {traduzir_frase("falha-sistema", &args), std::move(sistema)};
}

Motivo motivo_do_sistema(const std::error_code& codigo) {
  // The values of both categories are treated as errno numbers, so they share one table.
  if (codigo.category() == std::generic_category() || codigo.category() == std::system_category())
    return motivo_do_sistema(codigo.value());
  // The pointer cast yields null for a category without phrases, and an empty id falls through the
  // same way to the general phrase below.
  if (const auto* propria = dynamic_cast<const CategoriaComFrase*>(&codigo.category())) {
    const std::string_view id = propria->id_frase(codigo.value());
    if (!id.empty()) return {traduzir_frase(id), codigo.message()};
  }
  std::string sistema = codigo.message();
  ArgumentosDaFrase args;
  args.adicionar("erro", sistema);
  return {traduzir_frase("falha-sistema", &args), std::move(sistema)};
}

Motivo motivo_no_destino(const std::error_code& codigo) {
  if (codigo.category() == std::generic_category() || codigo.category() == std::system_category()) {
    // FAT and exFAT drives answer a name with a character they refuse, or a file past their size limit, with
    // EPERM or EINVAL: no permission is missing.
    if (codigo.value() == EPERM || codigo.value() == EINVAL)
      return motivo_da_frase("falha-destino-recusou", codigo.message());
    // A partial copy that is gone was removed on the destination, not at the source.
    if (codigo.value() == ENOENT) return motivo_da_frase("falha-copia-sumiu", codigo.message());
  }
  // EACCES is not among the exceptions above, so it still reads as a missing permission here.
  return motivo_do_sistema(codigo);
}

Motivo motivo_da_frase(std::string_view id, std::string sistema) { return {traduzir_frase(id), std::move(sistema)}; }

std::string para_diario(std::string_view frase, std::string_view sistema) {
  std::string s(frase);
  // The system text is added only when the phrase does not already contain it: "Disco cheio" and
  // "No space left" give "Disco cheio [No space left]".
  if (!sistema.empty() && frase.find(sistema) == std::string_view::npos) s.append(" [").append(sistema).append("]");
  return s;
}

std::string para_diario(const Motivo& motivo) { return para_diario(motivo.frase, motivo.sistema); }

}  // namespace nucleo
