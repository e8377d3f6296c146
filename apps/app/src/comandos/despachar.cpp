// The command dispatcher: the name, then the arguments by key, then the body, now or in the background.
#include <optional>

#include "internos.hpp"
#include "nucleo/idioma.hpp"

namespace qorvel_photos_app {
namespace {

// A name added here needs a line in reconhecer and a case in despachar_comando. That switch has no
// default, so without the case the message would count as recognised and get no reply.
enum class Comando { sobre, abrir, previa, fechar, analisar, cancelar, miniatura, organizar, definir_idioma };

// By length first, then one exact (case-sensitive) comparison per candidate.
std::optional<Comando> reconhecer(std::string_view nome) {
  // A new name must stand under its exact length in bytes, or it is never matched.
  switch (nome.size()) {
    case 5:
      if (nome == "sobre") return Comando::sobre;
      if (nome == "abrir") return Comando::abrir;
      break;
    case 6:
      if (nome == "previa") return Comando::previa;
      if (nome == "fechar") return Comando::fechar;
      break;
    case 8:
      if (nome == "analisar") return Comando::analisar;
      if (nome == "cancelar") return Comando::cancelar;
      break;
    case 9:
      if (nome == "miniatura") return Comando::miniatura;
      if (nome == "organizar") return Comando::organizar;
      break;
    case 14:
      if (nome == "definir_idioma") return Comando::definir_idioma;
      break;
    default: break;
  }
  return std::nullopt;
}

// Calling an empty std::function throws, so a message without a responder still runs its command
// and the reply is dropped.
void responder(const Responder& r, Resposta resposta) {
  if (r) r(std::move(resposta));
}

}  // namespace

Resposta rejeicao_nao_encontrado(std::string_view comando) {
  return resposta_erro_texto(texto_nao_encontrado(comando));
}

bool despachar_comando(Estado& estado, const Servicos& servicos, Mensagem m) {
  const auto comando = reconhecer(m.comando);
  if (!comando) return false;
  // `nome` and `args` refer into `m`, which lives until the return. Only the responder is moved
  // out, and only after the last argument is decoded, since an argument error still needs it.
  const std::string_view nome = m.comando;
  const auto& args = m.argumentos;

  // Arguments are taken in the order of the command's parameters; the first missing or malformed one ends the
  // command with its error, and the body does not run.
#define QORVEL_ARGUMENTO(variavel, expressao)                     \
  auto variavel = (expressao);                                    \
  if (!variavel) {                                                \
    responder(m.responder, resposta_erro_texto(variavel.erro())); \
    return true;                                                  \
  }

  switch (*comando) {
    case Comando::sobre:
      // Reading the record of the lost page's run does not clear it, so a second sobre can still
      // receive it.
      responder(m.responder, comando_sobre(servicos.variavel, estado.execucoes->anterior_json()));
      break;
    // The macro declares its variable in the enclosing scope; without the braces, later cases
    // would jump past its initialisation, which does not compile.
    case Comando::abrir: {
      QORVEL_ARGUMENTO(caminho, argumento_caminho(args, nome, "caminho"));
      responder(m.responder, comando_abrir(servicos.abrir, *caminho));
      break;
    }
    case Comando::previa: {
      QORVEL_ARGUMENTO(aba, argumento_texto(args, nome, "aba"));
      QORVEL_ARGUMENTO(inicio, argumento_natural(args, nome, "inicio"));
      QORVEL_ARGUMENTO(quantos, argumento_natural(args, nome, "quantos"));
      // Nothing here compares `inicio` and `quantos` with the open analysis: they are only known
      // to fit 64 unsigned bits.
      responder(m.responder, comando_previa(*estado.analise, *aba, *inicio, *quantos));
      break;
    }
    // This stops no run: an analisar still going fills the slot again if it succeeds.
    case Comando::fechar: responder(m.responder, comando_fechar(*estado.analise, *estado.execucoes)); break;
    case Comando::cancelar:
      // This only raises the run's stop flag. The null reply goes out even when no run is going,
      // and the stopped run still sends its own reply.
      estado.execucoes->cancelar();
      responder(m.responder, {true, "null"});
      break;
    case Comando::definir_idioma: {
      QORVEL_ARGUMENTO(codigo, argumento_texto(args, nome, "codigo"));
      const auto definido = nucleo::definir_idioma_atual(*codigo);
      responder(m.responder, resposta_ok(JsonOrdenado(std::string(definido))));
      break;
    }
    case Comando::analisar: {
      QORVEL_ARGUMENTO(origens, argumento_lista_caminhos(args, nome, "origens"));
      // From here the command owns the responder and must answer through it; `m.responder` is not
      // to be used again.
      comando_analisar(estado, servicos, std::move(*origens), std::move(m.responder));
      break;
    }
    case Comando::miniatura: {
      QORVEL_ARGUMENTO(indice, argumento_natural(args, nome, "indice"));
      comando_miniatura(estado, servicos, *indice, std::move(m.responder));
      break;
    }
    case Comando::organizar: {
      // With `destino` missing and `separarParecidas` malformed, only `destino` is reported.
      QORVEL_ARGUMENTO(destino, argumento_caminho_do_disco(args, nome, "destino"));
      QORVEL_ARGUMENTO(separar, argumento_logico(args, nome, "separarParecidas"));
      QORVEL_ARGUMENTO(usar_data, argumento_logico(args, nome, "usarDataDoArquivo"));
      comando_organizar(estado, servicos, std::move(*destino), *separar, *usar_data, std::move(m.responder));
      break;
    }
  }
#undef QORVEL_ARGUMENTO
  // True means recognised, not finished: a background job may still have its reply to send.
  return true;
}

}  // namespace qorvel_photos_app
