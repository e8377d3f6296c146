// The window the page runs in. Loaded on the first press of a window button or drag area,
// never at page start and never outside the program.

import { chamarComando, OPERACOES_DO_QUADRO } from "../interno.js";

const JANELA = {
  minimizar: () => chamarComando(OPERACOES_DO_QUADRO.minimizar),
  // Maximises, or restores when already maximised.
  alternarMaximizar: () => chamarComando(OPERACOES_DO_QUADRO.alternarMaximizar),
  fechar: () => chamarComando(OPERACOES_DO_QUADRO.fechar),
  // Starts a window move under the pointer; the screen position helps the native side
  // anchor the move when the press reaches it late.
  iniciarArraste: (x, y) => chamarComando(OPERACOES_DO_QUADRO.arrastar, { x, y }),
};

export function janelaAtual() {
  return JANELA;
}
