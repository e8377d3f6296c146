/*
 * Turns system error numbers, error codes and the program's own phrases into one ErroLeitura, and
 * that into a reason to show. motivo_da_leitura goes by which field is set: the system number
 * first, then the phrase, then the bare text.
 */
#include "base/erro_leitura.hpp"

#include <system_error>

#include "nucleo/frases.hpp"

namespace fotos {

ErroLeitura ErroLeitura::do_sistema(int numero) {
  return {std::error_code(numero, std::generic_category()).message(), numero, {}};
}

ErroLeitura ErroLeitura::do_destino(const std::error_code& codigo) {
  ErroLeitura r;
  if (codigo.category() == std::generic_category() || codigo.category() == std::system_category()) {
    r = do_sistema(codigo.value());
  } else if (const auto* propria = dynamic_cast<const nucleo::CategoriaComFrase*>(&codigo.category())) {
    r = ErroLeitura::propria(propria->id_frase(codigo.value()), codigo.message());
  } else {
    r.texto = codigo.message();
  }
  // Set last, because the first two branches replace r whole and would put the flag back to false.
  r.no_destino = true;
  return r;
}

nucleo::Motivo motivo_da_leitura(const ErroLeitura& erro) {
  if (erro.sistema != 0 && erro.no_destino)
    return nucleo::motivo_no_destino(std::error_code(erro.sistema, std::generic_category()));
  if (erro.sistema != 0) return nucleo::motivo_do_sistema(erro.sistema);
  if (!erro.frase.empty()) return nucleo::motivo_da_frase(erro.frase, erro.texto);
  nucleo::ArgumentosDaFrase args;
  args.adicionar("erro", erro.texto);
  return {nucleo::traduzir_frase("falha-sistema", &args), erro.texto};
}

}  // namespace fotos
