#pragma once
// The engine's one entry point: from the chosen sources to a finished analysis.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "fotos/modelo.hpp"
#include "fotos/progresso.hpp"
#include "nucleo/resultado.hpp"

namespace fotos {

// Pause of the calling thread between two reading-stage reports.
inline constexpr std::chrono::milliseconds INTERVALO_PROGRESSO{120};
// A date further than this many whole hours from the file time counts as corrected.
inline constexpr std::int64_t MAIS_DE_UM_DIA_EM_HORAS = 24;

// Lists the sources, reads every photo and video on up to eight threads (MAX_TRABALHADORES), dates them, groups exact
// copies and similar photos and counts the summary. Blocks until the run is over; call it off the window's thread.
// `cancelamento` is only read; once it is seen set the run ends with Cancelado and returns nothing.
// Fails with Cancelado, Nada (nothing found) or Origem (a source unreadable, or a reading thread that died).
[[nodiscard]] nucleo::Resultado<Analise, Erro> analisar(const std::vector<Caminho>& origens,
                                                        const std::atomic<bool>& cancelamento, Progresso& progresso);

}  // namespace fotos
