// The page's side of the contract with the native shell (docs/ponte.md tells the whole of it).
//
// Inside the program the shell injects ONE object, `window.__QORVEL_INTERNO__`, before any
// page script runs. It carries:
//
//   invocar(comando, argumentos) → Promise<string>
//       `argumentos` is the JSON text of the argument object. The promise resolves with an
//       envelope, the JSON text of an object with exactly one key: {"ok": reply} when the
//       command succeeded, {"erro": value} when it failed. The promise itself rejects only
//       when the message could not be carried at all.
//   ouvir(evento, retorno) → Promise<number>
//       Registers `retorno` for every event of that name and resolves with the subscription's
//       id. `retorno` receives the event's payload as JSON text.
//   soltar(evento, id) → Promise<void>
//       Ends the subscription; resolves once it is gone.
//   emitir(evento, payload)
//       Called by the native side (by script evaluation) to deliver an event: `payload` is
//       the JSON text of the event's payload.
//
// Window operations and pickers are ordinary commands with the reserved names below; the
// application's own commands never contain "|".

export const NOME_DO_INTERNO = "__QORVEL_INTERNO__";

// Framework operations the page asks for, by their command names.
export const OPERACOES_DO_QUADRO = {
  minimizar: "janela|minimizar",
  alternarMaximizar: "janela|alternar_maximizar",
  estado: "janela|estado",
  fechar: "janela|fechar",
  arrastar: "janela|arrastar",
  abrirDialogo: "dialogo|abrir",
};

// Read once, when the module loads: an object added later changes nothing.
const INTERNO =
  typeof window !== "undefined" && window[NOME_DO_INTERNO] != null ? window[NOME_DO_INTERNO] : null;

export const DENTRO_DO_APP = INTERNO !== null;

function respostaInvalida(comando) {
  return `resposta inválida do lado nativo ao comando ${comando}`;
}

// Envelope text → the reply, or a thrown rejection value.
export function abrirEnvelope(comando, texto) {
  let envelope;
  try {
    envelope = JSON.parse(texto);
  } catch {
    throw respostaInvalida(comando);
  }
  if (envelope === null || typeof envelope !== "object" || Array.isArray(envelope)) {
    throw respostaInvalida(comando);
  }
  if (Object.hasOwn(envelope, "ok")) return envelope.ok;
  if (Object.hasOwn(envelope, "erro")) throw envelope.erro;
  throw respostaInvalida(comando);
}

// The one door of every native call of the page. `opcoes` is passed on untouched.
export function chamarComando(comando, argumentos = {}, opcoes) {
  return new Promise((resolver) => {
    resolver(INTERNO.invocar(comando, JSON.stringify(argumentos), opcoes));
  }).then((texto) => abrirEnvelope(comando, texto));
}

export function ouvirEvento(evento, retorno) {
  return new Promise((resolver) => resolver(INTERNO.ouvir(evento, retorno)));
}

export function soltarEvento(evento, id) {
  return new Promise((resolver) => resolver(INTERNO.soltar(evento, id))).then(() => undefined);
}
