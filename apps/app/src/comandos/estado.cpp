#include "qorvel_photos_app/estado.hpp"

#include <exception>

namespace qorvel_photos_app {

SlotAnalise::Guarda::Guarda(SlotAnalise& slot)
    : slot_(slot),
      trava_(slot.trava_),
      excecoes_na_entrada_(std::uncaught_exceptions()),
      envenenada_(slot.envenenada_) {}

SlotAnalise::Guarda::~Guarda() {
  // Leaving by an exception while holding the lock: the analysis may be half-changed, so nobody may trust it again.
  if (trava_.owns_lock() && std::uncaught_exceptions() > excecoes_na_entrada_) slot_.envenenada_ = true;
}

void SlotAnalise::Guarda::liberar() noexcept {
  if (trava_.owns_lock()) trava_.unlock();
}

SlotAnalise::Guarda SlotAnalise::travar() { return Guarda(*this); }

std::string erro_trava(SlotAnalise::Guarda& guarda) {
  guarda.liberar();
  return std::string(ERRO_TRAVA);
}

}  // namespace qorvel_photos_app
