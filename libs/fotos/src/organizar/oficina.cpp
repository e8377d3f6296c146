// The copying workshop: one item's whole copy, and the threads that make them.
#include "organizar/oficina.hpp"

#include <algorithm>
#include <utility>

namespace fotos {

void fazer(EmMaos& t, Bancada& b, const std::atomic<bool>& cancelar) {
  if (cancelar.load()) {
    t.falha = FalhaCopia::interrompida();
    t.parar_depois = true;
    return;
  }
  auto reserva = criar_parcial(t.dir.fd(), Caminho(), t.partes, t.numero);
  if (!reserva) {
    t.falha = FalhaCopia(reserva.erro());
    t.parar_depois = cancelar.load();
    return;
  }
  t.parcial = t.pasta / reserva->parcial;
  const int fd = reserva->fd;
  auto escrito = escrever_item(*t.item, fd, b, cancelar);
  if (escrito && t.item->data) {
    // Set through the open file, after the last read, so that nothing touches the times again.
    if (auto instante = para_system_time(*t.item->data)) t.ajustada = ajustar_datas_descritor(fd, *instante).ok();
  }
  auto fechado = fechar(fd);
  if (!escrito) {
    t.falha = std::move(escrito.erro());
  } else if (!fechado) {
    t.falha = FalhaCopia(fechado.erro());
  }
  if (t.falha) {
    apagar(t.dir.fd(), t.parcial.filename());
  } else {
    t.escrito = std::move(*escrito);
    if (auto nomeado = renomear_novo(t.dir.fd(), t.parcial.filename(), t.nome.filename()); !nomeado) {
      t.erro_nome = nomeado.erro();
      t.deu = t.erro_nome == std::errc::file_exists ? EmMaos::Nome::ocupado : EmMaos::Nome::falhou;
    }
  }
  t.parar_depois = cancelar.load();
}

Oficina::Oficina(unsigned threads, const std::atomic<bool>& cancelar) : cancelar_(cancelar) {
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

void Oficina::trabalhar() {
  Bancada bancada;
  for (;;) {
    EmMaos* t = nullptr;
    {
      std::unique_lock trava(m_);
      ++parados_;
      tem_trabalho_.wait(trava, [&] { return fim_ || !fila_.empty(); });
      --parados_;
      if (fila_.empty()) return;
      // A large file waiting is taken first: it takes longest, and left to its turn it would be the run's tail.
      // The order copies are taken in changes nothing else, since each already has its name.
      auto escolhido = std::find_if(fila_.begin(), fila_.end(),
                                    [](const EmMaos* e) { return e->item->tamanho >= GRANDE_PARA_LER_JUNTO; });
      if (escolhido == fila_.end()) escolhido = fila_.begin();
      t = *escolhido;
      fila_.erase(escolhido);
    }
    try {
      fazer(*t, bancada, cancelar_);
    } catch (...) {
      t->erro = std::current_exception();
    }
    contar(*t);
    // The flag first, then the look at whether the run waits: the run raises its own before it looks at the
    // flag, so one of the two sees the other's.
    t->pronto.store(true);
    if (run_esperando_.load()) {
      std::lock_guard trava(m_);
      ficou_pronto_.notify_all();
    }
  }
}

}  // namespace fotos
