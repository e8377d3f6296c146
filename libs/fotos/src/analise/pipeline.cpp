#include "analise/pipeline.hpp"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace fotos {

namespace {

// What the readers tell the reporting thread: how many are still running, and why any of them failed.
struct Turma {
  std::mutex trava;
  std::condition_variable terminou;
  unsigned vivos = 0;
  std::vector<std::string> falhas;

  void encerrar(std::optional<std::string> falha) {
    std::lock_guard l(trava);
    if (falha) falhas.push_back(std::move(*falha));
    --vivos;
    if (vivos == 0) terminou.notify_all();
  }
};

}  // namespace

std::vector<std::string> etapa_de_leitura(ContextoLeitura& contexto, unsigned threads, Progresso& progresso,
                                          const CorpoLeitor& corpo, std::chrono::milliseconds intervalo) {
  Turma turma;
  std::vector<std::thread> leitores;
  leitores.reserve(threads);
  for (unsigned t = 0; t < threads; ++t) {
    {
      std::lock_guard l(turma.trava);
      ++turma.vivos;
    }
    try {
      leitores.emplace_back([&contexto, &turma, &corpo] {
        std::optional<std::string> falha;
        // Nothing may escape a thread: an exception here would end the program.
        try {
          auto fim = corpo(contexto);
          if (!fim) falha = std::move(fim.erro());
        } catch (const std::exception& e) {
          falha = e.what();
        } catch (...) {
          falha = "unknown fault";
        }
        turma.encerrar(std::move(falha));
      });
    } catch (const std::system_error& e) {
      turma.encerrar("could not start a reading thread: " + std::string(e.what()));
    }
  }

  const std::size_t n = contexto.n;
  std::optional<std::string> falha_do_relato;
  try {
    // Set once every reader has ended: one more report then goes out with the final count, since the last
    // entries may have finished while the previous report was being sent.
    bool ultimo = false;
    while (n > 0) {
      const std::size_t feitos = contexto.feitos.load();
      const std::size_t k = std::min(n - 1, feitos);
      progresso.informar(Andamento{Etapa::lendo, feitos, n, contexto.entradas[k].nome});
      if (feitos >= n || contexto.cancelamento.load() || ultimo) break;
      std::unique_lock l(turma.trava);
      // Wakes early only when the last reader ends, so a finished stage does not wait out the interval.
      ultimo = turma.terminou.wait_for(l, intervalo, [&] { return turma.vivos == 0; });
    }
  } catch (const std::exception& e) {
    // The readers must still be joined: leaving with running threads would end the program.
    falha_do_relato = e.what();
  }
  for (auto& t : leitores) t.join();
  if (falha_do_relato) turma.falhas.push_back(std::move(*falha_do_relato));
  return std::move(turma.falhas);
}

}  // namespace fotos
