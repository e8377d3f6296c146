// The native open dialog. Loaded on the first use of a picker, never at page start and
// never outside the program.

import { chamarComando, OPERACOES_DO_QUADRO } from "../interno.js";

// `configuracao`: {multiplos: boolean, pastas: boolean, titulo: text,
// filtros: [{nome: text, extensoes: [text, ...]}]}. Resolves with null when the user
// cancels, one path text, or a list of path texts.
export function abrirDialogo(configuracao) {
  return chamarComando(OPERACOES_DO_QUADRO.abrirDialogo, configuracao);
}
