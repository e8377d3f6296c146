// Drag areas are handled by one listener that the bridge installs when it loads inside the
// program; this file loads the bridge exactly once so that only one listener exists.
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { instalarInterno } from "../navegador/stub-interno.js";

let stub;
let modulo;
beforeAll(async () => {
  stub = instalarInterno();
  modulo = await import("../../src/ponte.js");
});

describe("drag areas", () => {
  let area;
  let filho;
  beforeEach(() => {
    stub.chamadas.length = 0;
    area = document.createElement("div");
    area.setAttribute(modulo.ATRIBUTO_DE_ARRASTE, "");
    filho = document.createElement("span");
    area.appendChild(filho);
    document.body.appendChild(area);
  });
  afterEach(() => area.remove());

  function pressionar(alvo, opcoes) {
    alvo.dispatchEvent(new MouseEvent("mousedown", { bubbles: true, cancelable: true, ...opcoes }));
  }

  it("a primary press on the area starts a move; a double press toggles maximisation", async () => {
    pressionar(area, { button: 0, detail: 1, screenX: 10, screenY: 20 });
    await vi.waitFor(() => expect(stub.chamadas).toHaveLength(1));
    pressionar(area, { button: 0, detail: 2 });
    await vi.waitFor(() => expect(stub.chamadas).toHaveLength(2));
    expect(stub.chamadas.map((c) => [c.comando, c.argumentos])).toEqual([
      ["janela|arrastar", { x: 10, y: 20 }],
      ["janela|alternar_maximizar", {}],
    ]);
  });

  it("a press on a child or with another button does nothing", async () => {
    pressionar(filho, { button: 0, detail: 1 });
    pressionar(area, { button: 2, detail: 1 });
    // A valid press afterwards: once its call is there, the two before it would be too.
    pressionar(area, { button: 0, detail: 1, screenX: 1, screenY: 2 });
    await vi.waitFor(() => expect(stub.chamadas.length).toBeGreaterThan(0));
    await new Promise((r) => setTimeout(r, 20));
    expect(stub.chamadas.map((c) => [c.comando, c.argumentos])).toEqual([
      ["janela|arrastar", { x: 1, y: 2 }],
    ]);
  });
});
