// The screen flow: the state that more than one screen needs, and every change of it as a named
// transition of one reducer. A transition is computed from the state current when it is applied, so a
// progress report or a reply that comes after its run has ended changes nothing it should not.
//
// Actions are `{ tipo, ...data }`; `tipo` names one of TRANSICOES.

export const ESTADO_INICIAL = {
  tela: "origens", // one key of TELAS
  origens: [], // chosen folders and Takeout .zip files, in the order they were added
  analise: null, // null | {estado: "lendo", p} | {estado: "ok", v} | {estado: "erro", erro}
  feito: { estado: "escolhendo" }, // {estado: "escolhendo"} | "copiando" with p (and parando once stopped) | "ok" with r | "erro" with erro
  sobre: null, // the reply of `sobre`
  destino: "", // where the new library is built
  separar: true, // sent as separarParecidas
  usarArquivo: false, // sent as usarDataDoArquivo
  leituraInterrompida: false, // the sources come from a reading that stopped when the page before this one was lost
  organizacaoFalhou: null, // {erro} when the organisation of the page before this one failed while it was lost
};

// Nothing chosen, nothing read: the page as it starts.
const intocado = (e) => e.tela === "origens" && e.origens.length === 0 && e.analise === null;

export const TRANSICOES = {
  // The reply of `sobre`: its suggested folder becomes the destination unless one is chosen already.
  sobreRecebido: (e, { sobre }) => ({
    ...e,
    sobre,
    destino:
      typeof e.destino === "string" && e.destino !== "" ? e.destino : (sobre?.pasta_sugerida ?? e.destino),
  }),

  origensMudaram: (e, { origens }) => ({ ...e, origens }),

  // The run that the page before this one had started when its process died, which ended with no page to receive
  // its reply. Taken up only while this page is untouched: a stopped organisation shows its done screen, a stopped
  // reading the sources it was reading, with a notice; a failed organisation the sources it organised, with its
  // reason; any other end what the lost page would have shown. The sources stay listed for the next run.
  // `x`: {comando, origens, ok, resposta | erro} for organizar, {comando, origens, ok, v | erro} for analisar.
  execucaoRetomada: (e, { x }) => {
    if (!intocado(e)) return e;
    const origens = x.origens;
    if (x.comando === "organizar") {
      if (x.ok) return x.resposta ? { ...e, origens, feito: { estado: "ok", r: x.resposta }, tela: "pronto" } : e;
      return { ...e, origens, organizacaoFalhou: { erro: x.erro } };
    }
    if (x.comando !== "analisar") return e;
    if (x.ok) return { ...e, origens, tela: "analise", analise: { estado: "ok", v: x.v } };
    if (x.erro.codigo === "cancelado") return { ...e, origens, leituraInterrompida: true };
    return { ...e, origens, tela: "analise", analise: { estado: "erro", erro: x.erro } };
  },

  analiseIniciada: (e) => ({
    ...e,
    tela: "analise",
    analise: { estado: "lendo", p: null },
    leituraInterrompida: false,
    organizacaoFalhou: null,
  }),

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

  // An `organizando` report counts only while the library is being built. A report without a file (the last one)
  // keeps the name of the file before it.
  organizacaoAndou: (e, { p }) => {
    if (e.feito.estado !== "copiando") return e;
    const atual = p?.atual ? p.atual : (e.feito.p?.atual ?? "");
    return { ...e, feito: { ...e.feito, p: p ? { ...p, atual } : p } };
  },

  // The person asked the run to stop: the screen says so until the run's reply comes.
  organizacaoParando: (e) => (e.feito.estado === "copiando" ? { ...e, feito: { ...e.feito, parando: true } } : e),

  organizacaoConcluida: (e, { r }) => ({ ...e, feito: { estado: "ok", r }, tela: "pronto" }),

  organizacaoRecusada: (e, { erro }) => ({ ...e, feito: { estado: "erro", erro } }),

  // Back to the sources; the sources, the destination and the options stay.
  recomecou: (e) => ({
    ...e,
    analise: null,
    feito: { estado: "escolhendo" },
    tela: "origens",
    leituraInterrompida: false,
    organizacaoFalhou: null,
  }),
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
