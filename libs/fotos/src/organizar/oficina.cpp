// The copying workshop: one item's whole copy, and the threads that make them.
#include "organizar/oficina.hpp"

#include <fcntl.h>
#include <sys/stat.h>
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
    t.falha = FalhaCopia::do_destino(reserva.erro());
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

std::error_code pasta_fora_do_lugar(const EmMaos& t) {
  struct stat aberta;
  if (::fstat(t.dir.fd(), &aberta) != 0) return erro_errno();
  if (aberta.st_nlink == 0) return erro_do_sistema(ENOENT);
  auto no_lugar = abrir_pastas(t.raiz, t.pasta);
  if (!no_lugar) return no_lugar.erro();
  struct stat achada;
  if (::fstat(no_lugar->fd(), &achada) != 0) return erro_errno();
  if (achada.st_dev != aberta.st_dev || achada.st_ino != aberta.st_ino) return erro_do_sistema(ENOENT);
  return {};
}

nucleo::Resultado<nucleo::Nada, std::error_code> nomear_copia(EmMaos& t, const Caminho& de, const Caminho& para) {
  // Removes the name `nome` when it holds the item's own copy (and nothing else's).
  const auto apagar_a_copia = [&](const Caminho& nome) {
    if (auto ali = identidade_em(t.dir.fd(), nome, t.copia.fuse); ali && *ali == t.copia) apagar(t.dir.fd(), nome);
  };
  // The copy is held while it is named: were it replaced, its inode could not be given to the file that replaced
  // it, and the look after the rename tells the two apart.
  const Descritor segura(::openat(t.dir.fd(), de.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (segura.fd() < 0) return nucleo::Falha{erro_errno()};
  if (auto ali = identidade_de(segura.fd(), t.copia.fuse); !ali || !(*ali == t.copia)) {
    return nucleo::Falha{ali ? erro_nome_tomado() : ali.erro()};
  }
  // A folder moved out of the library keeps its open descriptor: a copy named there would be counted where the
  // library no longer has it.
  if (const auto fora = pasta_fora_do_lugar(t)) {
    t.pasta_fora = true;
    apagar_a_copia(de);
    return nucleo::Falha{fora};
  }
  if (auto nomeado = renomear_novo(t.dir.fd(), de, para, &t.copia); !nomeado) {
    // The new name holding another file, the copy is not there to count, and its old name may be another's by now.
    if (nomeado.erro() == erro_nome_tomado()) apagar_a_copia(de);
    return nomeado;
  }
  // Moved while the copy was named: the copy went with the folder, out of the library.
  if (const auto fora = pasta_fora_do_lugar(t)) {
    t.pasta_fora = true;
    apagar_a_copia(para);
    return nucleo::Falha{fora};
  }
  return nucleo::Nada{};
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
  // Which file the copy is, taken while it is open: after its rename, its name must hold this very file.
  if (auto propria = identidade_de(fd); propria) {
    t.copia = *propria;
  } else if (!t.falha) {
    t.falha = FalhaCopia(propria.erro());
  }
  auto fechado = fechar(fd);
  if (!t.falha && !fechado) t.falha = FalhaCopia(fechado.erro());
  if (t.falha) {
    apagar(t.dir.fd(), t.parcial.filename());
    t.escrito = Escrito{};
  } else if (auto nomeado = nomear_copia(t, t.parcial.filename(), t.nome.filename()); !nomeado) {
    t.erro_nome = nomeado.erro();
    if (copia_perdida(t, t.erro_nome)) {
      t.falha = FalhaCopia(t.erro_nome);
      t.escrito = Escrito{};
    } else {
      t.deu = t.erro_nome == std::errc::file_exists ? EmMaos::Nome::ocupado : EmMaos::Nome::falhou;
    }
  }
  t.parar_depois = cancelar.load();
}

void fazer(EmMaos& t, Bancada& b, const std::atomic<bool>& cancelar) {
  if (!escrever_parcial(t, b, cancelar)) return;
  std::error_code assento;
  if (auto assentado = assentar(t.fd); !assentado) assento = assentado.erro();
  provar_e_nomear(t, b, assento, cancelar);
}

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

void Oficina::acordar_assentados() {
  { std::lock_guard trava(m_); }
  tem_trabalho_.notify_all();
}

void Oficina::assentar_lote(std::vector<EmMaos*>& lote, std::vector<std::uint64_t>& numeros, std::uint64_t ate, int fd,
                            Bancada& b) {
  // One flush of the whole file system; when the one that answered for a copy reported an error, which file it
  // belongs to is not known, and that copy is flushed on its own to tell.
  assento_.esperar(ate, fd);
  std::vector<char> falhou(lote.size(), 0);
  for (std::size_t i = 0; i < lote.size(); ++i) falhou[i] = assento_.falhou(numeros[i]) ? 1 : 0;
  // Once flushed, every copy of the batch is dropped from the cache and its reading back from the drive asked for
  // at once, so that the drive serves them together rather than one small read after another.
  std::vector<char> esquecidos(lote.size(), 0);
  for (std::size_t i = 0; i < lote.size(); ++i) {
    const int fd_copia = lote[i]->fd;
    if (falhou[i] || lote[i]->escrito.prova.como == Prova::Como::feita || !esquecer_cache(fd_copia)) continue;
    esquecidos[i] = 1;
    (void)::posix_fadvise(fd_copia, 0, 0, POSIX_FADV_WILLNEED);
  }
  for (std::size_t i = 0; i < lote.size(); ++i) {
    EmMaos* t = lote[i];
    try {
      std::error_code assento;
      // Its own flush tells the file's own error; one that succeeds after the shared one failed is still proven by
      // reading the copy back from the drive.
      if (falhou[i]) {
        if (auto assentado = assentar(t->fd); !assentado) assento = assentado.erro();
      }
      provar_e_nomear(*t, b, assento, cancelar_, esquecidos[i] != 0);
    } catch (...) {
      t->erro = std::current_exception();
    }
    terminado(*t);
  }
  lote.clear();
  numeros.clear();
}

void Oficina::trabalhar() {
  Bancada bancada;
  // The thread's own descriptor of the library folder, for its flushes; without one, it flushes each copy alone.
  const Descritor meu = em_lotes_ ? Assento::abrir(raiz_) : Descritor();
  std::vector<EmMaos*> lote;           // copies written, waiting for their flush
  std::vector<std::uint64_t> numeros;  // their numbers
  std::uint64_t bytes_no_lote = 0;
  std::uint64_t ultimo_no_lote = 0;  // the number of the last copy put in it
  for (;;) {
    EmMaos* t = nullptr;
    {
      std::unique_lock trava(m_);
      const auto assentar_agora = [&] {
        return !lote.empty() &&
               (lote.size() >= COPIAS_POR_ASSENTO || bytes_no_lote >= BYTES_POR_ASSENTO ||
                (fila_.empty() && (run_esperando_.load() || fim_)) || assento_.respondido(ultimo_no_lote));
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
      assentar_lote(lote, numeros, ultimo_no_lote, meu.fd(), bancada);
      bytes_no_lote = 0;
      continue;
    }
    bool esperar_assento = false;
    try {
      const std::uint64_t comeco = assento_.comecar();
      if (meu.fd() < 0) {
        fazer(*t, bancada, cancelar_);
      } else if (escrever_parcial(*t, bancada, cancelar_)) {
        if (t->escrito.prova.como == Prova::Como::feita) {
          // A large file: flushed and read back from the drive while it was written.
          provar_e_nomear(*t, bancada, {}, cancelar_);
        } else {
          // Numbered before its write-back begins: an error of that write-back is then charged to it.
          ultimo_no_lote = assento_.numerar(comeco);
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
      lote.push_back(t);
      numeros.push_back(ultimo_no_lote);
      bytes_no_lote += t->item->tamanho;
    } else {
      terminado(*t);
    }
  }
}

}  // namespace fotos
