// The page shell's state transitions, driven through a stand-in for the program's internals
// object: what is sent at start-up, how replies, rejections and late progress reports move the
// screens, and what start over and leaving keep.
import { act } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { instalarInterno } from "../navegador/stub-interno.js";

globalThis.IS_REACT_ACT_ENVIRONMENT = true;

const RESUMO = {
  arquivos: 3,
  fotos: 2,
  videos: 1,
  bytes: 3000,
  copias_iguais: 1,
  bytes_iguais: 1000,
  parecidas: 0,
  grupos_parecidas: 0,
  por_fonte: { exif: 2 },
  datas_corrigidas: 0,
  albuns: 0,
  zips: 0,
  com_problema: 0,
};
const RESULTADO = { resumo: RESUMO, unicas: 2, sem_data: 0, albuns: [] };
const ORGANIZADO = {
  pasta: "C:\\Fotos\\Fotos organizadas",
  relatorio: "C:\\Fotos\\Fotos organizadas\\Relatório.html",
  copiadas: 2,
  bytes: 2000,
  datas_gravadas: 0,
  datas_ajustadas: 2,
  sem_data: 0,
  para_revisar: 0,
  albuns: 0,
  iguais_deixadas: 1,
  bytes_economizados: 1000,
  problemas: [],
};

let stub;
let raiz;
let conteiner;

const limpo = (t) => String(t ?? "").replace(/[\u2068\u2069]/g, "");
const $ = (s) => conteiner.querySelector(s);
const $$ = (s) => [...conteiner.querySelectorAll(s)];
const texto = (s) => limpo($(s)?.textContent);
const comandos = () => stub.chamadas.map((c) => c.comando);
const passoAtual = () => $$(".steps .step").findIndex((e) => e.classList.contains("current"));

// Lets the bridge's promises and React's updates settle.
async function assentar() {
  for (let i = 0; i < 5; i += 1) {
    await act(async () => {
      await Promise.resolve();
    });
  }
}

// Settles until `condicao` holds (a dynamic import may take a few turns), or fails.
async function ate(condicao, mensagem) {
  const limite = Date.now() + 3000;
  while (!condicao()) {
    if (Date.now() > limite) throw new Error(mensagem);
    await act(async () => {
      await new Promise((fim) => setTimeout(fim, 10));
    });
  }
}

async function clicar(seletor, indice = 0) {
  await act(async () => {
    $$(seletor)[indice].dispatchEvent(new MouseEvent("click", { bubbles: true }));
  });
  await assentar();
}

async function emitir(evento, payload) {
  await act(async () => stub.emitir(evento, payload));
  await assentar();
}

async function montar(config = {}) {
  localStorage.clear();
  // The texts below are pt-BR's; the test browser reports another language.
  localStorage.setItem("idioma", "pt-BR");
  document.documentElement.className = "";
  vi.resetModules();
  stub = instalarInterno({ alvo: window, ...config });
  const { default: Aplicativo } = await import("../../src/Aplicativo.jsx");
  conteiner = document.createElement("div");
  document.body.appendChild(conteiner);
  raiz = createRoot(conteiner);
  await act(async () => raiz.render(<Aplicativo />));
  await assentar();
}

// Sources chosen through the folder picker, then the analysis started.
async function comecarAnalise(origens = ["C:\\Fotos"]) {
  stub.definirResposta("dialogo|abrir", { ok: origens });
  await clicar(".disk", 0);
  await ate(() => $$(".lista .linha").length === origens.length, "the picked sources never showed");
  await clicar(".foot .btn-primary");
}

beforeEach(() => {
  vi.spyOn(console, "error");
});

afterEach(async () => {
  if (raiz) await act(async () => raiz.unmount());
  conteiner?.remove();
  raiz = null;
  delete window.__QORVEL_INTERNO__;
  delete window.__STUB_INTERNO__;
  expect(console.error).not.toHaveBeenCalled();
  vi.restoreAllMocks();
});

describe("start-up", () => {
  it("sends the language first, asks sobre once, subscribes to both events", async () => {
    await montar({ respostas: { sobre: { ok: { versao: "9.9.9", pasta_sugerida: "C:\\Users\\ana\\Pictures" } } } });
    const ordem = comandos();
    expect(ordem.slice(0, 2)).toEqual(["definir_idioma", "sobre"]);
    expect(ordem.filter((c) => c === "sobre")).toHaveLength(1);
    expect(stub.chamadas[0].argumentos).toEqual({ codigo: document.documentElement.lang });
    expect(stub.inscricoes().map((i) => i.evento).sort()).toEqual(["lendo", "organizando"]);
    expect(texto(".about b")).toBe("Versão 9.9.9");
  });

  it("a language pick is sent to the native side again", async () => {
    await montar();
    const select = $(".tb-lang select");
    await act(async () => {
      select.value = "en";
      select.dispatchEvent(new Event("change", { bubbles: true }));
    });
    await assentar();
    const idiomas = stub.chamadas.filter((c) => c.comando === "definir_idioma").map((c) => c.argumentos.codigo);
    expect(idiomas.at(-1)).toBe("en");
    expect(localStorage.getItem("idioma")).toBe("en");
  });

  it("without a sobre reply the version is empty and so is the destination", async () => {
    await montar({ segurar: ["sobre"] });
    expect(texto(".about b")).toBe("Versão ");
  });

  it("leaving releases both subscriptions", async () => {
    await montar();
    const ids = stub.inscricoes().map((i) => i.id);
    await act(async () => raiz.unmount());
    raiz = null;
    await assentar();
    expect(stub.soltas.sort()).toEqual(ids.sort());
  });
});

describe("analysis", () => {
  it("reports replace the reading state; a late one after the reply changes nothing", async () => {
    await montar({ segurar: ["analisar"] });
    await emitir("lendo", { etapa: "lendo", feitos: 1, total: 3, atual: "antes.jpg" });
    expect($(".wrap.lendo")).toBeNull(); // no run yet: the report is ignored
    await comecarAnalise(["C:\\Fotos", "D:\\takeout.zip"]);
    expect(stub.chamadas.find((c) => c.comando === "analisar").argumentos).toEqual({
      origens: ["C:\\Fotos", "D:\\takeout.zip"],
    });
    expect(texto(".wrap.lendo .h2")).toBe("Começando");
    expect($(".wrap.lendo .bar")).toBeNull();
    await emitir("lendo", { etapa: "listando", feitos: 500, total: 0, atual: "C:\\Fotos\\a.jpg" });
    expect(texto(".wrap.lendo .h2")).toBe("Procurando fotos e vídeos");
    expect($(".wrap.lendo .bar")).toBeNull();
    expect(texto(".wrap.lendo .mono")).toBe("C:\\Fotos\\a.jpg");
    await emitir("lendo", { etapa: "lendo", feitos: 2, total: 3, atual: "b.jpg" });
    expect($(".wrap.lendo .bar i").style.width).toBe("67%");
    await act(async () => stub.liberar("analisar", { ok: RESULTADO }));
    await assentar();
    expect($$(".cats .cat")).toHaveLength(6);
    await emitir("lendo", { etapa: "comparando", feitos: 0, total: 3, atual: "" });
    expect($$(".cats .cat")).toHaveLength(6);
  });

  it.each([
    ["7 of 40 rounds a true half up", 7, 40, "18%"],
    ["1 of 8", 1, 8, "13%"],
    ["1 of 3", 1, 3, "33%"],
    ["0 of 5", 0, 5, "0%"],
  ])("percentage: %s", async (_nome, feitos, total, largura) => {
    await montar({ segurar: ["analisar"] });
    await comecarAnalise();
    await emitir("lendo", { etapa: "lendo", feitos, total, atual: "x" });
    expect($(".wrap.lendo .bar i").style.width).toBe(largura);
  });

  it.each([
    ["an ErroComando vazio", { codigo: "vazio", mensagem: "nada achado" }, "Nenhuma foto encontrada", "nada achado", true],
    ["an ErroComando outro", { codigo: "outro", mensagem: "sem acesso" }, "Não deu para ler", "sem acesso", false],
    ["an unknown code", { codigo: "xyz", mensagem: "estranho" }, "Não deu para ler", "estranho", false],
    ["a plain text", "disco sumiu", "Não deu para ler", "disco sumiu", false],
    ["a record without codigo", { message: "falhou o transporte" }, "Não deu para ler", "falhou o transporte", false],
  ])("a rejection with %s shows the error view", async (_nome, erro, titulo, mensagem, dica) => {
    await montar({ respostas: { analisar: { erro } } });
    await comecarAnalise();
    expect(texto(".h1")).toBe(titulo);
    expect(texto(".erro-box span")).toBe(mensagem);
    expect($(".wrap .lead") !== null).toBe(dica);
    expect(texto(".step.current .step-s")).toBe("Não deu para ler");
  });

  it("a cancelled run returns to the sources with the list kept; retry runs the same sources", async () => {
    await montar({ respostas: { analisar: { erro: { codigo: "cancelado", mensagem: "cancelado" } } } });
    await comecarAnalise(["C:\\A", "C:\\B"]);
    expect(passoAtual()).toBe(0);
    expect($$(".lista .linha")).toHaveLength(2);
    expect($(".erro-box")).toBeNull();

    stub.definirResposta("analisar", { erro: "falhou" });
    await clicar(".foot .btn-primary");
    expect(texto(".erro-box span")).toBe("falhou");
    stub.definirResposta("analisar", { ok: RESULTADO });
    await clicar(".foot .btn-primary"); // tentar de novo
    expect($$(".cats .cat")).toHaveLength(6);
    const runs = stub.chamadas.filter((c) => c.comando === "analisar");
    expect(runs).toHaveLength(3);
    expect(runs[2].argumentos).toEqual({ origens: ["C:\\A", "C:\\B"] });
  });

  it("paths whose bytes are not UTF-8 show U+FFFD and go back to the program as they came", async () => {
    const pasta = "/fotos/caf\udce9";
    const destino = "/destino/d\udce9";
    const pronto = { ...ORGANIZADO, pasta: `${destino}/Biblioteca`, relatorio: `${destino}/Biblioteca/r.html` };
    await montar({ respostas: { analisar: { ok: RESULTADO }, organizar: { ok: pronto } } });
    await comecarAnalise([pasta]);
    expect(stub.chamadas.find((c) => c.comando === "analisar").argumentos).toEqual({ origens: [pasta] });
    await clicar(".foot .btn-ghost"); // back to the sources
    expect(texto(".lista .linha b")).toBe("caf\ufffd");
    expect(texto(".lista .linha small")).toBe("/fotos/caf\ufffd");
    await clicar(".foot .btn-primary");
    await clicar(".foot .btn-primary"); // go on
    stub.definirResposta("dialogo|abrir", { ok: destino });
    await clicar(".acoes .btn-outline");
    await ate(() => texto(".pathbox") === "/destino/d\ufffd", "the picked destination never showed");
    await clicar(".foot .btn-primary");
    expect(stub.chamadas.find((c) => c.comando === "organizar").argumentos.destino).toBe(destino);
    expect(texto(".pathbox")).toBe("/destino/d\ufffd/Biblioteca");
    await clicar(".acoes .btn-primary");
    expect(stub.chamadas.find((c) => c.comando === "abrir").argumentos).toEqual({ caminho: pronto.pasta });
  });

  it("the cancel button sends cancelar and changes nothing else", async () => {
    await montar({ segurar: ["analisar"] });
    await comecarAnalise();
    await clicar(".foot .btn-outline");
    expect(comandos()).toContain("cancelar");
    expect($(".wrap.lendo")).not.toBeNull();
  });
});

describe("organisation", () => {
  async function ateOrganizar(config) {
    await montar(config);
    await comecarAnalise();
    await clicar(".foot .btn-primary"); // go on
  }

  it("sends the destination and both options as they are at the start", async () => {
    await ateOrganizar({
      respostas: { analisar: { ok: RESULTADO }, sobre: { ok: { versao: "1", pasta_sugerida: "C:\\Imagens" } } },
      segurar: ["organizar"],
    });
    await clicar(".consent", 0);
    await clicar(".consent", 1);
    await clicar(".foot .btn-primary");
    const pedido = stub.chamadas.find((c) => c.comando === "organizar");
    expect(pedido.argumentos).toEqual({ destino: "C:\\Imagens", separarParecidas: false, usarDataDoArquivo: true });
    expect(texto(".step.current .step-s")).toBe("Em andamento");
    // A report before the first: empty bar, starting text, no counts.
    expect($(".bar i").style.width).toBe("0%");
    expect(texto(".bloco p .num")).toBe("");
    await emitir("organizando", { etapa: "copiando", feitos: 1, total: 8, atual: "a.jpg" });
    expect($(".bar i").style.width).toBe("13%");
    expect(texto(".bloco p .mono")).toBe("a.jpg");
    await act(async () => stub.liberar("organizar", { ok: ORGANIZADO }));
    await assentar();
    expect(passoAtual()).toBe(3);
    await emitir("organizando", { etapa: "copiando", feitos: 2, total: 2, atual: "" });
    expect(passoAtual()).toBe(3);
  });

  it("a late sobre does not replace a destination the user chose", async () => {
    await ateOrganizar({ respostas: { analisar: { ok: RESULTADO } }, segurar: ["sobre"] });
    expect(texto(".pathbox")).toBe("");
    expect($(".foot .btn-primary").disabled).toBe(true);
    stub.definirResposta("dialogo|abrir", { ok: "E:\\Novo" });
    await clicar(".acoes .btn-outline");
    await ate(() => texto(".pathbox") === "E:\\Novo", "the picked destination never showed");
    await act(async () => stub.liberar("sobre", { ok: { versao: "2", pasta_sugerida: "C:\\Outra" } }));
    await assentar();
    expect(texto(".pathbox")).toBe("E:\\Novo");
    expect(texto(".about b")).toBe("Versão 2");
  });

  it("a closed destination dialog keeps the destination", async () => {
    await ateOrganizar({
      respostas: { analisar: { ok: RESULTADO }, sobre: { ok: { versao: "1", pasta_sugerida: "C:\\Imagens" } } },
    });
    stub.definirResposta("dialogo|abrir", { ok: null });
    await clicar(".acoes .btn-outline");
    expect(texto(".pathbox")).toBe("C:\\Imagens");
  });

  it.each([
    ["a text", "erro-destino: acesso negado", "erro-destino: acesso negado"],
    ["a record", { message: "poisoned lock" }, "poisoned lock"],
  ])("a rejection with %s shows its text; back and on again clears it", async (_nome, erro, mostrado) => {
    await ateOrganizar({
      respostas: {
        analisar: { ok: RESULTADO },
        organizar: { erro },
        sobre: { ok: { versao: "1", pasta_sugerida: "C:\\Imagens" } },
      },
    });
    await clicar(".foot .btn-primary");
    expect(texto(".erro-box span")).toBe(mostrado);
    expect(texto(".step.current .step-s")).toBe("Não deu certo");
    await clicar(".foot .btn-ghost");
    expect($$(".cats .cat")).toHaveLength(6);
    await clicar(".foot .btn-primary");
    expect($(".erro-box")).toBeNull();
    expect(texto(".step.current .step-s")).toBe("Escolha onde montar");
  });

  it("start over sends fechar and keeps sources, destination and options", async () => {
    await ateOrganizar({
      respostas: {
        analisar: { ok: RESULTADO },
        organizar: { ok: ORGANIZADO },
        sobre: { ok: { versao: "1", pasta_sugerida: "C:\\Imagens" } },
      },
    });
    await clicar(".consent", 1);
    await clicar(".foot .btn-primary");
    expect(texto(".h1")).toBe("Biblioteca pronta");
    await clicar(".foot .btn-outline");
    expect(comandos().at(-1)).toBe("fechar");
    expect(passoAtual()).toBe(0);
    expect($$(".lista .linha")).toHaveLength(1);
    await clicar(".foot .btn-primary");
    await clicar(".foot .btn-primary");
    expect(texto(".pathbox")).toBe("C:\\Imagens");
    expect($$(".consent").map((c) => c.getAttribute("aria-checked"))).toEqual(["true", "true"]);
  });
});
