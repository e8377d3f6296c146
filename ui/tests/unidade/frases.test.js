// The eighteen phrase files as the page carries them: their bytes, their syntax, and that
// the nine screen files agree with one another and never clash with the engine files.

import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { FluentBundle, FluentResource } from "@fluent/bundle";
import { describe, expect, it } from "vitest";
import { CODIGOS_DOS_IDIOMAS, LOCALE_INTL } from "../../src/idiomas.js";

// Vitest runs from ui/.
const LOCALES = `${resolve(process.cwd(), "../locales")}/`;
const FSI = "\u2068";
const PDI = "\u2069";

function bytesDe(codigo, nome) {
  return readFileSync(`${LOCALES}${codigo}/${nome}`);
}
function textoDe(codigo, nome) {
  return bytesDe(codigo, nome).toString("utf8");
}

// Ids as the lines of the file announce them, to catch entries the parser drops as junk.
function idsDasLinhas(texto) {
  return [...texto.matchAll(/^(-?[a-zA-Z][a-zA-Z0-9_-]*) *=/gm)].map((m) => m[1]);
}

function mensagens(texto) {
  return new FluentResource(texto).body;
}

// Walks a pattern and collects variable names and select expressions.
function percorrer(padrao, achados = { variaveis: new Set(), selecoes: [] }) {
  if (typeof padrao === "string" || padrao === null) return achados;
  for (const elemento of padrao) {
    if (typeof elemento === "string") continue;
    if (elemento.type === "var") achados.variaveis.add(elemento.name);
    if (elemento.type === "select") {
      achados.variaveis.add(elemento.selector.name);
      achados.selecoes.push(elemento);
      for (const variante of elemento.variants) percorrer(variante.value, achados);
    }
  }
  return achados;
}

function textoPlano(padrao) {
  if (typeof padrao === "string") return padrao;
  return padrao.map((e) => (typeof e === "string" ? e : "")).join("");
}

function chave(variante) {
  return variante.key.type === "num" ? variante.key.value : variante.key.value;
}

const TELA = Object.fromEntries(
  CODIGOS_DOS_IDIOMAS.map((codigo) => [codigo, textoDe(codigo, "fotos-telas.ftl")]),
);
const MENSAGENS = Object.fromEntries(
  CODIGOS_DOS_IDIOMAS.map((codigo) => [codigo, mensagens(TELA[codigo])]),
);
const REFERENCIA = MENSAGENS["pt-BR"];

const SECOES = [7, 7, 17, 18, 33, 17, 14, 28, 5];

describe.each(CODIGOS_DOS_IDIOMAS)("the phrase files of %s", (codigo) => {
  it.each(["fotos-telas.ftl", "fotos.ftl"])("%s is UTF-8 without BOM, CRLF throughout", (nome) => {
    const bytes = bytesDe(codigo, nome);
    expect(bytes.subarray(0, 3).equals(Buffer.from([0xef, 0xbb, 0xbf]))).toBe(false);
    const texto = new TextDecoder("utf-8", { fatal: true }).decode(bytes);
    expect(texto.endsWith("\r\n")).toBe(true);
    expect(texto.replace(/\r\n/g, "")).not.toMatch(/[\r\n]/);
  });

  it.each(["fotos-telas.ftl", "fotos.ftl"])("%s parses with no junk", (nome) => {
    const texto = textoDe(codigo, nome);
    expect(mensagens(texto).map((m) => m.id)).toEqual(idsDasLinhas(texto));
  });

  it("keeps the file layout: header, sections set off by one blank line, aligned variants", () => {
    const linhas = TELA[codigo].split("\r\n").slice(0, -1);
    const cabecalho = linhas.findIndex((l) => !l.startsWith("# "));
    expect(cabecalho).toBeGreaterThan(0);
    const resto = linhas.slice(cabecalho);
    resto.forEach((linha, i) => {
      const onde = `${codigo} line ${cabecalho + i + 1}: ${linha}`;
      if (linha === "") {
        // A blank line sits only right before or right after a section comment.
        expect(resto[i + 1]?.startsWith("## ") || resto[i - 1]?.startsWith("## "), onde).toBe(true);
      } else if (linha.startsWith("## ")) {
        expect(resto[i - 1], onde).toBe("");
        expect(resto[i + 1], onde).toBe("");
      } else {
        expect(linha, onde).toMatch(
          /^(?:[a-z][a-z0-9-]* = .+| {4}\[(?:1|one|two|few)\] .+| {3}\*\[other\] .+|\}.*)$/,
        );
      }
    });
    expect(resto[resto.length - 1]).not.toBe("");
  });

  it("shares no id with the engine file", () => {
    const motor = new Set(mensagens(textoDe(codigo, "fotos.ftl")).map((m) => m.id));
    const repetidos = MENSAGENS[codigo].map((m) => m.id).filter((id) => motor.has(id));
    expect(repetidos).toEqual([]);
  });

  it("has the screen ids of pt-BR in the same order, in the same sections", () => {
    expect(MENSAGENS[codigo].map((m) => m.id)).toEqual(REFERENCIA.map((m) => m.id));
    const porSecao = TELA[codigo]
      .split(/^## .*$/m)
      .slice(1)
      .map((trecho) => idsDasLinhas(trecho).length);
    expect(porSecao).toEqual(SECOES);
  });

  it("uses the same variables as pt-BR in every message", () => {
    const diferentes = MENSAGENS[codigo]
      .map((m, i) => [m.id, [...percorrer(m.value).variaveis].sort(), [...percorrer(REFERENCIA[i].value).variaveis].sort()])
      .filter(([, aqui, la]) => aqui.join() !== la.join());
    expect(diferentes).toEqual([]);
  });

  it("formats every message with the variables the screens pass", () => {
    const pacote = new FluentBundle(LOCALE_INTL[codigo]);
    pacote.addResource(new FluentResource(TELA[codigo]));
    for (const m of REFERENCIA) {
      const variaveis = percorrer(m.value).variaveis;
      for (const n of [0, 1, 2, 3, 11, 100, 1000000]) {
        const argumentos = {};
        for (const v of variaveis) {
          argumentos[v] = ["n", "total", "fotos", "videos"].includes(v) ? n : `«${v}»`;
        }
        const erros = [];
        const texto = pacote.formatPattern(pacote.getMessage(m.id).value, argumentos, erros);
        expect(erros, `${codigo} ${m.id}`).toEqual([]);
        expect(texto.length, `${codigo} ${m.id}`).toBeGreaterThan(0);
      }
    }
  });

  it("defaults every select expression to other", () => {
    for (const m of MENSAGENS[codigo]) {
      for (const selecao of percorrer(m.value).selecoes) {
        expect(chave(selecao.variants[selecao.star]), `${codigo} ${m.id}`).toBe("other");
      }
    }
  });
});

describe("plural shapes per language", () => {
  function chavesDe(codigo) {
    return MENSAGENS[codigo].map((m) => ({
      id: m.id,
      selecoes: percorrer(m.value).selecoes.map((s) =>
        s.variants.filter((_, i) => i !== s.star).map(chave),
      ),
    }));
  }

  it.each([
    ["pt-BR", [1]],
    ["pt-PT", [1]],
    ["en", ["one"]],
    ["es", ["one"]],
    ["fr", ["one"]],
    ["de", ["one"]],
    ["it", ["one"]],
  ])("%s keys its singular with %j and has a select wherever pt-BR has one", (codigo, chaves) => {
    const referencia = chavesDe("pt-BR");
    chavesDe(codigo).forEach(({ id, selecoes }, i) => {
      expect(selecoes.length, id).toBe(referencia[i].selecoes.length);
      for (const keyed of selecoes) expect(keyed, id).toEqual(chaves);
    });
  });

  // A count phrase takes its count twice: `$n` for the choice and `$qtd` for display (or
  // `$fotos`/`$qfotos`, `$videos`/`$qvideos`; in the preview header the total is `$y`).
  const ESCRITO = { n: ["n", "qtd", "y"], fotos: ["fotos", "qfotos"], videos: ["videos", "qvideos"] };

  it.each(["pt-BR", "pt-PT", "en", "es", "de", "it"])(
    "%s writes the digit 1 itself in a singular that shows its count",
    (codigo) => {
      for (const m of MENSAGENS[codigo]) {
        for (const selecao of percorrer(m.value).selecoes) {
          const proprias = ESCRITO[selecao.selector.name];
          const singular = selecao.variants.find((_, i) => i !== selecao.star);
          const usadas = percorrer(singular.value).variaveis;
          expect(proprias.filter((v) => usadas.has(v)), `${codigo} ${m.id}`).toEqual([]);
        }
      }
    },
  );

  it("fr always prints the count in [one], never a literal 1", () => {
    MENSAGENS.fr.forEach((m, i) => {
      const selecoesRef = percorrer(REFERENCIA[i].value).selecoes;
      percorrer(m.value).selecoes.forEach((selecao, k) => {
        const um = selecao.variants.find((v) => chave(v) === "one");
        expect(textoPlano(um.value), m.id).not.toMatch(/(^|[^0-9])1([^0-9]|$)/);
        const singularRef = selecoesRef[k].variants.find((v) => chave(v) === 1);
        if (/(^|[^0-9])1([^0-9]|$)/.test(textoPlano(singularRef.value))) {
          const proprias = ESCRITO[selecao.selector.name];
          const usadas = percorrer(um.value).variaveis;
          expect(proprias.some((v) => usadas.has(v)), m.id).toBe(true);
        }
      });
    });
  });

  it("ja has no keyed variant, and no select at all in trilho-lugares and analise-zips", () => {
    for (const { id, selecoes } of chavesDe("ja")) {
      if (id === "trilho-lugares" || id === "analise-zips") expect(selecoes, id).toEqual([]);
      for (const keyed of selecoes) expect(keyed, id).toEqual([]);
    }
  });

  it("ar spells out one, two and few only where agreement is unavoidable", () => {
    const soletrados = {
      "trilho-lugares": ["one", "two", "few"],
      "trilho-arquivos": ["one", "two", "few"],
      "cartao-parecidas-sub": ["one", "two", "few"],
      // "this folder" and "these folders": the count itself is not shown.
      "seletor-nao-encontrado": ["one", "two"],
    };
    for (const { id, selecoes } of chavesDe("ar")) {
      for (const keyed of selecoes) expect(keyed, id).toEqual(soletrados[id] ?? []);
    }
  });
});

describe("headers", () => {
  const linhasDoCabecalho = (codigo) => TELA[codigo].split("\r\n").filter((l) => l.startsWith("# "));

  it("pt-BR carries the three documented lines", () => {
    expect(linhasDoCabecalho("pt-BR")).toEqual([
      "# Qorvel Photos — textos das telas (português do Brasil). As frases do motor (pastas, datas,",
      "# relatório) ficam em fotos.ftl e as telas também usam algumas delas.",
      "# Nas frases com contagem, $n escolhe singular ou plural e $qtd é o número já formatado.",
    ]);
  });

  it.each([
    ["fr", "# Attention : en français, la catégorie « one » couvre 0 et 1, donc la branche [one] utilise toujours la variable."],
    ["ja", "# 日本語には単数・複数の区別がないため、件数の変数をそろえる目的で { $n -> *[other] … } を使う箇所があります。"],
    ["ar", "# لتجنّب أخطاء المطابقة بين العدد والمعدود، تُكتب أغلب الأعداد بصيغة «الاسم: العدد»."],
  ])("%s explains its counts on the second line", (codigo, linha) => {
    expect(linhasDoCabecalho(codigo)[1]).toBe(linha);
  });

  it.each(["en", "es", "de", "it"])("%s has a one-line header", (codigo) => {
    expect(linhasDoCabecalho(codigo)).toHaveLength(1);
    expect(linhasDoCabecalho(codigo)[0]).toMatch(/^# Qorvel Photos — /);
  });
});

describe("how the bundles choose and write", () => {
  function formatar(codigo, id, argumentos) {
    const pacote = new FluentBundle(LOCALE_INTL[codigo]);
    pacote.addResource(new FluentResource(TELA[codigo]));
    return pacote.formatPattern(pacote.getMessage(id).value, argumentos);
  }
  const numero = (codigo, n) => new Intl.NumberFormat(LOCALE_INTL[codigo]).format(n);

  it("pt-BR: 1 is singular, 0 is plural with the written count isolated", () => {
    expect(formatar("pt-BR", "trilho-arquivos", { n: 1, qtd: "1" })).toBe("1 arquivo");
    expect(formatar("pt-BR", "trilho-arquivos", { n: 0, qtd: "0" })).toBe(`${FSI}0${PDI} arquivos`);
    expect(formatar("pt-BR", "trilho-lugares", { n: 2 })).toBe(`${FSI}2${PDI} lugares`);
    expect(formatar("pt-BR", "trilho-lugares", { n: 1234 })).toBe(`${FSI}${numero("pt-BR", 1234)}${PDI} lugares`);
    expect(formatar("pt-BR", "passo-n", { n: 3, total: 4 })).toBe(`Passo ${FSI}3${PDI} de ${FSI}4${PDI}`);
    expect(
      formatar("pt-BR", "analise-fotos-videos", { qfotos: "1", fotos: 1, qvideos: "2", videos: 2 }),
    ).toBe(`${FSI}1${PDI} ${FSI}foto${PDI} e ${FSI}2${PDI} ${FSI}vídeos${PDI}`);
  });

  it("en takes other for 0, fr takes one for 0 and shows the count", () => {
    expect(formatar("en", "trilho-arquivos", { n: 0, qtd: "0" })).toBe(`${FSI}0${PDI} files`);
    expect(formatar("en", "trilho-arquivos", { n: 1, qtd: "1" })).toBe("1 file");
    expect(formatar("fr", "trilho-arquivos", { n: 0, qtd: "0" })).toBe(`${FSI}0${PDI} fichier`);
    expect(formatar("fr", "trilho-arquivos", { n: 2, qtd: "2" })).toBe(`${FSI}2${PDI} fichiers`);
  });

  it.each([
    [1, "ملف واحد"],
    [2, "ملفان"],
    [3, `${FSI}3${PDI} ملفات`],
    [10, `${FSI}10${PDI} ملفات`],
    [103, `${FSI}103${PDI} ملفات`],
    [0, `الملفات: ${FSI}0${PDI}`],
    [11, `الملفات: ${FSI}11${PDI}`],
    [100, `الملفات: ${FSI}100${PDI}`],
  ])("ar trilho-arquivos with %d", (n, esperado) => {
    expect(formatar("ar", "trilho-arquivos", { n, qtd: String(n) })).toBe(esperado);
  });

  it("every language tells one path not found from several", () => {
    for (const codigo of Object.keys(MENSAGENS).filter((c) => c !== "ja")) {
      const um = formatar(codigo, "seletor-nao-encontrado", { n: 1 });
      expect(formatar(codigo, "seletor-nao-encontrado", { n: 3 }), codigo).not.toBe(um);
      expect(formatar(codigo, "seletor-nao-encontrado", { n: 12 }), codigo).not.toBe(um);
    }
  });

  it("ja analise-zips reads the same for every count but the number", () => {
    const sem = (n) => formatar("ja", "analise-zips", { n }).replace(numero("ja", n), "#");
    expect(new Set([0, 1, 2, 5, 1000].map(sem)).size).toBe(1);
  });
});

describe("the engine phrases the page looks up itself", () => {
  const USADAS = [
    "pasta-biblioteca",
    "pasta-sem-data",
    "pasta-parecidas",
    "pasta-albuns",
    "fonte-exif",
    "fonte-google",
    "fonte-nome",
    "fonte-arquivo",
    "fonte-nenhuma",
    "erro-cancelado",
    "relatorio-arquivo",
  ];

  it.each(CODIGOS_DOS_IDIOMAS)("%s has each of them as plain text", (codigo) => {
    const porId = new Map(mensagens(textoDe(codigo, "fotos.ftl")).map((m) => [m.id, m]));
    for (const id of USADAS) {
      const mensagem = porId.get(id);
      expect(mensagem?.value, `${codigo} ${id}`).toBeTruthy();
      // Plain text reads the same on both sides: the page's bundles isolate placeables,
      // the engine's do not.
      expect(typeof mensagem.value, `${codigo} ${id}`).toBe("string");
    }
  });
});
