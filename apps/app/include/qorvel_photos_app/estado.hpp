#pragma once
// The shell's one piece of shared state: the open analysis behind its lock, and the runs with their stops.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "fotos/modelo.hpp"

namespace qorvel_photos_app {

// The open-analysis slot behind its lock. A holder that leaves by an exception releases the lock as any holder
// does; if it had taken the analysis to change it, the analysis may be half-changed, so the slot is emptied on the
// way out: the next command finds no analysis open (a new analisar fills it again), never a broken one. A holder
// that only read leaves the analysis as it was. Either way the next command is served.
class SlotAnalise {
 public:
  class Guarda {
   public:
    Guarda(const Guarda&) = delete;
    Guarda& operator=(const Guarda&) = delete;
    ~Guarda();

    // To read: an exception on the way leaves the analysis open.
    const std::optional<fotos::Analise>& ler() const noexcept { return slot_.analise_; }
    // To change: from here on, leaving by an exception empties the slot.
    std::optional<fotos::Analise>& analise() noexcept {
      muda_ = true;
      return slot_.analise_;
    }
    // Releases the lock before the guard goes out of scope (it cannot be taken again through this guard).
    void liberar() noexcept;

   private:
    friend class SlotAnalise;
    explicit Guarda(SlotAnalise& slot);

    SlotAnalise& slot_;
    std::unique_lock<std::mutex> trava_;
    int excecoes_na_entrada_;
    bool muda_ = false;
  };

  // Waits for the lock.
  [[nodiscard]] Guarda travar();

 private:
  std::mutex trava_;
  std::optional<fotos::Analise> analise_;
};

class Execucoes;

// One run of analisar or organizar, from the command that starts it to its reply. Each run has its own stop, so a
// cancelar reaches the run it was meant for, whatever starts after it.
class Execucao {
 public:
  Execucao(const Execucao&) = delete;
  Execucao& operator=(const Execucao&) = delete;
  // A run that is destroyed without a reply (its job was dropped) has ended all the same.
  ~Execucao();

  // Read by the engine while the run goes on.
  const std::atomic<bool>& parada() const noexcept { return parada_; }
  // Waits until every run registered before this one has ended.
  void esperar_vez();
  // The run's reply, just before it goes to the page: the run has ended, the next one may start. Its outcome is
  // kept for the next page when the page that started it was lost meanwhile.
  void terminar(bool ok, const std::string& json);

 private:
  friend class Execucoes;
  Execucao(std::shared_ptr<Execucoes> dono, std::uint64_t numero, std::string comando, std::string origens)
      : dono_(std::move(dono)), numero_(numero), comando_(std::move(comando)), origens_(std::move(origens)) {}

  std::shared_ptr<Execucoes> dono_;
  std::uint64_t numero_;
  std::string comando_;
  std::string origens_;
  std::atomic<bool> parada_{false};
  bool terminada_ = false;  // under the owner's lock
};

// The runs, one after the other in the order the commands came, and what the next page must be told of the last
// one when the page that started it was lost before its end.
class Execucoes : public std::enable_shared_from_this<Execucoes> {
 public:
  // Registers a run of `comando`, after every run already registered; `origens` is the JSON list of its sources
  // (analisar) or empty: an organizar's are those of the analysis it organises, the last reading that succeeded. The
  // record of an earlier run kept for the page goes: the page has moved on.
  std::shared_ptr<Execucao> comecar(std::string comando, std::string origens);
  // The page's cancelar: stops the last run registered that has not ended, the one the page is showing. Nothing
  // when no run is going: a stop never waits for a run to come.
  void cancelar();
  // The window closes: every run stops.
  void parar_todas();
  // The page's process died: every run stops, and the last one's outcome is kept for the page that comes back.
  void pagina_perdida();
  // fechar: the page started over; what was kept goes.
  void esquecer();
  // For the page that starts: "null", or the last run of a lost page as a compact JSON object, keys in this order:
  // comando ("analisar" or "organizar"), terminada (false while it is still stopping), origens (the sources it read,
  // or those of the analysis it organised; left out when unknown), then, once it has ended, ok and resposta (the
  // reply the lost page never received).
  std::string anterior_json();

 private:
  friend class Execucao;
  void terminar(Execucao& e, bool ok, const std::string& json);

  struct Ultima {
    std::uint64_t numero = 0;
    std::string comando;
    std::string origens;
    bool orfa = false;  // its page was lost while it ran
    bool esquecida = false;
    bool terminada = false;
    bool ok = false;
    std::string resposta;
  };

  std::mutex trava_;
  std::condition_variable vez_;
  std::deque<Execucao*> em_curso_;  // in the order they were registered
  std::uint64_t proximo_ = 1;
  std::optional<Ultima> ultima_;
  // The sources of the open analysis: those of the last reading that succeeded (its analysis became the open one),
  // until fechar closes it.
  std::string origens_abertas_;
};

// Created once at start-up with an empty slot and no run. Background jobs take their own shared handles, so a job
// may outlive the reply of its command.
struct Estado {
  std::shared_ptr<SlotAnalise> analise = std::make_shared<SlotAnalise>();
  std::shared_ptr<Execucoes> execucoes = std::make_shared<Execucoes>();
};

}  // namespace qorvel_photos_app
