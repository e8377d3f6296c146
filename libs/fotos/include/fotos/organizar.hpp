#pragma once
// Building the new, dated library from a finished analysis.
#include <atomic>

#include "fotos/diario.hpp"
#include "fotos/modelo.hpp"
#include "fotos/organizacao.hpp"
#include "fotos/progresso.hpp"
#include "nucleo/resultado.hpp"

namespace fotos {

// Copies one file of every distinct content of `analise` into a new library folder inside `opcoes.destino`,
// proving each copy by its fingerprint, and writes relatorio.json, the HTML report and diario.txt there.
// Per-file failures become `problemas`; a stop through `cancelar` is no failure (the result counts what was
// done). Fails with Erro::Tipo::Destino when the library folder cannot be made or the reports cannot be written.
[[nodiscard]] nucleo::Resultado<ResultadoOrganizacao, Erro> organizar(const Analise& analise,
                                                                      const OpcoesOrganizar& opcoes, Diario& diario,
                                                                      const std::atomic<bool>& cancelar,
                                                                      Progresso& progresso);

}  // namespace fotos
