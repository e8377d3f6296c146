// The small rules of the screens: what a tile shows for an item, which thumbnail replies become
// pictures, and how a rejection of `analisar` becomes the error shown.
import { describe, expect, it } from "vitest";
import {
  ehMiniatura,
  erroDaAnalise,
  textoDaExtensao,
  textoDasMedidas,
} from "../../src/componentes/regras.js";

describe("tile texts", () => {
  it.each([
    ["IMG_1.jpeg", "JPEG"],
    ["foto.final.heic", "HEIC"],
    ["LEIAME", "LEIAME"],
    ["estranho.", ""],
    [".oculto", "OCULTO"],
  ])("the extension of %j is %j", (nome, esperado) => {
    expect(textoDaExtensao(nome)).toBe(esperado);
  });

  it.each([
    [4032, 3024, "4032 x 3024 · "],
    [12000, 9000, "12000 x 9000 · "],
    [4000, null, ""],
    [null, 3000, ""],
    [0, 3000, ""],
    [null, null, ""],
  ])("dimensions of %j by %j", (largura, altura, esperado) => {
    expect(textoDasMedidas(largura, altura)).toBe(esperado);
  });
});

describe("thumbnail replies", () => {
  it.each([
    ["data:image/jpeg;base64,/9j/4AAQ", true],
    ["data:image/png;base64,iVBORw0KGgo=", false],
    ["DATA:IMAGE/JPEG;BASE64,/9j/", false],
    ["javascript:alert(1)", false],
    ["https://exemplo.com/x.jpg", false],
    [null, false],
    [42, false],
  ])("%j becomes a picture: %j", (resposta, esperado) => {
    expect(ehMiniatura(resposta)).toBe(esperado);
  });
});

describe("analysis rejections", () => {
  it.each([
    ["an ErroComando as it is", { codigo: "vazio", mensagem: "nada" }, { codigo: "vazio", mensagem: "nada" }],
    ["a text", "falhou", { codigo: "outro", mensagem: "falhou" }],
    ["an Error", new Error("sem transporte"), { codigo: "outro", mensagem: "sem transporte" }],
    ["a record without codigo", { x: 1 }, { codigo: "outro", mensagem: '{"x":1}' }],
    ["a record whose message is a record", { codigo: "outro", mensagem: { message: "interno" } }, { codigo: "outro", mensagem: "interno" }],
    ["null", null, { codigo: "outro", mensagem: "null" }],
  ])("%s", (_nome, valor, esperado) => {
    const erro = erroDaAnalise(valor);
    expect(erro).toEqual(esperado);
    expect(erro.mensagem).not.toContain("[object Object]");
  });
});
