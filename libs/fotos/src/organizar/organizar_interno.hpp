#pragma once
// The organisation run with a chosen number of copying threads, for the tests and the benchmarks.
#include <atomic>
#include <cstdint>

#include "fotos/organizar.hpp"

namespace fotos {

// At most this many copying threads by default: for small files, past four the threads mostly wait on one another
// (file creation in shared folders, the run settling each copy in order) ...
inline constexpr unsigned THREADS_DE_COPIA = 4;
// ... while for large files the work is proving each copy by its fingerprint, which more processors share.
inline constexpr unsigned THREADS_DE_COPIA_GRANDES = 8;
// The kept files are large when they average at least this size.
inline constexpr std::uint64_t MEDIA_DE_ARQUIVOS_GRANDES = std::uint64_t{1} << 20;

// The number of copying threads that fotos::organizar uses for the kept files of `analise`: one per processor,
// up to the limit for their size.
unsigned trabalhadores_padrao(const Analise& analise);

// fotos::organizar with `trabalhadores` copying threads; 0 copies every item on the calling thread. Whatever the
// number, the library, the journal and the reports come out the same.
[[nodiscard]] nucleo::Resultado<ResultadoOrganizacao, Erro> organizar_com(const Analise& analise,
                                                                          const OpcoesOrganizar& opcoes, Diario& diario,
                                                                          const std::atomic<bool>& cancelar,
                                                                          Progresso& progresso, unsigned trabalhadores);

}  // namespace fotos
