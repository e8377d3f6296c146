// The flush of the library's file system shared by the copying threads.
#include "organizar/assento.hpp"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <iterator>

namespace fotos {

Descritor Assento::abrir(int raiz) { return Descritor(::openat(raiz, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)); }

std::uint64_t Assento::numerar(std::uint64_t comeco) {
  const std::uint64_t n = escritos_.fetch_add(1) + 1;
  // A failure counted before this number was taken falls within the failed range (see `esperar`); one counted
  // after it, while the copy was being written, is charged to the copy here.
  if (falhas_ditas_.load() != comeco) {
    std::lock_guard trava(m_);
    durante_falha_.insert(n);
  }
  return n;
}

bool Assento::respondido(std::uint64_t ate) {
  std::lock_guard trava(m_);
  return respondido_ate_ >= ate;
}

bool Assento::falhou(std::uint64_t n) {
  std::lock_guard trava(m_);
  const auto f = std::upper_bound(falhas_.begin(), falhas_.end(), n,
                                  [](std::uint64_t v, const auto& faixa) { return v < faixa.first; });
  return (f != falhas_.begin() && n <= std::prev(f)->second) || durante_falha_.contains(n);
}

void Assento::esperar(std::uint64_t ate, int fd) {
  std::unique_lock trava(m_);
  while (respondido_ate_ < ate) {
    if (assentando_) {
      feito_.wait(trava);
      continue;
    }
    assentando_ = true;
    // Every copy numbered so far was written before this flush begins.
    const std::uint64_t alvo = escritos_.load();
    trava.unlock();
    int r = 0;
    do {
      r = chamadas_sistema().sincronizar_disco(fd);
    } while (r != 0 && errno == EINTR);
    // The error may belong to any copy whose data was written before it was told, covered or not: those numbered
    // by now, and those being written (counted first, so that a copy numbered after the look below sees it).
    if (r != 0) falhas_ditas_.fetch_add(1);
    const std::uint64_t ate_agora = escritos_.load();
    trava.lock();
    assentando_ = false;
    if (r == 0) {
      respondido_ate_ = std::max(respondido_ate_, alvo);
    } else if (ate_agora > respondido_ate_) {
      falhas_.emplace_back(respondido_ate_ + 1, ate_agora);
      respondido_ate_ = ate_agora;
    }
    feito_.notify_all();
    trava.unlock();
    if (ao_assentar_) ao_assentar_();
    trava.lock();
  }
}

}  // namespace fotos
