// The page shell's state transitions, driven through a stand-in for the program's internals
// object: what is sent at start-up, how replies, rejections and late progress reports move the
// screens, and what start over and leaving keep.
import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { FluentBundle, FluentResource } from "@fluent/bundle";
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
  parecidas: 2,
  grupos_parecidas: 1,
  por_fonte: { exif: 2 },
  datas_corrigidas: 0,
  albuns: 0,
  zips: 0,
  com_problema: 0,
};
const RESULTADO = { resumo: RESUMO, unicas: 2, sem_data: 1, albuns: [] };
const ORGANIZADO = {
  pasta: "C:\\Fotos\\Fotos organizadas",
  relatorio: "C:\\Fotos\\Fotos organizadas\\Relatório.html",
  copiadas: 2,
  bytes: 2000,
  datas_gravadas: 1,
  datas_ajustadas: 2,
  sem_data: 1,
  para_revisar: 2,
  albuns: 1,
  iguais_deixadas: 1,
  bytes_economizados: 1000,
  problemas: [],
};

// A suggested destination, so that the organise screen's start button is enabled.
const SOBRE = { ok: { versao: "1", pasta_sugerida: "C:\\Imagens" } };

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
  it("sends the language first, asks sobre once, subscribes to the three events", async () => {
    await montar({ respostas: { sobre: { ok: { versao: "9.9.9", pasta_sugerida: "C:\\Users\\ana\\Pictures" } } } });
    const ordem = comandos();
    expect(ordem.slice(0, 2)).toEqual(["definir_idioma", "sobre"]);
    expect(ordem.filter((c) => c === "sobre")).toHaveLength(1);
    expect(stub.chamadas[0].argumentos).toEqual({ codigo: document.documentElement.lang });
    expect(stub.inscricoes().map((i) => i.evento).sort()).toEqual(["janela", "lendo", "organizando"]);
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

  it("leaving releases every subscription", async () => {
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

describe("analysis, the card of undated items", () => {
  it.each([
    [1, "vão para a pasta “Sem data”"],
    [0, "todas têm data"],
  ])("with %i undated says %j", async (semData, sub) => {
    await montar({ respostas: { analisar: { ok: { ...RESULTADO, sem_data: semData } } } });
    await comecarAnalise();
    expect(limpo($$(".cats .cat")[4].querySelector(".cat-s").textContent)).toBe(sub);
  });
});

describe("analysis, what it says about nothing", () => {
  const NADA = { copias_iguais: 0, bytes_iguais: 0, parecidas: 0, grupos_parecidas: 0, datas_corrigidas: 0 };
  const comResumo = (resumo, extra = {}) => ({ ...RESULTADO, ...extra, resumo: { ...RESUMO, ...resumo } });
  const subs = () => $$(".cats .cat .cat-s").map((e) => limpo(e.textContent));
  const comAba = () => $$(".cats .cat").map((e) => e.getAttribute("role") === "button");

  // The eyebrow, the sub-lines of the six cards, which cards open a tab, and the tab open at first.
  it.each([
    [
      "something in every card",
      comResumo({ datas_corrigidas: 3 }),
      "Passo 2 de 4 · 2 fotos e 1 vídeo",
      ["de 3 arquivos (2,9 KB)", "1000 B a menos", "em 1 grupo", "pelo Google Fotos ou pelo nome", "vão para a pasta “Sem data”", "nenhum"],
      [true, true, true, true],
      "Cópias idênticas",
    ],
    [
      "no copies, similar photos or corrected dates, and no videos",
      comResumo({ ...NADA, videos: 0, fotos: 5 }),
      "Passo 2 de 4 · 5 fotos",
      ["de 3 arquivos (2,9 KB)", "nenhuma foto repetida", "nenhuma encontrada", "nenhuma precisou de correção", "vão para a pasta “Sem data”", "nenhum"],
      [false, false, false, true],
      "Sem data",
    ],
    [
      "only videos, nothing to preview",
      comResumo({ ...NADA, fotos: 0, videos: 1 }, { sem_data: 0 }),
      "Passo 2 de 4 · 1 vídeo",
      ["de 3 arquivos (2,9 KB)", "nenhuma foto repetida", "nenhuma encontrada", "nenhuma precisou de correção", "todas têm data", "nenhum"],
      [false, false, false, false],
      null,
    ],
  ])("%s", async (_nome, v, sobrancelha, esperadas, abas, abaAberta) => {
    await montar({ respostas: { analisar: { ok: v }, previa: { ok: { total: 0, grupos: [] } } } });
    await comecarAnalise();
    expect(texto(".stage .eyebrow")).toBe(sobrancelha);
    expect(subs()).toEqual(esperadas);
    expect([1, 2, 3, 4].map((i) => comAba()[i])).toEqual(abas);
    expect($(".previa-cat") ? texto(".previa-cab b") : null).toBe(abaAberta);
  });

  it("an empty tab says so in words, with no count of 0 of 0", async () => {
    await montar({ respostas: { analisar: { ok: RESULTADO }, previa: { ok: { total: 0, grupos: [] } } } });
    await comecarAnalise();
    await ate(() => $(".previa-cat p + p") !== null, "the empty tab never said so");
    expect(texto(".previa-cab")).toBe("Cópias idênticas");
    expect(texto(".previa-cat p + p")).toBe("Nada aqui.");
  });
});

const LOCALES_DA_TELA = { "pt-BR": "pt-BR", ja: "ja", ar: "ar-u-nu-latn" };

describe("engine texts on the screen", () => {
  // An engine phrase as the engine words it (no marks around its arguments), or as the page shows it (each argument
  // between the marks the page's phrases put around their arguments).
  const doMotor = (codigo, id, argumentos, naTela = false) => {
    const pacote = new FluentBundle(LOCALES_DA_TELA[codigo], { useIsolating: naTela });
    pacote.addResource(new FluentResource(readFileSync(resolve(process.cwd(), `../locales/${codigo}/fotos.ftl`), "utf8")));
    return pacote.formatPattern(pacote.getMessage(id).value, argumentos);
  };
  const PASTA = "/media/usb/Fotos/";
  const ISOLADA = `\u2066${PASTA}\u2069`;
  const recusa = (codigo, origem, naTela = false) =>
    doMotor(codigo, "erro-destino", { erro: doMotor(codigo, "erro-destino-na-origem", { origem }, naTela) }, naTela);
  const cru = (s) => $(s).textContent;
  const escolherIdioma = async (codigo) => {
    const select = $(".tb-lang select");
    await act(async () => {
      select.value = codigo;
      select.dispatchEvent(new Event("change", { bubbles: true }));
    });
    await assentar();
  };

  // The refusal of a destination inside a source, worded in pt-BR; then the language changes: the message follows,
  // its path isolated left to right whether the engine isolated it or not.
  it.each([
    ["isolated by the engine", ISOLADA],
    ["as an older engine words it", PASTA],
  ])("a refusal follows each change of language, its path isolated (%s)", async (_nome, origem) => {
    await montar({ respostas: { analisar: { ok: RESULTADO }, organizar: { erro: recusa("pt-BR", origem) }, sobre: SOBRE } });
    await comecarAnalise();
    await clicar(".foot .btn-primary");
    await clicar(".foot .btn-primary");
    for (const codigo of ["pt-BR", "ar", "ja", "pt-BR"]) {
      await escolherIdioma(codigo);
      expect(cru(".erro-box span")).toBe(recusa(codigo, ISOLADA, true));
    }
  });

  it("an analysis error and its heading change language together; a text that is no phrase stays as it came", async () => {
    const erro = doMotor("pt-BR", "erro-origem", { erro: `${ISOLADA} (Permission denied)` });
    await montar({ respostas: { analisar: { erro: { codigo: "origem", mensagem: erro } } } });
    await comecarAnalise();
    await escolherIdioma("ja");
    expect(texto(".stage h1")).toBe("読み取れませんでした");
    expect(cru(".erro-box span")).toBe(doMotor("ja", "erro-origem", { erro: `${ISOLADA} (Permission denied)` }, true));
    stub.definirResposta("analisar", { erro: { codigo: "outro", mensagem: "disk vanished: 5" } });
    await clicar(".foot .btn-primary");
    await escolherIdioma("ar");
    expect(texto(".erro-box span")).toBe("disk vanished: 5");
  });
});

describe("sources", () => {
  it("a path typed in a picker that names nothing is named in full; a later pick clears it and adds", async () => {
    await montar();
    const faltando = ["/home/ana/Fotoss", "/home/ana/Downloads/takeout-001.zip"];
    stub.definirResposta("dialogo|abrir", { ok: { nao_encontrados: faltando } });
    await clicar(".disk", 1);
    await ate(() => $(".aviso-caminhos") !== null, "no notice for paths not found");
    expect(texto(".aviso-caminhos > div > span")).toBe(
      "Não encontrei essas pastas ou arquivos. Confira os caminhos digitados:",
    );
    expect($$(".aviso-caminhos .caminho-livre").map((e) => limpo(e.textContent))).toEqual(faltando);
    expect($$(".lista .linha")).toHaveLength(0);
    stub.definirResposta("dialogo|abrir", { ok: ["/home/ana/Fotos"] });
    await clicar(".disk", 0);
    await ate(() => $$(".lista .linha").length === 1, "the picked source never showed");
    expect($(".aviso-caminhos")).toBeNull();
  });

  it("a pick where some paths name nothing lists the others and names those", async () => {
    await montar();
    const resposta = { encontrados: ["/home/ana/Fotos", "/home/ana/Viagem"], nao_encontrados: ["/home/ana/Apagada"] };
    stub.definirResposta("dialogo|abrir", { ok: resposta });
    await clicar(".disk", 0);
    await ate(() => $(".aviso-caminhos") !== null, "no notice for the path not found");
    expect($$(".aviso-caminhos .caminho-livre").map((e) => limpo(e.textContent))).toEqual(["/home/ana/Apagada"]);
    expect($$(".lista .linha .linha-t small").map((e) => limpo(e.textContent))).toEqual(resposta.encontrados);
  });

  it("the Takeout guide that no program opens is shown with its whole address; a later open clears it", async () => {
    await montar({ respostas: { abrir: { erro: "No application is registered as handling this file" } } });
    await clicar(".vazio .link");
    await ate(() => $(".aviso-caminhos") !== null, "no notice for the guide not opened");
    const endereco = stub.chamadas.find((c) => c.comando === "abrir").argumentos.caminho;
    expect(endereco).toMatch(/^https:\/\/.*\/guias\/baixar-todas-as-fotos-do-google-fotos$/);
    expect(texto(".aviso-caminhos > div > span")).toBe(
      "Nenhum programa abriu o guia: este computador pode não ter um navegador definido. Abra-o à mão num navegador, por este endereço:",
    );
    expect($$(".aviso-caminhos .caminho-livre").map((e) => limpo(e.textContent))).toEqual([endereco]);
    stub.definirResposta("abrir", { ok: null });
    await clicar(".vazio .link");
    expect($(".aviso-caminhos")).toBeNull();
  });

  it("a picker that fails shows nothing", async () => {
    await montar();
    stub.definirResposta("dialogo|abrir", { erro: "not allowed" });
    await clicar(".disk", 0);
    expect($(".aviso-caminhos")).toBeNull();
    expect($(".erro-box")).toBeNull();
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

  it("a new destination clears the refusal of the old one; the same one picked again keeps it", async () => {
    await ateOrganizar({
      respostas: { analisar: { ok: RESULTADO }, organizar: { erro: "espaço livre insuficiente: 5,0 MB livres" }, sobre: SOBRE },
    });
    await clicar(".foot .btn-primary");
    expect(texto(".erro-box span")).toBe("espaço livre insuficiente: 5,0 MB livres");
    stub.definirResposta("dialogo|abrir", { ok: "C:\\Imagens" });
    await clicar(".acoes .btn-outline");
    expect(texto(".erro-box span")).toBe("espaço livre insuficiente: 5,0 MB livres");
    stub.definirResposta("dialogo|abrir", { ok: "E:\\Grande" });
    await clicar(".acoes .btn-outline");
    await ate(() => texto(".pathbox") === "E:\\Grande", "the picked destination never showed");
    expect($(".erro-box")).toBeNull();
    expect(texto(".step.current .step-s")).toBe("Escolha onde montar");
  });

  it("a destination typed that does not exist is named in full; the next pick clears it", async () => {
    await ateOrganizar({ respostas: { analisar: { ok: RESULTADO }, sobre: SOBRE } });
    const faltando = "/home/ana/Fotos/uma pasta que não existe/com um nome bem comprido para caber numa linha só";
    stub.definirResposta("dialogo|abrir", { ok: { nao_encontrados: [faltando] } });
    await clicar(".acoes .btn-outline");
    await ate(() => $(".aviso-caminhos") !== null, "no notice for a path not found");
    expect(texto(".aviso-caminhos > div > span")).toBe("Não encontrei essa pasta ou arquivo. Confira o caminho digitado:");
    expect($$(".aviso-caminhos .caminho-livre").map((e) => limpo(e.textContent))).toEqual([faltando]);
    expect($(".aviso-caminhos").getAttribute("role")).toBe("alert");
    expect(texto(".pathbox")).toBe("C:\\Imagens");
    stub.definirResposta("dialogo|abrir", { ok: null });
    await clicar(".acoes .btn-outline");
    expect($(".aviso-caminhos")).toBeNull();
    expect(texto(".pathbox")).toBe("C:\\Imagens");
  });

  // An option about no photo at all is left out, and the card with it when both are.
  it.each([
    ["both", 2, 1, ["Separar as parecidas menores", "Usar a data do arquivo"]],
    ["no similar photos", 0, 3, ["Usar a data do arquivo"]],
    ["nothing undated", 1, 0, ["Separar as parecidas menores"]],
    ["neither", 0, 0, []],
  ])("options with %s", async (_nome, parecidas, semData, opcoes) => {
    const visao = { ...RESULTADO, sem_data: semData, resumo: { ...RESUMO, parecidas } };
    await ateOrganizar({ respostas: { analisar: { ok: visao }, sobre: SOBRE } });
    expect($$(".consent b").map((b) => limpo(b.textContent))).toEqual(opcoes);
    expect($$(".wrap > .card.bloco")).toHaveLength(opcoes.length > 0 ? 2 : 1);
    expect(limpo(document.body.textContent)).not.toMatch(/\b0 fotos?\b/);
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

// The organisation of a page whose process died, taken up by the page that comes back through sobre.
describe("an organisation of a lost page", () => {
  const origens = ["/home/ana/Fotos", "/home/ana/takeout-001.zip"];
  const anterior = (ok, resposta) => ({
    ok: { ...SOBRE.ok, execucao_anterior: { comando: "organizar", terminada: true, origens, ok, resposta } },
  });

  it("stopped: its done screen, and the sources still listed for the next one, in the rail too", async () => {
    const r = { ...ORGANIZADO, interrompida: true, nao_copiadas: 3 };
    await montar({ respostas: { sobre: anterior(true, r), analisar: { ok: RESULTADO } } });
    await ate(() => $(".pronto-cab") !== null, "the lost run's done screen never showed");
    expect(texto(".srcbadge b")).toBe("2 pastas e arquivos");
    await clicar(".foot .btn-outline");
    expect(passoAtual()).toBe(0);
    expect($$(".lista .linha .linha-t small").map((e) => limpo(e.textContent))).toEqual(origens);
    await clicar(".foot .btn-primary");
    expect(stub.chamadas.find((c) => c.comando === "analisar").argumentos).toEqual({ origens });
  });

  it.each([
    ["with its reason", "Não há espaço livre em /media/usb.", ["Não há espaço livre em /media/usb."]],
    ["with no reply (its job was dropped)", null, []],
  ])("failed %s: the sources with the failure, until the next reading", async (_, resposta, motivo) => {
    await montar({ respostas: { sobre: anterior(false, resposta), analisar: { ok: RESULTADO } } });
    await ate(() => $(".organizacao-falhou") !== null, "the lost run's failure never showed");
    expect(passoAtual()).toBe(0);
    expect(texto(".organizacao-falhou > div > span")).toBe(
      "A organização anterior parou com um erro, antes do fim. As pastas e os arquivos continuam na lista: é só procurar de novo.",
    );
    expect($$(".organizacao-falhou .motivo").map((e) => limpo(e.textContent))).toEqual(motivo);
    expect($$(".lista .linha")).toHaveLength(2);
    await clicar(".foot .btn-primary");
    await clicar(".foot .btn-ghost");
    expect($(".organizacao-falhou")).toBeNull();
    expect($$(".lista .linha")).toHaveLength(2);
  });
});

describe("done screen", () => {
  const PROBLEMA = { item: "C:\\Fotos\\ruim.jpg", motivo: "não deu para ler" };

  // How the head reads for each kind of end: the icon box's classes, whether the check mark is drawn, the heading,
  // and the notice of a stopped run (null: none).
  it.each([
    ["a whole run", {}, "pronto-ic", true, "Biblioteca pronta", null],
    ["a reply that predates the stop members", { interrompida: undefined, nao_copiadas: undefined }, "pronto-ic", true, "Biblioteca pronta", null],
    ["a whole run with a problem", { problemas: [PROBLEMA] }, "pronto-ic aviso", false, "Biblioteca pronta, com alguns avisos", null],
    [
      "a stopped run",
      { interrompida: true, nao_copiadas: 1234 },
      "pronto-ic parada",
      false,
      "Organização interrompida antes do fim",
      "1.234 fotos e vídeos que iriam para a biblioteca não foram copiados. Esta biblioteca está incompleta.",
    ],
    [
      "a run stopped one item short, with a problem",
      { interrompida: true, nao_copiadas: 1, problemas: [PROBLEMA] },
      "pronto-ic parada",
      false,
      "Organização interrompida antes do fim",
      "1 foto ou vídeo que iria para a biblioteca não foi copiado. Esta biblioteca está incompleta.",
    ],
    [
      "a run stopped after its last copy: no notice about 0 items left",
      { interrompida: true, nao_copiadas: 0 },
      "pronto-ic parada",
      false,
      "Organização interrompida antes do fim",
      null,
    ],
  ])("%s", async (_nome, extra, classe, comCheck, titulo, aviso) => {
    const r = { ...ORGANIZADO, interrompida: false, nao_copiadas: 0, ...extra };
    await montar({ respostas: { analisar: { ok: RESULTADO }, organizar: { ok: r }, sobre: SOBRE } });
    await comecarAnalise();
    await clicar(".foot .btn-primary");
    await clicar(".foot .btn-primary");
    expect($(".pronto-ic").className).toBe(classe);
    // The check-in-a-circle drawing is the only one with a circle and a check path.
    const check = $(".pronto-ic svg circle") !== null && $(".pronto-ic svg path[d^='M8 12']") !== null;
    expect(check).toBe(comCheck);
    expect(texto(".pronto-cab h1")).toBe(titulo);
    expect(aviso === null ? $(".freeopt.parada") : texto(".freeopt.parada span")).toBe(aviso);
    // Whatever the end, the six lines and the problems as received.
    expect($$(".card.bloco:not(:has(.h3)) > .itens li")).toHaveLength(6);
    expect($$(".card.bloco:has(.h3) li")).toHaveLength(r.problemas.length);
  });

  // The disk filled up before the reports: the reply still carries the counts and problems, and names the reports
  // missing. The screen says so, and offers the HTML report only where it was written.
  it.each([
    ["every report missing", ["relatorio.json", "Relatório.html", "diario.txt"], false],
    ["only the journal missing", ["diario.txt"], true],
  ])("a run whose reports could not be written: %s", async (_nome, nomes, comBotao) => {
    const faltam = nomes.map((n) => `${ORGANIZADO.pasta}\\${n}`);
    const r = {
      ...ORGANIZADO,
      interrompida: false,
      nao_copiadas: 0,
      relatorios_nao_gravados: faltam,
      erro_relatorios: "No space left on device",
    };
    await montar({ respostas: { analisar: { ok: RESULTADO }, organizar: { ok: r }, sobre: SOBRE } });
    await comecarAnalise();
    await clicar(".foot .btn-primary");
    await clicar(".foot .btn-primary");
    expect($(".pronto-ic").className).toBe("pronto-ic aviso");
    expect(texto(".pronto-cab h1")).toBe("Biblioteca pronta, com alguns avisos");
    expect($(".freeopt.parada")).toBeNull();
    expect(texto(".freeopt.sem-relatorio > div > span")).toBe(
      "Os relatórios não puderam ser gravados na biblioteca (No space left on device). As cópias feitas estão lá, " +
        "todas conferidas; esta tela é o único registro desta organização. Faltam:",
    );
    expect($$(".sem-relatorio .nao-gravados li").map((li) => limpo(li.textContent))).toEqual(faltam);
    const botoes = $$(".btn").map((b) => limpo(b.textContent));
    expect(botoes.includes("Ver o relatório")).toBe(comBotao);
    expect(botoes.includes("Abrir a pasta")).toBe(true);
    expect($$(".card.bloco:not(:has(.h3)) > .itens li")).toHaveLength(6);
  });
});

describe("done screen, what it says about nothing and what it could not open", () => {
  async function atePronto(r, respostas = {}) {
    await montar({ respostas: { analisar: { ok: RESULTADO }, organizar: { ok: r }, sobre: SOBRE, ...respostas } });
    await comecarAnalise();
    await clicar(".foot .btn-primary");
    await clicar(".foot .btn-primary");
  }
  const linhas = () => $$(".card.bloco:not(:has(.h3)) > .itens li b").map((b) => limpo(b.textContent));

  // A line about nothing is left out: no line of 0 similar photos in a folder that was never made.
  it.each([
    [
      "every count",
      {},
      [
        "2 fotos e vídeos na biblioteca",
        "1 cópia idêntica ficou de fora",
        "2 parecidas para revisar",
        "1 foto ganhou a data dentro",
        "1 sem data",
        "1 álbum",
      ],
    ],
    [
      "no similar photos, nothing undated, no album",
      { para_revisar: 0, sem_data: 0, albuns: 0 },
      ["2 fotos e vídeos na biblioteca", "1 cópia idêntica ficou de fora", "1 foto ganhou a data dentro"],
    ],
    [
      "no copy left out, no date written but file dates set",
      { iguais_deixadas: 0, bytes_economizados: 0, datas_gravadas: 0 },
      ["2 fotos e vídeos na biblioteca", "2 parecidas para revisar", "2 cópias com a data do arquivo certa", "1 sem data", "1 álbum"],
    ],
    [
      "nothing at all",
      { copiadas: 0, bytes: 0, iguais_deixadas: 0, datas_gravadas: 0, datas_ajustadas: 0, sem_data: 0, para_revisar: 0, albuns: 0 },
      ["Nenhuma foto ou vídeo foi copiado para a biblioteca"],
    ],
  ])("%s", async (_nome, extra, esperadas) => {
    await atePronto({ ...ORGANIZADO, ...extra });
    expect(linhas()).toEqual(esperadas);
  });

  // The line about dates: each count only when it is not 0, and no line at all when both are.
  it.each([
    [3, 2, "3 fotos ganharam a data dentro", "JPEGs sem data (WhatsApp, Takeout). 2 cópias com a data do arquivo certa"],
    [3, 0, "3 fotos ganharam a data dentro", "JPEGs sem data (WhatsApp, Takeout)"],
    [0, 1, "1 cópia com a data do arquivo certa", null],
    [0, 0, null, null],
  ])("dates written %i, file dates set %i", async (gravadas, ajustadas, titulo, sub) => {
    await atePronto({ ...ORGANIZADO, datas_gravadas: gravadas, datas_ajustadas: ajustadas });
    const item = $$(".card.bloco:not(:has(.h3)) > .itens li .item-t").find((e) => /data (dentro|do arquivo)/.test(e.textContent));
    expect(item ? limpo(item.querySelector("b").textContent) : null).toBe(titulo);
    expect(item?.querySelector("small") ? limpo(item.querySelector("small").textContent) : null).toBe(sub);
    expect($$(".itens small").every((s) => !/^0\b|\b0 B\b/.test(limpo(s.textContent)))).toBe(true);
  });

  it.each([
    [0, ORGANIZADO.pasta, "Nenhum programa abriu a pasta: este computador pode não ter um programa definido para abrir pastas. Abra-a à mão por este caminho:"],
    [1, ORGANIZADO.relatorio, "Nenhum programa abriu o relatório: este computador pode não ter um programa definido para abrir páginas HTML. Abra-o à mão num navegador, por este caminho:"],
  ])("button %i that no program answers says so with the whole path; one that opens clears it", async (botao, caminho, frase) => {
    await atePronto(ORGANIZADO, { abrir: { erro: "No application is registered as handling this file" } });
    await clicar(".card.bloco .acoes .btn", botao);
    await ate(() => $(".aviso-caminhos") !== null, "no notice for a path not opened");
    expect(stub.chamadas.filter((c) => c.comando === "abrir").map((c) => c.argumentos)).toEqual([{ caminho }]);
    expect(texto(".aviso-caminhos > div > span")).toBe(frase);
    expect($$(".aviso-caminhos .caminho-livre").map((e) => limpo(e.textContent))).toEqual([caminho]);
    expect(getComputedStyle($(".aviso-caminhos .caminho-livre")).userSelect).not.toBe("none");
    expect(texto(".pronto-cab h1")).toBe("Biblioteca pronta");
    stub.definirResposta("abrir", { ok: null });
    await clicar(".card.bloco .acoes .btn", 1 - botao);
    expect($(".aviso-caminhos")).toBeNull();
  });
});

describe("keyboard and screen reader", () => {
  const foco = () => document.activeElement;

  it("each change of screen moves the focus to the new screen's heading; the first screen leaves it", async () => {
    await montar({
      respostas: { analisar: { ok: RESULTADO }, organizar: { ok: ORGANIZADO }, sobre: SOBRE },
      segurar: ["analisar", "organizar"],
    });
    expect(foco()).toBe(document.body);
    const vistas = [];
    const anotar = () => vistas.push(foco() === $(".stage h1") ? limpo(foco().textContent) : foco().outerHTML.slice(0, 80));
    await comecarAnalise();
    anotar();
    await act(async () => stub.liberar("analisar"));
    await assentar();
    anotar();
    await clicar(".foot .btn-primary");
    anotar();
    await clicar(".foot .btn-primary");
    anotar();
    // A report while copying changes the numbers, not the view: the focus stays.
    $(".foot .end .btn-outline").focus();
    await emitir("organizando", { etapa: "copiando", feitos: 1, total: 2, atual: "a.jpg" });
    expect(foco()).toBe($(".foot .end .btn-outline"));
    await act(async () => stub.liberar("organizar"));
    await assentar();
    anotar();
    await clicar(".foot .btn-outline");
    anotar();
    expect(vistas).toEqual([
      "Começando",
      "Isto é o que encontrei",
      "Onde montar a biblioteca?",
      "Montando a biblioteca",
      "Biblioteca pronta",
      "Onde estão suas fotos?",
    ]);
    expect($$("h1").every((h) => h.getAttribute("tabindex") === "-1")).toBe(true);
  });

  it("progress bars are progress bars named by the heading, with their counts announced", async () => {
    await montar({ respostas: { analisar: { ok: RESULTADO }, sobre: SOBRE }, segurar: ["analisar", "organizar"] });
    await comecarAnalise();
    await emitir("lendo", { etapa: "lendo", feitos: 1234, total: 3000, atual: "a.jpg" });
    const barra = $(".wrap.lendo .bar");
    expect([barra.getAttribute("role"), barra.getAttribute("aria-valuemin"), barra.getAttribute("aria-valuemax")]).toEqual([
      "progressbar",
      "0",
      "100",
    ]);
    expect(barra.getAttribute("aria-valuenow")).toBe("41");
    expect(limpo(barra.getAttribute("aria-valuetext"))).toBe("1.234 de 3.000");
    expect(document.getElementById(barra.getAttribute("aria-labelledby"))).toBe($(".wrap.lendo h1"));
    expect($(".wrap.lendo .num").getAttribute("aria-live")).toBe("polite");

    await act(async () => stub.liberar("analisar"));
    await assentar();
    await clicar(".foot .btn-primary");
    await clicar(".foot .btn-primary");
    const copia = $(".bloco .bar");
    expect(copia.getAttribute("aria-valuenow")).toBe("0");
    expect(copia.getAttribute("aria-valuetext")).toBeNull();
    expect($(".bloco p .num").getAttribute("aria-live")).toBe("polite");
    await emitir("organizando", { etapa: "copiando", feitos: 1, total: 8, atual: "a.jpg" });
    expect(copia.getAttribute("aria-valuenow")).toBe("13");
    expect(limpo(copia.getAttribute("aria-valuetext"))).toBe("1 de 8");
    expect(document.getElementById(copia.getAttribute("aria-labelledby")).textContent).toBe("Montando a biblioteca");
  });

  it("errors are alerts, on both screens", async () => {
    await montar({ respostas: { analisar: { erro: "disco sumiu" }, sobre: SOBRE } });
    await comecarAnalise();
    expect($(".erro-box").getAttribute("role")).toBe("alert");
    stub.definirResposta("analisar", { ok: RESULTADO });
    stub.definirResposta("organizar", { erro: "sem espaço" });
    await clicar(".foot .btn-primary");
    await clicar(".foot .btn-primary");
    await clicar(".foot .btn-primary");
    expect($(".erro-box").getAttribute("role")).toBe("alert");
    expect(texto(".erro-box span")).toBe("sem espaço");
  });

  const esc = async (alvo = document.body) => {
    await act(async () => {
      alvo.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true }));
    });
    await assentar();
  };
  const cancelamentos = () => comandos().filter((c) => c === "cancelar").length;

  it("Escape asks for the stop while a run goes, and only then", async () => {
    await montar({ respostas: { analisar: { ok: RESULTADO }, sobre: SOBRE }, segurar: ["analisar", "organizar"] });
    await esc();
    expect(cancelamentos()).toBe(0);
    await comecarAnalise();
    await esc();
    expect(cancelamentos()).toBe(1);
    await act(async () => stub.liberar("analisar"));
    await assentar();
    await esc();
    await clicar(".foot .btn-primary");
    await esc();
    expect(cancelamentos()).toBe(1);
    await clicar(".foot .btn-primary");
    // Wherever the focus is: here on an option of the screen.
    await esc($(".consent"));
    expect(cancelamentos()).toBe(2);
    expect($(".bloco .bar")).not.toBeNull();
  });

  it("a preview tile is a stop of the Tab key, described by where its file is", async () => {
    const PAGINA = {
      total: 1,
      grupos: [
        {
          fica: { indice: 0, nome: "a.jpg", onde: "C:\\Fotos\\a.jpg", tamanho: 2048, largura: 10, altura: 20, data: null, fonte_data: "nenhuma" },
          outras: [],
        },
      ],
    };
    await montar({ respostas: { analisar: { ok: RESULTADO }, previa: { ok: PAGINA } } });
    await comecarAnalise();
    const tile = $(".previa-cat .foto");
    expect(tile.getAttribute("tabindex")).toBe("0");
    const dica = document.getElementById(tile.getAttribute("aria-describedby"));
    expect(limpo(dica.textContent)).toBe("C:\\Fotos\\a.jpg10 x 20 · 2,0 KBSem data");
    expect(tile.getAttribute("title").split("\n")[0]).toBe("C:\\Fotos\\a.jpg");
  });
});
