import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { instalarInterno } from "../navegador/stub-interno.js";

// `DENTRO_DO_APP` is fixed when the bridge loads, so every test loads it afresh after
// putting (or not putting) the internals object in place.
async function carregarPonte() {
  vi.resetModules();
  return import("../../src/ponte.js");
}

afterEach(() => {
  delete window.__QORVEL_INTERNO__;
  delete window.__STUB_INTERNO__;
  vi.restoreAllMocks();
});

describe("outside the program", () => {
  let modulo;
  let ponte;
  let amostra;
  beforeEach(async () => {
    modulo = await carregarPonte();
    ponte = modulo.ponte;
    amostra = (await import("../../src/amostra.js")).BACKEND_SIMULADO;
  });

  it("knows it runs in a browser and answers the fixed local values", async () => {
    expect(modulo.DENTRO_DO_APP).toBe(false);
    expect(await ponte.sobre()).toEqual({ versao: "0.1.0", pasta_sugerida: "C:\\Users\\veluno\\Pictures" });
    expect(await ponte.miniatura(0)).toBeNull();
    expect(await ponte.miniatura(12345)).toBeNull();
    expect(await ponte.definirIdioma("xx")).toBe("xx");
    expect(await ponte.fechar()).toBeUndefined();
    expect(await ponte.escolherPastas("t")).toEqual(["C:\\Users\\veluno\\Pictures"]);
    expect(await ponte.escolherZips("t")).toEqual([
      "C:\\Users\\veluno\\Downloads\\takeout-20261020T101010Z-001.zip",
      "C:\\Users\\veluno\\Downloads\\takeout-20261020T101010Z-002.zip",
    ]);
    expect(await ponte.escolherDestino("t")).toBe("D:\\Fotos");
    expect(await ponte.controlarJanela("fechar")).toBeUndefined();
  });

  it("opens web addresses in a new tab and anything else as a blank page", async () => {
    const abrir = vi.spyOn(window, "open").mockImplementation(() => null);
    await ponte.abrir("https://exemplo.test/guias/x");
    await ponte.abrir("C:\\Fotos\\Fotos organizadas");
    expect(abrir.mock.calls).toEqual([
      ["https://exemplo.test/guias/x", "_blank"],
      ["about:blank", "_blank"],
    ]);
  });

  it("sends cancel to the sample backend's flag", async () => {
    amostra.cancelado = false;
    await ponte.cancelar();
    expect(amostra.cancelado).toBe(true);
  });

  it("passes only the destination to the sample organisation", async () => {
    const organizar = vi.spyOn(amostra, "organizar").mockResolvedValue("r");
    expect(await ponte.organizar("D:\\X", false, true)).toBe("r");
    expect(organizar).toHaveBeenCalledWith("D:\\X");
    const analisar = vi.spyOn(amostra, "analisar").mockResolvedValue("a");
    const previa = vi.spyOn(amostra, "previa").mockResolvedValue("p");
    await ponte.analisar(["o"]);
    await ponte.previa("iguais", 24, 24);
    expect(analisar).toHaveBeenCalledWith(["o"]);
    expect(previa).toHaveBeenCalledWith("iguais", 24, 24);
  });

  it("a later subscription replaces the first; any release empties the slot", async () => {
    const primeiro = () => {};
    const segundo = () => {};
    const soltarPrimeiro = await ponte.ouvirLendo(primeiro);
    expect(amostra.lendo).toBe(primeiro);
    await ponte.ouvirLendo(segundo);
    expect(amostra.lendo).toBe(segundo);
    soltarPrimeiro();
    expect(amostra.lendo).toBeNull();
    const soltarOrganizando = await ponte.ouvirOrganizando(segundo);
    expect(amostra.organizando).toBe(segundo);
    soltarOrganizando();
    expect(amostra.organizando).toBeNull();
  });

  it("stores the callback itself, which gets the report and nothing else", async () => {
    const recebidos = [];
    await ponte.ouvirAndamento("lendo", (...args) => recebidos.push(args));
    const relato = { etapa: "lendo", feitos: 1, total: 2, atual: "a" };
    amostra.lendo(relato);
    expect(recebidos).toEqual([[relato]]);
  });
});

describe("inside the program", () => {
  let stub;
  let modulo;
  let ponte;

  async function dentro(config) {
    stub = instalarInterno(config);
    modulo = await carregarPonte();
    ponte = modulo.ponte;
  }

  it("is decided once, when the bridge loads", async () => {
    await dentro();
    expect(modulo.DENTRO_DO_APP).toBe(true);
    delete window.__QORVEL_INTERNO__;
    const interno = await import("../../src/interno.js");
    expect(interno.DENTRO_DO_APP).toBe(true);
  });

  it("sends each command with its exact keys as JSON text", async () => {
    await dentro();
    await ponte.sobre();
    await ponte.analisar(["C:\\a", "D:\\b.zip"]);
    await ponte.previa("sem_data", 24, 24);
    await ponte.miniatura(7);
    await ponte.organizar("D:\\Fotos", true, false);
    await ponte.definirIdioma("ja");
    await ponte.cancelar();
    await ponte.fechar();
    await ponte.abrir("C:\\Fotos");
    expect(stub.chamadas.map(({ comando, argumentos }) => [comando, argumentos])).toEqual([
      ["sobre", {}],
      ["analisar", { origens: ["C:\\a", "D:\\b.zip"] }],
      ["previa", { aba: "sem_data", inicio: 24, quantos: 24 }],
      ["miniatura", { indice: 7 }],
      ["organizar", { destino: "D:\\Fotos", separarParecidas: true, usarDataDoArquivo: false }],
      ["definir_idioma", { codigo: "ja" }],
      ["cancelar", {}],
      ["fechar", {}],
      ["abrir", { caminho: "C:\\Fotos" }],
    ]);
  });

  it("resolves with the reply, in its key order, and rejects with the error value", async () => {
    const resultado = { resumo: { arquivos: 2, fotos: 1 }, unicas: 1, sem_data: 0, albuns: [] };
    await dentro({
      respostas: {
        analisar: { ok: resultado },
        definir_idioma: { ok: "en" },
        organizar: { erro: "Nenhuma análise aberta." },
        previa: { erro: { codigo: "outro", mensagem: "m" } },
      },
    });
    const resposta = await ponte.analisar([]);
    expect(resposta).toEqual(resultado);
    expect(Object.keys(resposta)).toEqual(["resumo", "unicas", "sem_data", "albuns"]);
    expect(await ponte.definirIdioma("xx")).toBe("en");
    expect(await ponte.miniatura(1)).toBeNull();
    await expect(ponte.organizar("D:\\", true, true)).rejects.toBe("Nenhuma análise aberta.");
    await expect(ponte.previa("iguais", 0, 24)).rejects.toEqual({ codigo: "outro", mensagem: "m" });
  });

  it("rejects with a text when the envelope is not one", async () => {
    await dentro();
    for (const ruim of ["não é json", "[1]", "null", '{"outra":1}']) {
      window.__QORVEL_INTERNO__.invocar = () => Promise.resolve(ruim);
      await expect(ponte.sobre(), ruim).rejects.toMatch(/sobre/);
    }
  });

  it("hands a failed transport's rejection on unchanged", async () => {
    await dentro();
    const falha = new Error("canal fechado");
    window.__QORVEL_INTERNO__.invocar = () => Promise.reject(falha);
    await expect(ponte.sobre()).rejects.toBe(falha);
    window.__QORVEL_INTERNO__.invocar = () => {
      throw falha;
    };
    await expect(ponte.fechar()).rejects.toBe(falha);
  });

  it("keeps outstanding calls apart; replies may come in any order", async () => {
    await dentro({ segurar: ["miniatura"] });
    const a = ponte.miniatura(1);
    const b = ponte.miniatura(2);
    expect(stub.pendentes("miniatura")).toBe(2);
    stub.liberar("miniatura", { ok: "data:image/jpeg;base64,AA==" });
    stub.liberar("miniatura", { ok: null });
    expect(await a).toBe("data:image/jpeg;base64,AA==");
    expect(await b).toBeNull();
  });

  it("subscribes, delivers parsed payloads and releases after confirmation", async () => {
    await dentro();
    const lidos = [];
    const copiados = [];
    const soltarLendo = await ponte.ouvirLendo((a) => lidos.push(a));
    await ponte.ouvirOrganizando((a) => copiados.push(a));
    expect(stub.inscricoes().map((i) => i.evento)).toEqual(["lendo", "organizando"]);
    const relato = { etapa: "lendo", feitos: 3, total: 9, atual: "IMG_1.JPG" };
    stub.emitir("lendo", relato);
    expect(lidos).toEqual([relato]);
    expect(copiados).toEqual([]);
    const id = stub.inscricoes()[0].id;
    await soltarLendo();
    expect(stub.soltas).toEqual([id]);
    stub.emitir("lendo", relato);
    expect(lidos).toHaveLength(1);
    expect(stub.chamadas).toEqual([]);
  });

  it("gives the release function only once the subscription is confirmed", async () => {
    await dentro();
    let confirmar;
    window.__QORVEL_INTERNO__.ouvir = () => new Promise((resolver) => (confirmar = resolver));
    let soltar = null;
    const pedido = ponte.ouvirLendo(() => {}).then((f) => (soltar = f));
    await Promise.resolve();
    expect(soltar).toBeNull();
    confirmar(41);
    await pedido;
    const soltarEvento = vi.spyOn(window.__QORVEL_INTERNO__, "soltar");
    await soltar();
    expect(soltarEvento).toHaveBeenCalledWith("lendo", 41);
  });

  it.each([
    [["C:\\a", "C:\\b"], ["C:\\a", "C:\\b"]],
    ["C:\\a", ["C:\\a"]],
    [null, []],
    [42, []],
  ])("a multi-selection picker answering %j resolves %j", async (resposta, esperado) => {
    await dentro({ respostas: { "dialogo|abrir": { ok: resposta } } });
    expect(await ponte.escolherPastas("Escolher")).toEqual(esperado);
    expect(await ponte.escolherZips("Zips")).toEqual(esperado);
  });

  it.each([
    ["D:\\Fotos", "D:\\Fotos"],
    [null, null],
    [["D:\\a"], null],
  ])("the destination picker answering %j resolves %j", async (resposta, esperado) => {
    await dentro({ respostas: { "dialogo|abrir": { ok: resposta } } });
    expect(await ponte.escolherDestino("Onde")).toBe(esperado);
  });

  it("asks the dialog for folders, files with the Takeout filter, or one folder", async () => {
    await dentro();
    await ponte.escolherPastas("P");
    await ponte.escolherZips("Z");
    await ponte.escolherDestino("D");
    expect(stub.chamadas.map((c) => [c.comando, c.argumentos])).toEqual([
      ["dialogo|abrir", { multiplos: true, pastas: true, titulo: "P" }],
      [
        "dialogo|abrir",
        {
          multiplos: true,
          pastas: false,
          titulo: "Z",
          filtros: [{ nome: "Google Takeout (.zip)", extensoes: ["zip"] }],
        },
      ],
      ["dialogo|abrir", { multiplos: false, pastas: true, titulo: "D" }],
    ]);
  });

  it.each(["escolherPastas", "escolherZips", "escolherDestino"])(
    "%s rejects with the paths when nothing chosen was found, and a cancel stays quiet",
    async (picker) => {
      const faltando = ["/home/ana/Fotoss", "/home/ana/f\udce9rias"];
      await dentro({ respostas: { "dialogo|abrir": { ok: { nao_encontrados: faltando } } } });
      await expect(ponte[picker]("P")).rejects.toMatchObject({
        codigo: "nao_encontrado",
        caminhos: faltando,
        encontrados: [],
      });
      await dentro({ respostas: { "dialogo|abrir": { ok: null } } });
      await expect(ponte[picker]("P")).resolves.toEqual(picker === "escolherDestino" ? null : []);
    },
  );

  it.each(["escolherPastas", "escolherZips"])(
    "%s rejects with the paths not found and those found, when only some were found",
    async (picker) => {
      const resposta = { encontrados: ["/home/ana/Fotos"], nao_encontrados: ["/home/ana/Apagada"] };
      await dentro({ respostas: { "dialogo|abrir": { ok: resposta } } });
      const motivo = await ponte[picker]("P").then(
        () => null,
        (m) => m,
      );
      expect(modulo.caminhosNaoEncontrados(motivo)).toEqual(["/home/ana/Apagada"]);
      expect(modulo.caminhosEncontrados(motivo)).toEqual(["/home/ana/Fotos"]);
      expect(modulo.caminhosEncontrados("not allowed")).toEqual([]);
    },
  );

  it("a failing dialog rejects", async () => {
    await dentro({ respostas: { "dialogo|abrir": { erro: "not allowed" } } });
    await expect(ponte.escolherPastas("P")).rejects.toBe("not allowed");
  });

  it.each([
    ["minimizar", "janela|minimizar"],
    ["maximizar", "janela|alternar_maximizar"],
    ["fechar", "janela|fechar"],
    ["qualquer", "janela|fechar"],
  ])("the window button %s asks for %s and never the command fechar", async (acao, comando) => {
    await dentro();
    await ponte.controlarJanela(acao);
    expect(stub.chamadas.map((c) => [c.comando, c.argumentos])).toEqual([[comando, {}]]);
  });

});

describe("textoDaRejeicao", () => {
  it.each([
    ["plain text", "plain text"],
    [{ codigo: "outro", mensagem: "Não foi possível ler" }, "Não foi possível ler"],
    [new Error("falhou"), "falhou"],
    [{ message: "from a framework" }, "from a framework"],
    [{ qualquer: 1 }, '{"qualquer":1}'],
    [null, "null"],
    [undefined, "undefined"],
    [42, "42"],
  ])("%j → %j", async (motivo, esperado) => {
    const { textoDaRejeicao } = await carregarPonte();
    expect(textoDaRejeicao(motivo)).toBe(esperado);
  });
});
