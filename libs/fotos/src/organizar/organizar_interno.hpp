#pragma once
// The organisation run with a chosen number of copying threads, for the tests and the benchmarks.
#include <atomic>

#include "fotos/organizar.hpp"

namespace fotos {

// At most this many copying threads by default.
inline constexpr unsigned THREADS_DE_COPIA = 4;

// The number of copying threads that fotos::organizar uses.
unsigned trabalhadores_padrao();

// fotos::organizar with `trabalhadores` copying threads; 0 copies every item on the calling thread. Whatever the
// number, the library, the journal and the reports come out the same.
[[nodiscard]] nucleo::Resultado<ResultadoOrganizacao, Erro> organizar_com(const Analise& analise,
                                                                          const OpcoesOrganizar& opcoes,
                                                                          Diario& diario,
                                                                          const std::atomic<bool>& cancelar,
                                                                          Progresso& progresso,
                                                                          unsigned trabalhadores);

}  // namespace fotos
