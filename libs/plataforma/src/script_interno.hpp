#pragma once
// The internals object the page finds at `window.__QORVEL_INTERNO__` (docs/ponte.md): calls leave through the
// script message handler "qorvel" and come back as envelope texts; events arrive by script evaluation of
// `emitir`. The callbacks live here, in the page; the native side keeps only which events someone listens to.
namespace plataforma {

inline constexpr const char* SCRIPT_INTERNO = R"js((() => {
  const canal = window.webkit.messageHandlers.qorvel;
  const ouvintes = new Map();
  const enviar = (comando, argumentos) => canal.postMessage({ comando, argumentos });
  const abrir = (texto) => {
    const envelope = JSON.parse(texto);
    if (Object.hasOwn(envelope, "ok")) return envelope.ok;
    throw envelope.erro;
  };
  const interno = {
    invocar: (comando, argumentos) => enviar(String(comando), String(argumentos)),
    ouvir: (evento, retorno) =>
      enviar("evento|ouvir", JSON.stringify({ evento: String(evento) }))
        .then(abrir)
        .then((id) => {
          ouvintes.set(id, { evento: String(evento), retorno });
          return id;
        }),
    soltar: (evento, id) => {
      ouvintes.delete(id);
      return enviar("evento|soltar", JSON.stringify({ evento: String(evento), id }))
        .then(abrir)
        .then(() => undefined);
    },
    // A listener that throws does not keep the event from the listeners after it; its error still reaches the
    // page's console, thrown again on its own.
    emitir: (evento, payload) => {
      for (const o of [...ouvintes.values()]) {
        if (o.evento !== evento) continue;
        try {
          o.retorno(payload);
        } catch (erro) {
          queueMicrotask(() => {
            throw erro;
          });
        }
      }
    },
  };
  Object.defineProperty(window, "__QORVEL_INTERNO__", { value: Object.freeze(interno) });
})();)js";

}  // namespace plataforma
