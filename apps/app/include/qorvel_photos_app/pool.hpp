#pragma once
// A pool of blocking threads for the background commands: a thread is started when a job finds none idle, up to a
// maximum; idle threads wait for the next job. The destructor runs what is queued, then joins every thread.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "qorvel_photos_app/comandos.hpp"

namespace qorvel_photos_app {

// Jobs block on files, on the analysis lock and on the engines' own threads; many may wait at once.
inline constexpr std::size_t MAXIMO_THREADS_BLOQUEANTES = 64;

class PoolBloqueante {
 public:
  explicit PoolBloqueante(std::size_t maximo = MAXIMO_THREADS_BLOQUEANTES);
  ~PoolBloqueante();
  PoolBloqueante(const PoolBloqueante&) = delete;
  PoolBloqueante& operator=(const PoolBloqueante&) = delete;

  void executar(std::function<void()> trabalho);
  // A runner for `Servicos::executar`; valid while the pool lives.
  ExecutorBloqueante executor();

 private:
  void trabalhar();

  std::mutex trava_;
  std::condition_variable sinal_;
  std::deque<std::function<void()>> fila_;
  std::vector<std::thread> threads_;
  std::size_t ociosas_ = 0;
  std::size_t maximo_;
  bool parando_ = false;
};

}  // namespace qorvel_photos_app
