#include "qorvel_photos_app/estado.hpp"

#include <algorithm>
#include <exception>

namespace qorvel_photos_app {

SlotAnalise::Guarda::Guarda(SlotAnalise& slot)
    : slot_(slot), trava_(slot.trava_), excecoes_na_entrada_(std::uncaught_exceptions()) {}

SlotAnalise::Guarda::~Guarda() {
  // Leaving by an exception in the middle of a change: what is left may be half-changed, and nobody may be served
  // from it. The lock itself is released as always, so the next command goes on.
  if (trava_.owns_lock() && muda_ && std::uncaught_exceptions() > excecoes_na_entrada_) slot_.analise_.reset();
}

void SlotAnalise::Guarda::liberar() noexcept {
  if (trava_.owns_lock()) trava_.unlock();
}

SlotAnalise::Guarda SlotAnalise::travar() { return Guarda(*this); }

Execucao::~Execucao() {
  if (dono_) dono_->terminar(*this, false, {});
}

void Execucao::esperar_vez() {
  std::unique_lock trava(dono_->trava_);
  dono_->vez_.wait(trava, [&] { return terminada_ || dono_->em_curso_.empty() || dono_->em_curso_.front() == this; });
}

void Execucao::terminar(bool ok, const std::string& json) { dono_->terminar(*this, ok, json); }

std::shared_ptr<Execucao> Execucoes::comecar(std::string comando, std::string origens) {
  std::lock_guard trava(trava_);
  const std::uint64_t numero = proximo_++;
  std::shared_ptr<Execucao> e(new Execucao(shared_from_this(), numero, comando, origens));
  em_curso_.push_back(e.get());
  Ultima u;
  u.numero = numero;
  u.comando = std::move(comando);
  u.origens = std::move(origens);
  ultima_ = std::move(u);
  return e;
}

void Execucoes::terminar(Execucao& e, bool ok, const std::string& json) {
  {
    std::lock_guard trava(trava_);
    if (e.terminada_) return;
    e.terminada_ = true;
    em_curso_.erase(std::remove(em_curso_.begin(), em_curso_.end(), &e), em_curso_.end());
    // Runs end in the order they came: an organisation that ends now organised the analysis of the last reading
    // that succeeded before it, and a page that takes it up lists that reading's sources again.
    if (e.comando_ == "analisar" && ok) origens_abertas_ = e.origens_;
    if (e.comando_ == "organizar") e.origens_ = origens_abertas_;
    if (ultima_ && ultima_->numero == e.numero_) {
      ultima_->origens = e.origens_;
      ultima_->terminada = true;
      ultima_->ok = ok;
      ultima_->resposta = json;
    }
  }
  vez_.notify_all();
}

void Execucoes::cancelar() {
  std::lock_guard trava(trava_);
  if (!em_curso_.empty()) em_curso_.back()->parada_.store(true);
}

void Execucoes::parar_todas() {
  std::lock_guard trava(trava_);
  for (Execucao* e : em_curso_) e->parada_.store(true);
}

void Execucoes::pagina_perdida() {
  std::lock_guard trava(trava_);
  for (Execucao* e : em_curso_) e->parada_.store(true);
  // Only a run still going was lost from view: one that had ended was answered to the page that started it.
  if (ultima_ && !ultima_->terminada) ultima_->orfa = true;
}

void Execucoes::esquecer() {
  std::lock_guard trava(trava_);
  if (ultima_) ultima_->esquecida = true;
  // fechar closes the open analysis too.
  origens_abertas_.clear();
}

std::string Execucoes::anterior_json() {
  std::lock_guard trava(trava_);
  if (!ultima_ || !ultima_->orfa || ultima_->esquecida) return "null";
  const Ultima& u = *ultima_;
  // Written by hand: the reply and the sources are JSON texts already, with their paths in the text form that keeps
  // every byte.
  std::string j = "{\"comando\":\"" + u.comando + "\",\"terminada\":" + (u.terminada ? "true" : "false");
  if (!u.origens.empty()) j += ",\"origens\":" + u.origens;
  if (u.terminada) {
    j += std::string(",\"ok\":") + (u.ok ? "true" : "false");
    j += ",\"resposta\":" + (u.resposta.empty() ? std::string("null") : u.resposta);
  }
  return j + "}";
}

}  // namespace qorvel_photos_app
