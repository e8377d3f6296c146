#pragma once
#include "plataforma/aplicacao.hpp"

namespace qorvel_photos_app {

// The set-up hook: once the window exists, shrinks it to its monitor's work area when it does not fit there, and
// centres it again. Whatever it cannot learn, it leaves alone.
void ajustar_janela(plataforma::Aplicacao& app);

}  // namespace qorvel_photos_app
