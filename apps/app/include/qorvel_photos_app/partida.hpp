#pragma once
// The language the program starts in, chosen before anything else exists.
#include <string>

#include "nucleo/idioma.hpp"
#include "qorvel_photos_app/comandos.hpp"

namespace qorvel_photos_app {

// The language tag start-up uses: QORVEL_PHOTOS_IDIOMA when it is set, valid UTF-8 and not blank (passed untrimmed),
// else the desktop's message language from the POSIX locale variables (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as
// gettext reads them), with "pt_PT.UTF-8" becoming "pt_PT"; empty when there is none, or for the C/POSIX locale.
std::string etiqueta_de_partida(const LerVariavel& variavel);

// Normalises that tag and makes it the current language; returns the code set.
nucleo::CodigoIdioma definir_idioma_de_partida(const LerVariavel& variavel);

}  // namespace qorvel_photos_app
