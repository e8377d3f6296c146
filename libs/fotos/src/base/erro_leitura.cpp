#include "base/erro_leitura.hpp"

#include <system_error>

#include "nucleo/frases.hpp"

namespace fotos {

ErroLeitura ErroLeitura::do_sistema(int numero) {
  return {std::error_code(numero, std::generic_category()).message(), numero, {}};
}

nucleo::Motivo motivo_da_leitura(const ErroLeitura& erro) {
  if (erro.sistema != 0) return nucleo::motivo_do_sistema(erro.sistema);
  if (!erro.frase.empty()) return nucleo::motivo_da_frase(erro.frase, erro.texto);
  nucleo::ArgumentosDaFrase args;
  args.adicionar("erro", erro.texto);
  return {nucleo::traduzir_frase("falha-sistema", &args), erro.texto};
}

}  // namespace fotos
