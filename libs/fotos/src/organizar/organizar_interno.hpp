#pragma once
// The organisation run with a chosen number of copying threads, for the tests and the benchmarks.
#include <atomic>

#include "fotos/organizar.hpp"

namespace fotos {

// At most this many copying threads by default, whatever the size of the files: each copy waits on the drive
// (a flush, a reading back from the medium) as much as it works, and small files gain from more threads as
// large ones do.
inline constexpr unsigned THREADS_DE_COPIA = 8;

// The number of copying threads that fotos::organizar uses: one per processor, up to the limit.
unsigned trabalhadores_padrao();

// fotos::organizar with `trabalhadores` copying threads; 0 copies every item on the calling thread. Whatever the
// number, the library, the journal and the reports come out the same.
[[nodiscard]] nucleo::Resultado<ResultadoOrganizacao, Erro> organizar_com(const Analise& analise,
                                                                          const OpcoesOrganizar& opcoes, Diario& diario,
                                                                          const std::atomic<bool>& cancelar,
                                                                          Progresso& progresso, unsigned trabalhadores);

}  // namespace fotos
