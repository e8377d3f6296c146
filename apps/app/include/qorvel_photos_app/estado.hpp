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

// What every command that needs the analysis answers once a job has failed while holding its lock.
inline constexpr std::string_view ERRO_TRAVA = fotos::TEXTO_TRAVA_ENVENENADA;

// The open-analysis slot. Its lock remembers a holder that left by an exception: the analysis it guarded may be
// half-changed, so from then on the slot is "poisoned" and every later holder is told so, for the life of the process.
class SlotAnalise {
 public:
  class Guarda {
   public:
    Guarda(const Guarda&) = delete;
    Guarda& operator=(const Guarda&) = delete;
    ~Guarda();

    // True when an earlier holder failed inside; the content must then be left alone.
    bool envenenada() const noexcept { return envenenada_; }
    std::optional<fotos::Analise>& analise() noexcept { return slot_.analise_; }
    // Releases the lock before the guard goes out of scope (it cannot be taken again through this guard).
    void liberar() noexcept;

   private:
    friend class SlotAnalise;
    explicit Guarda(SlotAnalise& slot);

    SlotAnalise& slot_;
    std::unique_lock<std::mutex> trava_;
    int excecoes_na_entrada_;
    bool envenenada_;
  };

  // Waits for the lock. A poisoned lock is still taken; the guard says so.
  [[nodiscard]] Guarda travar();

 private:
  std::mutex trava_;
  bool envenenada_ = false;  // written only under trava_
  std::optional<fotos::Analise> analise_;
};

// Releases the poisoned lock (it stays poisoned) and gives the text the caller sends as its failure reply.
std::string erro_trava(SlotAnalise::Guarda& guarda);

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
