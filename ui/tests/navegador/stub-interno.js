// A stand-in for the internals object that the program injects into its web view
// (`window.__QORVEL_INTERNO__`, docs/ponte.md). With it the built page runs "inside the
// program" in a plain Chromium or in Vitest: every command is recorded and answered from
// a table, events are delivered on demand.
//
// `instalarInterno` is self-contained (it refers to nothing outside its own body), so that
// Playwright can serialise it into the page before any page script runs:
//
//   import { instalarInterno } from "./stub-interno.js";
//   await page.addInitScript(instalarInterno, {
//     respostas: { sobre: { ok: { versao: "9.9.9", pasta_sugerida: "C:\\Fotos" } } },
//     segurar: ["analisar"],
//   });
//   ...
//   await page.evaluate(() => window.__STUB_INTERNO__.emitir("lendo",
//     { etapa: "lendo", feitos: 1, total: 3, atual: "a.jpg" }));
//   await page.evaluate(() => window.__STUB_INTERNO__.liberar("analisar", { erro: "falhou" }));
//   const chamadas = await page.evaluate(() => window.__STUB_INTERNO__.chamadas);
//
// In Vitest call it directly before importing the bridge (`vi.resetModules()` first); it
// returns the control object.
//
// Configuration (all optional):
//   respostas: { comando: envelope }  envelope is {ok: value} or {erro: value}; a command
//                                     missing from the table answers {ok: null}.
//   segurar:   [comando, ...]         calls of these commands stay pending until liberar().
//   alvo:      the global object to install on (Vitest only; defaults to window).
//
// Control object, also at window.__STUB_INTERNO__:
//   chamadas            every call in order: {comando, argumentos (parsed), opcoes}
//   definirResposta(comando, envelope)
//   liberar(comando, envelope?)  answers the oldest held call of that command (with the
//                                table's envelope when none is given); false if none held
//   pendentes(comando)  how many calls of that command are held
//   emitir(evento, payload)      delivers an event to its subscribers (payload: any JSON value)
//   inscricoes()        the live subscriptions: [{id, evento}]
//   soltas              ids released so far, in order

export function instalarInterno(config = {}) {
  const alvo = config.alvo || window;
  const respostas = { ...(config.respostas || {}) };
  const segurar = new Set(config.segurar || []);
  const seguradas = [];
  const ouvintes = new Map();
  let proximoId = 1;

  const respostaDe = (comando) => JSON.stringify(respostas[comando] || { ok: null });

  const interno = {
    invocar(comando, argumentos, opcoes) {
      controle.chamadas.push({ comando, argumentos: JSON.parse(argumentos), opcoes });
      if (segurar.has(comando)) {
        return new Promise((resolver) => seguradas.push({ comando, resolver }));
      }
      return Promise.resolve(respostaDe(comando));
    },
    ouvir(evento, retorno) {
      const id = proximoId++;
      ouvintes.set(id, { evento, retorno });
      return Promise.resolve(id);
    },
    soltar(evento, id) {
      ouvintes.delete(id);
      controle.soltas.push(id);
      return Promise.resolve();
    },
    emitir(evento, payload) {
      for (const { evento: nome, retorno } of [...ouvintes.values()]) {
        if (nome === evento) retorno(payload);
      }
    },
  };

  const controle = {
    chamadas: [],
    soltas: [],
    definirResposta(comando, envelope) {
      respostas[comando] = envelope;
    },
    liberar(comando, envelope) {
      const posicao = seguradas.findIndex((chamada) => chamada.comando === comando);
      if (posicao < 0) return false;
      const [chamada] = seguradas.splice(posicao, 1);
      chamada.resolver(envelope ? JSON.stringify(envelope) : respostaDe(comando));
      return true;
    },
    pendentes(comando) {
      return seguradas.filter((chamada) => chamada.comando === comando).length;
    },
    emitir(evento, payload) {
      interno.emitir(evento, JSON.stringify(payload));
    },
    inscricoes() {
      return [...ouvintes.entries()].map(([id, { evento }]) => ({ id, evento }));
    },
  };

  alvo.__QORVEL_INTERNO__ = interno;
  alvo.__STUB_INTERNO__ = controle;
  return controle;
}
