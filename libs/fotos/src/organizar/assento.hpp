#pragma once
// The flush of the library's file system that the copying threads share, and which copies each flush answered for.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "base/arquivos.hpp"

namespace fotos {

// Copies written are numbered as each is done; a syncfs that begins after copy n was written covers copies 1..n.
// One syncfs is under way at a time, made by whichever thread needs it first; the others wait for it rather than
// start their own.
//
// The kernel reports a write-back error once per open file description, to the first syncfs through it: a thread
// whose syncfs fails is the only one told. So each thread flushes through a descriptor of its own (`abrir`), and a
// failed syncfs is charged to every copy whose data was written before it was told, whichever thread holds it (the
// copies it covered, and those being written meanwhile, which the kernel may have begun to write back). Those
// copies take their verdict from that failure, never from a later syncfs (which returns 0, the error told
// already), and are each flushed on their own, whose error is then the file's own.
class Assento {
 public:
  // `ao_assentar` is called after every syncfs ends (failed or not), without the lock: threads holding copies that
  // it answered for may go on with them.
  explicit Assento(std::function<void()> ao_assentar) : ao_assentar_(std::move(ao_assentar)) {}

  // A descriptor of the library folder `raiz` of one thread's own (a new open file description: a dup would share
  // the error's report with the others). Invalid when it could not be opened.
  static Descritor abrir(int raiz);

  // Taken as a copy begins to be written, and given back to `numerar`: the kernel writes data back whenever it
  // likes, so a failure told while the copy was being written may be the copy's own.
  std::uint64_t comecar() const { return falhas_ditas_.load(); }

  // Numbers a copy whose data is all written, before its write-back is started; `comeco` is what `comecar` said.
  std::uint64_t numerar(std::uint64_t comeco);

  // Returns once a syncfs has answered for every copy numbered up to `ate`, making one through `fd` (the calling
  // thread's own descriptor) when none under way covers them.
  void esperar(std::uint64_t ate, int fd);

  // Whether a syncfs has answered for every copy numbered up to `ate` already.
  bool respondido(std::uint64_t ate);

  // Whether the syncfs that answered for copy `n` (see `respondido`) failed: its data may not be on the medium.
  bool falhou(std::uint64_t n);

 private:
  std::function<void()> ao_assentar_;
  std::atomic<std::uint64_t> escritos_{0};
  std::atomic<std::uint64_t> falhas_ditas_{0};  // syncfs calls that failed so far
  std::mutex m_;
  std::condition_variable feito_;
  std::uint64_t respondido_ate_ = 0;  // copies up to this number had their syncfs
  bool assentando_ = false;           // a thread is in a syncfs
  // The copies whose syncfs failed, as ranges (first, last) in rising order, and those being written when one did.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> falhas_;
  std::set<std::uint64_t> durante_falha_;
};

}  // namespace fotos
