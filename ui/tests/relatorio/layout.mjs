// The HTML report as Chromium lays it out. The C++ tool given as the first argument writes the report of a made-up,
// stopped run; this loads it in pt-BR and in Arabic at a few narrow widths and checks what a reader sees: file
// names, archive names and dates each on one line (a long path wraps between its folders), no sideways scrolling,
// the library's path left to right inside the Arabic sentence, and the notice of the stop at the top.
// QORVEL_RELATORIO_CAPTURAS=FOLDER keeps screenshots of each page: whole, and its first screen.
//   node tests/relatorio/layout.mjs BUILD/libs/fotos/relatorio_de_exemplo
import { execFileSync } from "node:child_process";
import { mkdtempSync, mkdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { chromium } from "playwright-core";

const gerador = process.argv[2];
if (!gerador) {
  console.error("uso: node tests/relatorio/layout.mjs RELATORIO_DE_EXEMPLO");
  process.exit(2);
}
const capturas = process.env.QORVEL_RELATORIO_CAPTURAS;
const ARGS = ["--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking"];
const IDIOMAS = ["pt-BR", "ar"];
const LARGURAS = [560, 800];
// File names that fit their column at any of these widths, so must never be split; the times are checked too.
const INTEIROS = [
  "DSC_0154.JPG",
  "DSC_0155.JPG",
  "IMG_20191224_235959.jpg",
  "IMG_20150731_183000.jpg",
];

// In the page: every place where a token is drawn on more than one line, the number of lines of the longest path
// cell, whether the page scrolls sideways, and the order in which the library's path is drawn.
function medir(inteiros) {
  const linhas = (rects) => new Set([...rects].filter((r) => r.width > 0).map((r) => Math.round(r.top))).size;
  const partidos = [];
  const andar = document.createTreeWalker(document.querySelector("main"), NodeFilter.SHOW_TEXT);
  for (let no = andar.nextNode(); no; no = andar.nextNode()) {
    for (const token of inteiros) {
      for (let i = no.data.indexOf(token); i >= 0; i = no.data.indexOf(token, i + 1)) {
        const faixa = document.createRange();
        faixa.setStart(no, i);
        faixa.setEnd(no, i + token.length);
        const n = linhas(faixa.getClientRects());
        if (n !== 1) partidos.push(`${token} em ${n} linhas`);
      }
    }
  }
  for (const hora of document.querySelectorAll(".hora")) {
    const n = linhas(hora.getClientRects());
    if (n !== 1) partidos.push(`${hora.textContent} em ${n} linhas`);
  }
  let maisLinhas = 0;
  for (const celula of document.querySelectorAll("td")) {
    const faixa = document.createRange();
    faixa.selectNodeContents(celula);
    if (celula.textContent.includes("/")) maisLinhas = Math.max(maisLinhas, linhas(faixa.getClientRects()));
  }
  // The first separator of the path and the first folder's name (the text after the first <wbr>), where they are
  // drawn.
  const negrito = document.querySelector("p.fraco b");
  const textos = [];
  const dentro = document.createTreeWalker(negrito, NodeFilter.SHOW_TEXT);
  for (let no = dentro.nextNode(); no; no = dentro.nextNode()) textos.push(no);
  const lugar = (no) => {
    const faixa = document.createRange();
    faixa.selectNodeContents(no);
    return faixa.getBoundingClientRect().left;
  };
  const parada = document.querySelector(".parada");
  return {
    partidos,
    maisLinhas,
    rolaDeLado: document.documentElement.scrollWidth > window.innerWidth,
    barraAntesDoNome: textos.length > 1 && textos[0].data === "/" && lugar(textos[0]) < lugar(textos[1]),
    paradaNoTopo: parada !== null && parada.getBoundingClientRect().bottom < document.querySelector(".cartoes").getBoundingClientRect().top,
  };
}

const pasta = mkdtempSync(join(tmpdir(), "qorvel-relatorio-"));
const falhas = [];
const navegador = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ARGS });
try {
  for (const idioma of IDIOMAS) {
    const arquivo = join(pasta, `relatorio-${idioma}.html`);
    execFileSync(gerador, [idioma, arquivo], { stdio: "inherit" });
    for (const largura of LARGURAS) {
      const contexto = await navegador.newContext({ viewport: { width: largura, height: 900 }, locale: idioma });
      const page = await contexto.newPage();
      await page.goto(pathToFileURL(arquivo).href);
      const m = await page.evaluate(medir, INTEIROS);
      const caso = `${idioma} a ${largura} px`;
      for (const p of m.partidos) falhas.push(`${caso}: ${p}`);
      // The widths are narrow enough that long paths do wrap: the check above is not vacuous.
      if (m.maisLinhas < 2) falhas.push(`${caso}: nenhum caminho quebrou de linha`);
      if (m.rolaDeLado) falhas.push(`${caso}: a página rola de lado`);
      if (!m.barraAntesDoNome) {
        falhas.push(`${caso}: o caminho da biblioteca não está da esquerda para a direita`);
      }
      if (!m.paradaNoTopo) falhas.push(`${caso}: o aviso de rodada parada não está no topo`);
      if (capturas) {
        mkdirSync(capturas, { recursive: true });
        await page.screenshot({ path: join(capturas, `relatorio-${idioma}-${largura}.png`), fullPage: true });
        await page.screenshot({ path: join(capturas, `relatorio-${idioma}-${largura}-topo.png`) });
      }
      await contexto.close();
    }
  }
} finally {
  await navegador.close();
  rmSync(pasta, { recursive: true, force: true });
}

if (falhas.length > 0) {
  console.log(falhas.join("\n"));
  process.exit(1);
}
console.log(`ok: ${IDIOMAS.length * LARGURAS.length} páginas`);
