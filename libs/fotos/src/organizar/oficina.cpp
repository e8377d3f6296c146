// The copying workshop: one item's whole copy, and the threads that make them.
#include "organizar/oficina.hpp"

#include <fcntl.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace fotos {

bool escrever_parcial(EmMaos& t, Bancada& b, const std::atomic<bool>& cancelar) {
  if (cancelar.load()) {
    t.falha = FalhaCopia::interrompida();
    t.parar_depois = true;
    return false;
  }
  auto reserva = criar_parcial(t.dir.fd(), Caminho(), t.partes, t.numero);
  if (!reserva) {
    t.falha = FalhaCopia(reserva.erro());
    t.parar_depois = cancelar.load();
    return false;
  }
  t.parcial = t.pasta / reserva->parcial;
  t.fd = reserva->fd;
  const Caminho nome = t.parcial.filename();
  auto escrito = escrever_item(*t.item, Parcial{t.fd, t.dir.fd(), nome}, b, cancelar);
  if (escrito) {
    t.escrito = std::move(*escrito);
    return true;
  }
  t.falha = std::move(escrito.erro());
  (void)fechar(t.fd);
  t.fd = -1;
  apagar(t.dir.fd(), t.parcial.filename());
  t.parar_depois = cancelar.load();
  return false;
}

void provar_e_nomear(EmMaos& t, Bancada& b, std::error_code assento, const std::atomic<bool>& cancelar,
                     bool cache_esquecido) {
  const int fd = t.fd;
  t.fd = -1;
  if (assento) {
    t.falha = FalhaCopia(assento);
  } else if (auto falha =
                 provar_do_meio(Parcial{fd, t.dir.fd(), t.parcial.filename()}, b, t.escrito.prova, cache_esquecido)) {
    t.falha = std::move(*falha);
  } else if (t.item->data) {
    // Set through the open file, after the last read, so that nothing touches the times again.
    if (auto instante = para_system_time(*t.item->data)) t.ajustada = ajustar_datas_descritor(fd, *instante).ok();
  }
  auto fechado = fechar(fd);
  if (!t.falha && !fechado) t.falha = FalhaCopia(fechado.erro());
  if (t.falha) {
    apagar(t.dir.fd(), t.parcial.filename());
    t.escrito = Escrito{};
  } else if (auto nomeado = renomear_novo(t.dir.fd(), t.parcial.filename(), t.nome.filename()); !nomeado) {
    t.erro_nome = nomeado.erro();
    t.deu = t.erro_nome == std::errc::file_exists ? EmMaos::Nome::ocupado : EmMaos::Nome::falhou;
  }
  t.parar_depois = cancelar.load();
}

void fazer(EmMaos& t, Bancada& b, const std::atomic<bool>& cancelar) {
  if (!escrever_parcial(t, b, cancelar)) return;
  std::error_code assento;
  if (auto assentado = assentar(t.fd); !assentado) assento = assentado.erro();
  provar_e_nomear(t, b, assento, cancelar);
}

namespace {

// A FUSE drive: a syncfs ends in the kernel, only a flush of each file reaches the daemon that stores it.
bool em_fuse(int fd) {
  struct statfs fs;
  return ::fstatfs(fd, &fs) == 0 && fs.f_type == 0x65735546;  // FUSE_SUPER_MAGIC
}

}  // namespace

Oficina::Oficina(unsigned threads, int raiz, const std::atomic<bool>& cancelar)
    : raiz_(raiz), em_lotes_(!em_fuse(raiz)), cancelar_(cancelar) {
  for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { trabalhar(); });
}

Oficina::~Oficina() {
  {
    std::lock_guard trava(m_);
    fim_ = true;
    fila_.clear();  // items never taken (the run is ending through an exception) have no file yet
  }
  tem_trabalho_.notify_all();
  for (auto& t : threads_) t.join();
}

void Oficina::entregar(EmMaos& t) {
  if (threads_.empty()) {
    fazer(t, bancada_, cancelar_);
    contar(t);
    t.pronto.store(true);
    return;
  }
  bool acordar = false;
  {
    std::lock_guard trava(m_);
    fila_.push_back(&t);
    // Threads are woken for a few items at a time: waking one costs more than a small copy.
    acordar = parados_ > 0 && fila_.size() >= LOTE;
  }
  if (acordar) tem_trabalho_.notify_all();
}

void Oficina::soltar() {
  bool acordar = false;
  {
    std::lock_guard trava(m_);
    acordar = parados_ > 0 && !fila_.empty();
  }
  if (acordar) tem_trabalho_.notify_all();
}

void Oficina::contar(const EmMaos& t) {
  if (!(t.falha && t.falha->parada)) feitas_.fetch_add(1);
}

void Oficina::esperar(const EmMaos& t, const std::function<void()>& ao_andar) {
  if (!t.pronto.load()) {
    soltar();
    std::unique_lock trava(m_);
    run_esperando_.store(true);
    // A thread that holds written copies waiting for their flush flushes them now: the run may be waiting for one.
    tem_trabalho_.notify_all();
    for (;;) {
      // A copy that ends counts before it says it is done, and wakes the run after both: woken, the run sees it.
      const std::uint64_t vistas = feitas_.load();
      ficou_pronto_.wait(trava, [&] { return t.pronto.load() || feitas_.load() != vistas; });
      if (t.pronto.load()) break;
      if (ao_andar) {
        trava.unlock();
        ao_andar();
        trava.lock();
      }
    }
    run_esperando_.store(false);
  }
  if (t.erro) std::rethrow_exception(t.erro);
}

void Oficina::terminado(EmMaos& t) {
  contar(t);
  // The flag first, then the look at whether the run waits: the run raises its own before it looks at the
  // flag, so one of the two sees the other's.
  t.pronto.store(true);
  if (run_esperando_.load()) {
    std::lock_guard trava(m_);
    ficou_pronto_.notify_all();
  }
}

bool Oficina::assentar_ate(std::uint64_t ate) {
  std::unique_lock trava(m_assento_);
  for (;;) {
    if (assentado_ate_ >= ate) return true;
    if (!assentando_) {
      assentando_ = true;
      // Every copy numbered so far was written before this flush begins.
      const std::uint64_t alvo = escritos_.load();
      trava.unlock();
      int r = 0;
      do {
        r = chamadas_sistema().sincronizar_disco(raiz_);
      } while (r != 0 && errno == EINTR);
      trava.lock();
      assentando_ = false;
      if (r == 0) assentado_ate_ = std::max(assentado_ate_, alvo);
      assento_feito_.notify_all();
      if (r != 0) return false;
      // Other threads may hold copies this flush covered: they prove them now rather than flush again.
      {
        trava.unlock();
        { std::lock_guard t(m_); }
        tem_trabalho_.notify_all();
        trava.lock();
      }
      continue;
    }
    assento_feito_.wait(trava);
  }
}

void Oficina::assentar_lote(std::vector<EmMaos*>& lote, std::uint64_t ate, Bancada& b) {
  // One flush of the whole file system; when it reports an error, which file it belongs to is not known, and each
  // copy is flushed on its own to tell.
  const bool assentados = assentar_ate(ate);
  // Once flushed, every copy of the batch is dropped from the cache and its reading back from the drive asked for
  // at once, so that the drive serves them together rather than one small read after another.
  std::vector<char> esquecidos(lote.size(), 0);
  if (assentados) {
    for (std::size_t i = 0; i < lote.size(); ++i) {
      const int fd = lote[i]->fd;
      if (lote[i]->escrito.prova.como == Prova::Como::feita || !esquecer_cache(fd)) continue;
      esquecidos[i] = 1;
      (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_WILLNEED);
    }
  }
  for (std::size_t i = 0; i < lote.size(); ++i) {
    EmMaos* t = lote[i];
    try {
      std::error_code assento;
      if (!assentados) {
        if (auto assentado = assentar(t->fd); !assentado) assento = assentado.erro();
      }
      provar_e_nomear(*t, b, assento, cancelar_, esquecidos[i] != 0);
    } catch (...) {
      t->erro = std::current_exception();
    }
    terminado(*t);
  }
  lote.clear();
}

void Oficina::trabalhar() {
  Bancada bancada;
  std::vector<EmMaos*> lote;  // copies written, waiting for their flush
  std::uint64_t bytes_no_lote = 0;
  std::uint64_t ultimo_no_lote = 0;  // the number of the last copy put in it
  for (;;) {
    EmMaos* t = nullptr;
    {
      std::unique_lock trava(m_);
      const auto assentar_agora = [&] {
        return !lote.empty() && (lote.size() >= COPIAS_POR_ASSENTO || bytes_no_lote >= BYTES_POR_ASSENTO ||
                                 (fila_.empty() && (run_esperando_.load() || fim_)) || ja_assentado(ultimo_no_lote));
      };
      if (!assentar_agora()) {
        ++parados_;
        tem_trabalho_.wait(trava, [&] { return fim_ || !fila_.empty() || assentar_agora(); });
        --parados_;
      }
      if (!assentar_agora()) {
        if (fila_.empty()) return;
        // A large file waiting is taken first: it takes longest, and left to its turn it would be the run's tail.
        // The order copies are taken in changes nothing else, since each already has its name.
        auto escolhido = std::find_if(fila_.begin(), fila_.end(),
                                      [](const EmMaos* e) { return e->item->tamanho >= GRANDE_PARA_LER_JUNTO; });
        if (escolhido == fila_.end()) escolhido = fila_.begin();
        t = *escolhido;
        fila_.erase(escolhido);
      }
    }
    if (!t) {
      assentar_lote(lote, ultimo_no_lote, bancada);
      bytes_no_lote = 0;
      continue;
    }
    bool esperar_assento = false;
    try {
      if (!em_lotes_) {
        fazer(*t, bancada, cancelar_);
      } else if (escrever_parcial(*t, bancada, cancelar_)) {
        if (t->escrito.prova.como == Prova::Como::feita) {
          // A large file: flushed and read back from the drive while it was written.
          provar_e_nomear(*t, bancada, {}, cancelar_);
        } else {
          // Written back from now on, while the thread writes the rest of its batch.
          comecar_a_assentar(t->fd);
          esperar_assento = true;
        }
      }
    } catch (...) {
      t->erro = std::current_exception();
      if (t->fd >= 0) {
        ::close(t->fd);
        t->fd = -1;
        apagar(t->dir.fd(), t->parcial.filename());
      }
    }
    if (esperar_assento) {
      ultimo_no_lote = escritos_.fetch_add(1) + 1;
      lote.push_back(t);
      bytes_no_lote += t->item->tamanho;
    } else {
      terminado(*t);
    }
  }
}

}  // namespace fotos
