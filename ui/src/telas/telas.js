import { traduzir } from "../idiomas.js";

// The four steps of the assistant, in the order of the flow and of the rail.
export const TELAS = ["origens", "analise", "organizar", "pronto"];

// The eyebrow of a screen: its step among all the steps.
export function textoDoPasso(tela) {
  return traduzir("passo-n", { n: TELAS.indexOf(tela) + 1, total: TELAS.length });
}
