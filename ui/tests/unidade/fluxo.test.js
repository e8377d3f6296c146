// The screen flow's reducer on its own: the transitions whose outcome depends on the state they meet.
import { describe, expect, it } from "vitest";
import { ESTADO_INICIAL, fluxo } from "../../src/fluxo.js";

const RELATO = { etapa: "lendo", feitos: 1, total: 2, atual: "a.jpg" };
const com = (trocas) => ({ ...ESTADO_INICIAL, ...trocas });

describe("progress reports", () => {
  it.each([
    ["no analysis", com({ analise: null })],
    ["an open result", com({ tela: "analise", analise: { estado: "ok", v: {} } })],
    [
      "a failed analysis",
      com({ tela: "analise", analise: { estado: "erro", erro: { codigo: "outro", mensagem: "m" } } }),
    ],
  ])("a lendo report meeting %s changes nothing", (_, estado) => {
    expect(fluxo(estado, { tipo: "analiseAndou", p: RELATO })).toBe(estado);
  });

  it.each([
    ["choosing", { estado: "escolhendo" }],
    ["a built library", { estado: "ok", r: {} }],
    ["a failed organisation", { estado: "erro", erro: "falhou" }],
  ])("an organizando report meeting %s changes nothing", (_, feito) => {
    const estado = com({ tela: "organizar", feito });
    expect(fluxo(estado, { tipo: "organizacaoAndou", p: RELATO })).toBe(estado);
  });

  it("a report without a file keeps the name of the file before it; a stop is kept until the reply", () => {
    const copiando = fluxo(ESTADO_INICIAL, { tipo: "organizacaoIniciada" });
    const antes = fluxo(copiando, { tipo: "organizacaoAndou", p: { ...RELATO, etapa: "copiando" } });
    const parando = fluxo(antes, { tipo: "organizacaoParando" });
    const ultimo = { etapa: "copiando", feitos: 2, total: 9, atual: "" };
    expect(fluxo(parando, { tipo: "organizacaoAndou", p: ultimo }).feito).toEqual({
      estado: "copiando",
      parando: true,
      p: { ...ultimo, atual: "a.jpg" },
    });
    // a stop asked for when no run is going changes nothing
    expect(fluxo(ESTADO_INICIAL, { tipo: "organizacaoParando" })).toBe(ESTADO_INICIAL);
  });

  it("replace the report of the run they belong to", () => {
    const lendo = fluxo(ESTADO_INICIAL, { tipo: "analiseIniciada" });
    expect(fluxo(lendo, { tipo: "analiseAndou", p: RELATO }).analise).toEqual({ estado: "lendo", p: RELATO });
    const copiando = fluxo(ESTADO_INICIAL, { tipo: "organizacaoIniciada" });
    expect(fluxo(copiando, { tipo: "organizacaoAndou", p: RELATO }).feito).toEqual({
      estado: "copiando",
      p: RELATO,
    });
  });
});

describe("replies", () => {
  it("a cancelled analysis returns to the sources with nothing open; another failure stays on the screen", () => {
    const lendo = fluxo(com({ origens: ["C:\\a"] }), { tipo: "analiseIniciada" });
    const cancelado = fluxo(lendo, { tipo: "analiseRecusada", erro: { codigo: "cancelado", mensagem: "c" } });
    expect([cancelado.tela, cancelado.analise, cancelado.origens]).toEqual(["origens", null, ["C:\\a"]]);
    const erro = { codigo: "vazio", mensagem: "nada" };
    const falhou = fluxo(lendo, { tipo: "analiseRecusada", erro });
    expect([falhou.tela, falhou.analise]).toEqual(["analise", { estado: "erro", erro }]);
  });

  it.each([
    ["", "C:\\Users\\ana\\Pictures"],
    ["D:\\Escolhida", "D:\\Escolhida"],
  ])("sobre with destination %j leaves %j", (destino, esperado) => {
    const sobre = { versao: "0.1.1", pasta_sugerida: "C:\\Users\\ana\\Pictures" };
    const depois = fluxo(com({ destino }), { tipo: "sobreRecebido", sobre });
    expect([depois.sobre, depois.destino]).toEqual([sobre, esperado]);
  });

  it("starting over keeps the sources, the destination and both options", () => {
    const antes = com({
      tela: "pronto",
      origens: ["C:\\a"],
      analise: { estado: "ok", v: {} },
      feito: { estado: "ok", r: {} },
      destino: "D:\\X",
      separar: false,
      usarArquivo: true,
    });
    expect(fluxo(antes, { tipo: "recomecou" })).toEqual({
      ...antes,
      tela: "origens",
      analise: null,
      feito: { estado: "escolhendo" },
    });
  });

  it("starting over or reading again drops the notices of a lost page's run", () => {
    const antes = com({ origens: ["C:\\a"], leituraInterrompida: true, organizacaoFalhou: { erro: "e" } });
    expect(fluxo(antes, { tipo: "recomecou" }).leituraInterrompida).toBe(false);
    expect(fluxo(antes, { tipo: "analiseIniciada" }).leituraInterrompida).toBe(false);
    expect(fluxo(antes, { tipo: "recomecou" }).organizacaoFalhou).toBeNull();
    expect(fluxo(antes, { tipo: "analiseIniciada" }).organizacaoFalhou).toBeNull();
  });

  it.each([
    ["a refusal, another folder", { estado: "erro", erro: "5,0 MB livres" }, "E:\\Outra", { estado: "escolhendo" }],
    ["a refusal, the same folder again", { estado: "erro", erro: "5,0 MB livres" }, "D:\\X", "unchanged"],
    ["no refusal", { estado: "escolhendo" }, "E:\\Outra", "unchanged"],
    ["a run under way", { estado: "copiando", p: null }, "E:\\Outra", "unchanged"],
  ])("a destination picked after %s", (_, feito, destino, esperado) => {
    const depois = fluxo(com({ tela: "organizar", destino: "D:\\X", feito }), { tipo: "destinoEscolhido", destino });
    expect(depois.destino).toBe(destino);
    expect(depois.feito).toEqual(esperado === "unchanged" ? feito : esperado);
  });

  it("an unknown transition is a fault, not a silent no-op", () => {
    expect(() => fluxo(ESTADO_INICIAL, { tipo: "qualquer" })).toThrow(/qualquer/);
  });
});

// The run of a page that was lost, taken up by the page that comes back.
describe("a run taken up from a lost page", () => {
  const r = { pasta: "D:\\X\\Biblioteca", copiadas: 2, interrompida: true, nao_copiadas: 7, problemas: [] };
  const v = { resumo: { arquivos: 3 }, unicas: 3, sem_data: 0, albuns: [] };
  const cancelado = { codigo: "cancelado", mensagem: "c" };
  const vazio = { codigo: "vazio", mensagem: "nada" };
  it.each([
    [
      "a stopped organisation",
      { comando: "organizar", origens: ["C:\\a", "C:\\b.zip"], ok: true, resposta: r },
      { tela: "pronto", origens: ["C:\\a", "C:\\b.zip"], feito: { estado: "ok", r } },
    ],
    [
      "a stopped reading",
      { comando: "analisar", origens: ["C:\\a", "C:\\b.zip"], ok: false, erro: cancelado },
      { tela: "origens", origens: ["C:\\a", "C:\\b.zip"], leituraInterrompida: true },
    ],
    [
      "a reading that ended before it saw the stop",
      { comando: "analisar", origens: ["C:\\a"], ok: true, v },
      { tela: "analise", origens: ["C:\\a"], analise: { estado: "ok", v } },
    ],
    [
      "a reading that failed",
      { comando: "analisar", origens: ["C:\\a"], ok: false, erro: vazio },
      { tela: "analise", origens: ["C:\\a"], analise: { estado: "erro", erro: vazio } },
    ],
    [
      "a failed organisation",
      { comando: "organizar", origens: ["C:\\a"], ok: false, erro: "Sem espaço em D:" },
      { origens: ["C:\\a"], organizacaoFalhou: { erro: "Sem espaço em D:" } },
    ],
  ])("%s", (_, x, trocas) => {
    expect(fluxo(ESTADO_INICIAL, { tipo: "execucaoRetomada", x })).toEqual({ ...ESTADO_INICIAL, ...trocas });
  });

  it.each([
    ["sources chosen", com({ origens: ["C:\\c"] })],
    ["a reading going", fluxo(com({ origens: ["C:\\c"] }), { tipo: "analiseIniciada" })],
  ])("is left alone once the page has %s", (_, estado) => {
    const x = { comando: "organizar", origens: [], ok: true, resposta: r };
    expect(fluxo(estado, { tipo: "execucaoRetomada", x })).toBe(estado);
  });
});
