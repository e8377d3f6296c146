// The date line of a preview tile's tooltip, in every language: one phrase, with no word said twice and no brackets
// inside brackets.
import { afterAll, describe, expect, it } from "vitest";
import { CODIGOS_DOS_IDIOMAS, FRASE_DA_FONTE, aplicarIdioma, traduzir } from "../../src/idiomas.js";
import { linhaDaDataDaDica } from "../../src/componentes/PainelPrevia.jsx";

const limpo = (t) => t.replace(/[\u2068\u2069]/g, "");

// Deepest nesting of round brackets, full-width ones counted as brackets too.
function profundidade(texto) {
  let nivel = 0;
  let maior = 0;
  for (const c of texto) {
    if (c === "(" || c === "（") maior = Math.max(maior, ++nivel);
    else if (c === ")" || c === "）") nivel -= 1;
  }
  return maior;
}

afterAll(() => aplicarIdioma("pt-BR", false));

describe.each(CODIGOS_DOS_IDIOMAS)("the tooltip's date line in %s", (codigo) => {
  it.each([
    ["no date at all", { data: null, fonte_data: "nenhuma" }],
    ["an empty date", { data: "", fonte_data: "nenhuma" }],
    ["a source but no date", { data: null, fonte_data: "google_fotos" }],
  ])("%s: says once that there is none", (_nome, f) => {
    aplicarIdioma(codigo, false);
    const linha = limpo(linhaDaDataDaDica(f));
    expect(linha).toBe(traduzir("mini-sem-data"));
    const nenhuma = traduzir(FRASE_DA_FONTE.nenhuma).toLowerCase();
    expect(linha.toLowerCase().split(nenhuma).length - 1).toBeLessThanOrEqual(1);
  });

  it.each(Object.keys(FRASE_DA_FONTE).filter((f) => f !== "nenhuma"))("a date %s: date and source, no nested brackets", (fonte) => {
    aplicarIdioma(codigo, false);
    const linha = limpo(linhaDaDataDaDica({ data: "2021-03-12T10:20:00", fonte_data: fonte }));
    expect(linha).toContain("2021");
    expect(linha).toContain(traduzir(FRASE_DA_FONTE[fonte]));
    expect(profundidade(linha)).toBeLessThanOrEqual(1);
  });
});
