#include <cstdio>

#include "qorvel_photos_app/comandos.hpp"
#include "qorvel_photos_app/partida.hpp"

int main() {
  // The language comes first, before anything that could produce a text exists.
  qorvel_photos_app::definir_idioma_de_partida(&qorvel_photos_app::variavel_do_processo);
  std::fputs("Qorvel Photos: a janela ainda não foi construída nesta versão.\n", stderr);
  return 0;
}
