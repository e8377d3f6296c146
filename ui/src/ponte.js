// The bridge: every native operation of the page passes here (the shell's commands, its two
// progress events, the pickers and the window buttons). Inside the program it goes to the
// native side through the internals object (interno.js); in a plain browser it answers
// from the sample backend or with a fixed local value, so every screen can be tried there.
//
// `ponte` catches nothing and adds no timeout or retry: every rejection reaches the caller
// as the native side gave it. `textoDaRejeicao` turns one into a text for the screen.

import {
  DENTRO_DO_APP,
  OPERACOES_DO_QUADRO,
  chamarComando,
  ouvirEvento,
  soltarEvento,
} from "./interno.js";
import { BACKEND_SIMULADO } from "./amostra.js";

export { DENTRO_DO_APP, chamarComando };

// Elements carrying this attribute move the window when pressed directly (a press on one of
// their children does not count) and toggle maximisation on a double press.
export const ATRIBUTO_DE_ARRASTE = "data-arrastar-janela";

const SOBRE_DE_EXEMPLO = { versao: "0.1.0", pasta_sugerida: "C:\\Users\\veluno\\Pictures" };
const PASTAS_DE_EXEMPLO = ["C:\\Users\\veluno\\Pictures"];
const ZIPS_DE_EXEMPLO = [
  "C:\\Users\\veluno\\Downloads\\takeout-20261020T101010Z-001.zip",
  "C:\\Users\\veluno\\Downloads\\takeout-20261020T101010Z-002.zip",
];
const DESTINO_DE_EXEMPLO = "D:\\Fotos";
const FILTRO_TAKEOUT = { nome: "Google Takeout (.zip)", extensoes: ["zip"] };

// The two framework modules are loaded on first use only; the module loader keeps the one
// instance for later and concurrent uses.
const carregarDialogo = () => import("./nativo/dialogo.js");
const carregarJanela = () => import("./nativo/janela.js");

function comoLista(resposta) {
  if (Array.isArray(resposta)) return resposta;
  if (typeof resposta === "string") return [resposta];
  return [];
}

function comoTexto(resposta) {
  return typeof resposta === "string" ? resposta : null;
}

// What a picker rejects with when something chosen names nothing (a path typed by hand that does not exist, a folder
// removed since it was listed), so that the screen can say the folder or file was not found:
// {codigo: NAO_ENCONTRADO, caminhos: [the paths not found], encontrados: [the other chosen paths, which exist]}.
export const NAO_ENCONTRADO = "nao_encontrado";

// The paths of a picker's rejection that name nothing; null for any other outcome (a picker that failed), which the
// screens do not show.
export function caminhosNaoEncontrados(motivo) {
  return motivo?.codigo === NAO_ENCONTRADO && Array.isArray(motivo.caminhos) && motivo.caminhos.length > 0
    ? motivo.caminhos
    : null;
}

// The paths of that rejection that were found, which the screen still takes (an empty list for any other outcome).
export function caminhosEncontrados(motivo) {
  return motivo?.codigo === NAO_ENCONTRADO && Array.isArray(motivo.encontrados) ? motivo.encontrados : [];
}

async function escolher(configuracao) {
  const { abrirDialogo } = await carregarDialogo();
  const resposta = await abrirDialogo(configuracao);
  if (resposta !== null && typeof resposta === "object" && Array.isArray(resposta.nao_encontrados)) {
    throw Object.assign(new Error(resposta.nao_encontrados.join("\n")), {
      codigo: NAO_ENCONTRADO,
      caminhos: resposta.nao_encontrados.map(String),
      encontrados: Array.isArray(resposta.encontrados) ? resposta.encontrados.map(String) : [],
    });
  }
  return resposta;
}

// Inside the program: every operation is a command or a framework operation of the native side.
const PONTE_NATIVA = {
  sobre: () => chamarComando("sobre", {}),
  analisar: (origens) => chamarComando("analisar", { origens }),
  previa: (aba, inicio, quantos) => chamarComando("previa", { aba, inicio, quantos }),
  miniatura: (indice) => chamarComando("miniatura", { indice }),
  organizar: (destino, separarParecidas, usarDataDoArquivo) =>
    chamarComando("organizar", { destino, separarParecidas, usarDataDoArquivo }),
  definirIdioma: (codigo) => chamarComando("definir_idioma", { codigo }),

  async cancelar() {
    await chamarComando("cancelar", {});
  },

  async fechar() {
    await chamarComando("fechar", {});
  },

  async abrir(caminho) {
    await chamarComando("abrir", { caminho });
  },

  ouvirAndamento: (nome, callback) =>
    ouvirEvento(nome, (texto) => callback(JSON.parse(texto))).then(
      (id) => () => soltarEvento(nome, id),
    ),

  // Whether the window is maximised: each change (the button, a double press on the title bar, the window manager),
  // and the state as it is once the subscription is live. A reply or event without the flag reads as not maximised.
  async ouvirJanela(callback) {
    const soltar = await PONTE_NATIVA.ouvirAndamento("janela", (e) => callback(e?.maximizada === true));
    chamarComando(OPERACOES_DO_QUADRO.estado).then(
      (e) => callback(e?.maximizada === true),
      () => {},
    );
    return soltar;
  },

  escolherPastas: async (titulo) => comoLista(await escolher({ multiplos: true, pastas: true, titulo })),

  escolherZips: async (titulo) =>
    comoLista(await escolher({ multiplos: true, pastas: false, titulo, filtros: [FILTRO_TAKEOUT] })),

  escolherDestino: async (titulo) => comoTexto(await escolher({ multiplos: false, pastas: true, titulo })),

  async controlarJanela(acao) {
    const janela = (await carregarJanela()).janelaAtual();
    if (acao === "minimizar") await janela.minimizar();
    else if (acao === "maximizar") await janela.alternarMaximizar();
    else await janela.fechar();
  },
};

// In a plain browser: the sample backend for the runs and their progress, fixed local values for the
// rest. The sample backend is looked up at each call, so a test may replace its operations.
const PONTE_DE_AMOSTRA = {
  sobre: () => Promise.resolve({ ...SOBRE_DE_EXEMPLO }),
  analisar: (origens) => BACKEND_SIMULADO.analisar(origens),
  previa: (aba, inicio, quantos) => BACKEND_SIMULADO.previa(aba, inicio, quantos),
  miniatura: () => Promise.resolve(null),
  // The sample backend has no options: both flags stay here.
  organizar: (destino) => BACKEND_SIMULADO.organizar(destino),
  definirIdioma: (codigo) => Promise.resolve(codigo),

  async cancelar() {
    BACKEND_SIMULADO.cancelado = true;
  },

  async fechar() {},

  async abrir(caminho) {
    const alvo = String(caminho).startsWith("http") ? caminho : "about:blank";
    globalThis.window?.open(alvo, "_blank");
  },

  // One slot per event: a later subscription replaces the earlier one.
  ouvirAndamento(nome, callback) {
    BACKEND_SIMULADO[nome] = callback;
    return Promise.resolve(() => {
      BACKEND_SIMULADO[nome] = null;
    });
  },

  // A browser window has no maximised state the page could show.
  ouvirJanela: () => Promise.resolve(() => {}),

  escolherPastas: async () => [...PASTAS_DE_EXEMPLO],
  escolherZips: async () => [...ZIPS_DE_EXEMPLO],
  escolherDestino: async () => DESTINO_DE_EXEMPLO,
  async controlarJanela() {},
};

// Chosen once, with DENTRO_DO_APP: the page never mixes the two.
const BACKEND = DENTRO_DO_APP ? PONTE_NATIVA : PONTE_DE_AMOSTRA;

// sobre(), analisar(origens), previa(aba, inicio, quantos), miniatura(indice),
// organizar(destino, separarParecidas, usarDataDoArquivo), definirIdioma(codigo), cancelar(), fechar(),
// abrir(caminho), ouvirAndamento(evento, callback), ouvirLendo(callback), ouvirOrganizando(callback),
// ouvirJanela(callback(maximizada)),
// escolherPastas(titulo), escolherZips(titulo), escolherDestino(titulo) and
// controlarJanela("minimizar" | "maximizar" (toggles) | anything else closes the window; the window's
// "fechar" is not the command "fechar").
export const ponte = {
  ...BACKEND,
  ouvirLendo: (callback) => BACKEND.ouvirAndamento("lendo", callback),
  ouvirOrganizando: (callback) => BACKEND.ouvirAndamento("organizando", callback),
};

// The text a screen shows for a rejection: a text as it is, the `mensagem` of an
// `ErroComando`, the message of an Error, JSON for any other record; never
// "[object Object]".
export function textoDaRejeicao(motivo) {
  if (typeof motivo === "string") return motivo;
  if (motivo instanceof Error) return motivo.message || String(motivo);
  if (motivo !== null && typeof motivo === "object") {
    if (typeof motivo.mensagem === "string") return motivo.mensagem;
    if (typeof motivo.message === "string") return motivo.message;
    try {
      const json = JSON.stringify(motivo);
      if (json !== undefined) return json;
    } catch {
      // A record that cannot be written as JSON falls through to its plain text form.
    }
  }
  return String(motivo);
}

// A press directly on a drag area moves the window; a double press toggles maximisation.
// Installed once, inside the program only; errors change nothing and show nothing.
function aoPressionar(evento) {
  if (evento.button !== 0) return;
  const alvo = evento.target;
  if (!alvo || typeof alvo.hasAttribute !== "function" || !alvo.hasAttribute(ATRIBUTO_DE_ARRASTE)) {
    return;
  }
  evento.preventDefault();
  const duplo = evento.detail === 2;
  const x = Math.round(evento.screenX);
  const y = Math.round(evento.screenY);
  carregarJanela()
    .then(({ janelaAtual }) =>
      duplo ? janelaAtual().alternarMaximizar() : janelaAtual().iniciarArraste(x, y),
    )
    .catch(() => {});
}

if (DENTRO_DO_APP && typeof document !== "undefined") {
  document.addEventListener("mousedown", aoPressionar);
}
