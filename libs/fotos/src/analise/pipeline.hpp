#pragma once
// The stages of one analysis, apart so that tests can run each alone (and make a reader fail on purpose).
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "analise/leitor.hpp"
#include "analise/varredura.hpp"
#include "base/paralelo.hpp"
#include "datas/datas.hpp"
#include "fotos/analise.hpp"

namespace fotos {

// The body of one reading thread: a normal end, or the text of the fault that ended it.
using CorpoLeitor = std::function<nucleo::Resultado<nucleo::Nada, std::string>(ContextoLeitura&)>;

// Starts `threads` readers on the context and reports `lendo` from the calling thread every `intervalo` until
// every entry is done, the cancel flag is set or every reader has ended (a reader that dies leaves its entry
// undone, so waiting for the count alone could last forever); once every reader has ended, one last report gives
// the final count, so a complete reading always ends on n of n. Returns after all readers are joined, with the
// text of every reader that failed or could not be started.
std::vector<std::string> etapa_de_leitura(ContextoLeitura& contexto, unsigned threads, Progresso& progresso,
                                          const CorpoLeitor& corpo, std::chrono::milliseconds intervalo);

// Item i from entry i and its slot: date from EXIF, then a Takeout side file, then the name.
Item montar_item(const Entrada& entrada, Desfecho desfecho, const SidecarsPorPasta& sidecars);
// The same, with the side files indexed once for the whole run.
Item montar_item(const Entrada& entrada, Desfecho desfecho, const IndicesSidecars& sidecars);

// A kept item whose date is not from EXIF and lies more than a day from its file time (or has none to compare).
bool data_corrigida(const Item& item);

// The summary counts over finished items and groups.
Resumo resumir(const Analise& analise, std::uint64_t zips);

// What tests may change in a run.
struct OpcoesAnalise {
  unsigned trabalhadores = 0;  // 0: from the platform
  CorpoLeitor corpo;           // empty: the real reader
  std::chrono::milliseconds intervalo = INTERVALO_PROGRESSO;
  // Told the name of each stage after the reading as it ends ("itens", "grupos", "ordem", "resumo"): the benches
  // time them.
  std::function<void(std::string_view etapa)> marcar;
};

[[nodiscard]] nucleo::Resultado<Analise, Erro> analisar_com(const std::vector<Caminho>& origens,
                                                            const std::atomic<bool>& cancelamento, Progresso& progresso,
                                                            const OpcoesAnalise& opcoes);

}  // namespace fotos
