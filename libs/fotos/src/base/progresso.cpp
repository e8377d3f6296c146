/*
 * Turns progress states into JSON and hands them to a callback, thinned out by a minimum interval.
 * A state that comes too soon waits in retido_, where a newer one replaces it. Call concluir()
 * after the last informar(), or a waiting state is never sent.
 */
#include "fotos/progresso.hpp"

#include <nlohmann/json.hpp>

namespace fotos {

const char* nome_etapa(Etapa e) {
  switch (e) {
    case Etapa::listando: return "listando";
    case Etapa::lendo: return "lendo";
    case Etapa::comparando: return "comparando";
    case Etapa::copiando: break;
  }
  return "copiando";
}

std::string andamento_json(const Andamento& a) {
  nlohmann::ordered_json j;
  j["etapa"] = nome_etapa(a.etapa);
  j["feitos"] = a.feitos;
  j["total"] = a.total;
  j["atual"] = a.atual;
  // A name that is not valid UTF-8 must not stop the report: replace what cannot be written.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

Progresso::Progresso(Emissor emitir, std::string_view evento, Relogio relogio)
    : emitir_(std::move(emitir)), evento_(evento), relogio_(std::move(relogio)) {
  // Dated one second back, so the first report is measured against a gap of at least 1000 ms.
  ultimo_ = relogio_() - std::chrono::seconds(1);
}

Progresso Progresso::mudo() {
  return Progresso([](std::string_view, const std::string&) {}, "");
}

void Progresso::informar(Andamento andamento) {
  const auto agora = relogio_();
  // A clock that stands still or runs back counts as no time passed.
  const auto passado = agora > ultimo_ ? agora - ultimo_ : std::chrono::steady_clock::duration::zero();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(passado).count();
  // A state with feitos equal to total is never held back.
  if (ms <= INTERVALO_PROGRESSO_MS && andamento.feitos != andamento.total) {
    retido_ = std::move(andamento);
    return;
  }
  retido_.reset();
  emitir(andamento);
}

void Progresso::concluir() {
  if (!retido_) return;
  const Andamento ultimo = std::move(*retido_);
  retido_.reset();
  emitir(ultimo);
}

void Progresso::emitir(const Andamento& andamento) {
  try {
    if (emitir_) emitir_(evento_, andamento_json(andamento));
  } catch (...) {
    // A failed emission is not the run's business.
  }
  // Also set after a failed emission, so a broken receiver is not called more often.
  ultimo_ = relogio_();
}

}  // namespace fotos
