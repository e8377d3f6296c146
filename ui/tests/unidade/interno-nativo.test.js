// The internals object the program injects into its page (its script lives in the window layer's sources): run here
// against a stand-in for the web view's message channel.

import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { describe, expect, it, vi } from "vitest";

// Vitest runs from ui/.
const FONTE = readFileSync(resolve(process.cwd(), "../libs/plataforma/src/script_interno.hpp"), "utf8");
const SCRIPT = FONTE.match(/R"js\(([\s\S]*?)\)js"/)[1];

// A window whose channel answers `evento|ouvir` with the next id and every other message with null.
function janelaComCanal() {
  let proximo = 1;
  const janela = {
    webkit: {
      messageHandlers: {
        qorvel: {
          postMessage: ({ comando }) =>
            Promise.resolve(JSON.stringify({ ok: comando === "evento|ouvir" ? proximo++ : null })),
        },
      },
    },
  };
  new Function("window", SCRIPT)(janela);
  return janela.__QORVEL_INTERNO__;
}

describe("events reach every listener of the page", () => {
  it("a listener that throws does not stop the later ones; its error is thrown again on its own", async () => {
    const interno = janelaComCanal();
    const recebidos = [];
    const falha = new Error("listener broke");
    await interno.ouvir("lendo", (p) => recebidos.push(["primeiro", p]));
    await interno.ouvir("lendo", () => {
      throw falha;
    });
    await interno.ouvir("lendo", (p) => recebidos.push(["terceiro", p]));
    await interno.ouvir("organizando", (p) => recebidos.push(["outro evento", p]));

    const relancados = [];
    const fila = vi.spyOn(globalThis, "queueMicrotask").mockImplementation((f) => {
      try {
        f();
      } catch (erro) {
        relancados.push(erro);
      }
    });
    try {
      expect(() => interno.emitir("lendo", '{"feitos":1}')).not.toThrow();
    } finally {
      fila.mockRestore();
    }
    expect(recebidos).toEqual([
      ["primeiro", '{"feitos":1}'],
      ["terceiro", '{"feitos":1}'],
    ]);
    expect(relancados).toEqual([falha]);
  });

  it("a released listener gets nothing more", async () => {
    const interno = janelaComCanal();
    const recebidos = [];
    const id = await interno.ouvir("lendo", (p) => recebidos.push(p));
    interno.emitir("lendo", "1");
    await interno.soltar("lendo", id);
    interno.emitir("lendo", "2");
    expect(recebidos).toEqual(["1"]);
  });
});
