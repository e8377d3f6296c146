#include "qorvel_photos_app/pool.hpp"

#include <stdexcept>

namespace qorvel_photos_app {

PoolBloqueante::PoolBloqueante(std::size_t maximo) : maximo_(maximo == 0 ? 1 : maximo) {}

PoolBloqueante::~PoolBloqueante() {
  {
    std::lock_guard trava(trava_);
    parando_ = true;
  }
  sinal_.notify_all();
  for (auto& t : threads_) t.join();
}

void PoolBloqueante::executar(std::function<void()> trabalho) {
  std::unique_lock trava(trava_);
  if (parando_) throw std::logic_error("the blocking pool is stopping");
  fila_.push_back(std::move(trabalho));
  if (ociosas_ < fila_.size() && threads_.size() < maximo_) {
    threads_.emplace_back([this] { trabalhar(); });
  } else {
    trava.unlock();
    sinal_.notify_one();
  }
}

ExecutorBloqueante PoolBloqueante::executor() {
  return [this](std::function<void()> trabalho) { executar(std::move(trabalho)); };
}

void PoolBloqueante::trabalhar() {
  std::unique_lock trava(trava_);
  for (;;) {
    if (!fila_.empty()) {
      auto trabalho = std::move(fila_.front());
      fila_.pop_front();
      trava.unlock();
      try {
        trabalho();
      } catch (...) {
        // Jobs catch their own failures; a job that still throws must not take the thread down with it.
      }
      trabalho = nullptr;  // whatever the job holds goes before the thread waits again
      trava.lock();
      continue;
    }
    if (parando_) return;
    ++ociosas_;
    sinal_.wait(trava);
    --ociosas_;
  }
}

}  // namespace qorvel_photos_app
