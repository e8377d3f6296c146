/*
 * Reads the monitor's work area and the window's outer size, takes a new size and position from
 * the two, and resizes before it moves; a step that fails ends it there.
 */
#include "ajustar_janela.hpp"

#include "plataforma/ajuste.hpp"
#include "plataforma/permissoes.hpp"

namespace qorvel_photos_app {

void ajustar_janela(plataforma::Aplicacao& app) {
  plataforma::Janela* janela = app.janela(plataforma::ROTULO_DA_JANELA);
  if (!janela) return;
  const auto area = janela->area_do_monitor();
  if (!area) return;
  const auto externo = janela->tamanho_externo();
  if (!externo) return;
  const auto ajuste = plataforma::ajuste_da_janela(*area, *externo);
  if (!ajuste) return;
  if (!janela->redimensionar(ajuste->tamanho)) return;
  janela->mover(ajuste->x, ajuste->y);
}

}  // namespace qorvel_photos_app
