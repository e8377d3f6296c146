#pragma once
// The shell's one piece of shared state: the open analysis behind its lock, and the cancel flag.
#include <atomic>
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

// Created once at start-up with an empty slot and a false flag. Background jobs take their own shared handles, so a
// job may outlive the reply of its command.
struct Estado {
  std::shared_ptr<SlotAnalise> analise = std::make_shared<SlotAnalise>();
  std::shared_ptr<std::atomic<bool>> cancelamento = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace qorvel_photos_app
