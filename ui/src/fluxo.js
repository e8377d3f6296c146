// The screen flow: the state that more than one screen needs, and every change of it as a named
// transition of one reducer. A transition is computed from the state current when it is applied, so a
// progress report or a reply that comes after its run has ended changes nothing it should not.
//
// Actions are `{ tipo, ...data }`; `tipo` names one of TRANSICOES.

export const ESTADO_INICIAL = {
  tela: "origens", // one key of TELAS
  origens: [], // chosen folders and Takeout .zip files, in the order they were added
  analise: null, // null | {estado: "lendo", p} | {estado: "ok", v} | {estado: "erro", erro}
  feito: { estado: "escolhendo" }, // {estado: "escolhendo"} | "copiando" with p | "ok" with r | "erro" with erro
  sobre: null, // the reply of `sobre`
  destino: "", // where the new library is built
  separar: true, // sent as separarParecidas
  usarArquivo: false, // sent as usarDataDoArquivo
};

export const TRANSICOES = {
  // The reply of `sobre`: its suggested folder becomes the destination unless one is chosen already.
  sobreRecebido: (e, { sobre }) => ({
    ...e,
    sobre,
    destino:
      typeof e.destino === "string" && e.destino !== "" ? e.destino : (sobre?.pasta_sugerida ?? e.destino),
  }),

  origensMudaram: (e, { origens }) => ({ ...e, origens }),

  analiseIniciada: (e) => ({ ...e, tela: "analise", analise: { estado: "lendo", p: null } }),

  // A `lendo` report counts only while an analysis is being read.
  analiseAndou: (e, { p }) => (e.analise?.estado === "lendo" ? { ...e, analise: { estado: "lendo", p } } : e),

  analiseConcluida: (e, { v }) => ({ ...e, analise: { estado: "ok", v } }),

  // A cancelled analysis is no error: back to the sources, nothing open.
  analiseRecusada: (e, { erro }) =>
    erro.codigo === "cancelado"
      ? { ...e, tela: "origens", analise: null }
      : { ...e, analise: { estado: "erro", erro } },

  paraOrganizar: (e) => ({ ...e, feito: { estado: "escolhendo" }, tela: "organizar" }),

  voltouParaAnalise: (e) => ({ ...e, tela: "analise" }),

  // A refusal of the run ("5,0 MB livres" on that disk) was about the destination it was given: another one makes
  // it stale, and the screen stops showing it.
  destinoEscolhido: (e, { destino }) =>
    e.feito.estado === "erro" && destino !== e.destino
      ? { ...e, destino, feito: { estado: "escolhendo" } }
      : { ...e, destino },

  separarMarcado: (e, { valor }) => ({ ...e, separar: valor }),

  usarArquivoMarcado: (e, { valor }) => ({ ...e, usarArquivo: valor }),

  organizacaoIniciada: (e) => ({ ...e, feito: { estado: "copiando", p: null } }),

  // An `organizando` report counts only while the library is being built.
  organizacaoAndou: (e, { p }) =>
    e.feito.estado === "copiando" ? { ...e, feito: { estado: "copiando", p } } : e,

  organizacaoConcluida: (e, { r }) => ({ ...e, feito: { estado: "ok", r }, tela: "pronto" }),

  organizacaoRecusada: (e, { erro }) => ({ ...e, feito: { estado: "erro", erro } }),

  // Back to the sources; the sources, the destination and the options stay.
  recomecou: (e) => ({ ...e, analise: null, feito: { estado: "escolhendo" }, tela: "origens" }),
};

export function fluxo(estado, acao) {
  const transicao = TRANSICOES[acao.tipo];
  if (!transicao) throw new Error(`unknown transition of the screen flow: ${acao.tipo}`);
  return transicao(estado, acao);
}

// Which view the stage shows: the screen, and on the analysis and organise screens the form they take (reading, result
// or error; choosing or copying). A change of it is a change of screen for the person at the keyboard: the focus goes
// to the new view's heading.
export function vistaAtual({ tela, analise, feito }) {
  if (tela === "analise") return `analise:${analise?.estado === "ok" || analise?.estado === "erro" ? analise.estado : "lendo"}`;
  if (tela === "organizar") return `organizar:${feito.estado === "copiando" ? "copiando" : "escolhendo"}`;
  return tela;
}
