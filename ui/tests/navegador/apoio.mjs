// What the browser tests share: assertions, waiting on the page, and a few readers of the screen.
import assert from "node:assert/strict";

export const { ok, equal: igual, deepEqual: iguais, match: casa } = assert;

// Fluent puts isolation marks around placeables; the texts compared here leave them out.
export const limpo = (texto) => String(texto ?? "").replace(/[\u2068\u2069]/g, "");

const pausa = (ms) => new Promise((fim) => setTimeout(fim, ms));

// Polls `funcao` in the page (real time, unaffected by the page's fake clock) until it gives a
// truthy value, and returns it; fails with `mensagem` after a few seconds.
export async function esperar(page, funcao, arg, mensagem = "a condição não se cumpriu") {
  const limite = Date.now() + 5000;
  let ultimo;
  for (;;) {
    try {
      ultimo = await page.evaluate(funcao, arg);
    } catch (erro) {
      ultimo = undefined;
      if (Date.now() > limite) throw erro;
    }
    if (ultimo) return ultimo;
    if (Date.now() > limite) throw new Error(`${mensagem} (última leitura: ${JSON.stringify(ultimo)})`);
    await pausa(20);
  }
}

// The text of the first element matching `seletor`, marks removed, once it exists.
export async function texto(page, seletor) {
  await esperar(page, (s) => document.querySelector(s) !== null, seletor, `sem ${seletor}`);
  return limpo(await page.evaluate((s) => document.querySelector(s).textContent, seletor));
}

export async function textos(page, seletor) {
  const lista = await page.evaluate(
    (s) => [...document.querySelectorAll(s)].map((e) => e.textContent),
    seletor,
  );
  return lista.map(limpo);
}

export const conta = (page, seletor) =>
  page.evaluate((s) => document.querySelectorAll(s).length, seletor);

export const existe = async (page, seletor) => (await conta(page, seletor)) > 0;

// Waits until `seletor` matches `n` elements (or at least one when n is omitted).
export function esperarElemento(page, seletor, n) {
  return esperar(
    page,
    ([s, quantos]) => {
      const achados = document.querySelectorAll(s).length;
      return quantos === undefined ? achados > 0 : achados === quantos;
    },
    [seletor, n],
    n === undefined ? `nenhum ${seletor}` : `${seletor} não chegou a ${n}`,
  );
}

export function esperarTexto(page, seletor, esperado) {
  return esperar(
    page,
    ([s, t]) => {
      const e = document.querySelector(s);
      return e !== null && e.textContent.replace(/[\u2068\u2069]/g, "") === t;
    },
    [seletor, esperado],
    `${seletor} não mostrou "${esperado}"`,
  );
}

// A number as the page's locale writes it, computed in the same engine.
export const numero = (page, n, locale = "pt-BR") =>
  page.evaluate(([v, l]) => new Intl.NumberFormat(l).format(v), [n, locale]);

// Which step of the rail is current (0 to 3).
export const passoAtual = (page) =>
  page.evaluate(() => [...document.querySelectorAll(".steps .step")].findIndex((e) => e.classList.contains("current")));

export const clicar = (page, seletor, indice = 0) => page.locator(seletor).nth(indice).click();

// Where pieces of an element's text stand on screen, as a person sees them: for each piece,
// looked up in the element's text after the previous one, the left and right edges of the boxes
// its characters are drawn in.
export function posicoesNaTela(page, seletor, pedacos) {
  return page.evaluate(
    ([s, lista]) => {
      const elemento = document.querySelector(s);
      const nos = [];
      let tudo = "";
      const passeio = document.createTreeWalker(elemento, NodeFilter.SHOW_TEXT);
      for (let n = passeio.nextNode(); n; n = passeio.nextNode()) {
        nos.push({ n, inicio: tudo.length });
        tudo += n.data;
      }
      let desde = 0;
      return lista.map((pedaco) => {
        const i = tudo.indexOf(pedaco, desde);
        if (i < 0) throw new Error(`"${pedaco}" is not in "${tudo}"`);
        desde = i + pedaco.length;
        let esquerda = Infinity;
        let direita = -Infinity;
        for (let k = i; k < i + pedaco.length; k += 1) {
          const { n, inicio } = nos.findLast((x) => x.inicio <= k);
          const faixa = document.createRange();
          faixa.setStart(n, k - inicio);
          faixa.setEnd(n, k - inicio + 1);
          for (const r of faixa.getClientRects()) {
            if (r.width === 0) continue;
            esquerda = Math.min(esquerda, r.left);
            direita = Math.max(direita, r.right);
          }
        }
        return { pedaco, esquerda, direita };
      });
    },
    [seletor, pedacos],
  );
}

// Fails unless the pieces of the element's text stand on screen from left to right in the order
// given (on one line), that is, they read in their own order.
export async function lidoDaEsquerda(page, seletor, pedacos) {
  const posicoes = await posicoesNaTela(page, seletor, pedacos);
  for (let i = 1; i < posicoes.length; i += 1) {
    ok(
      posicoes[i - 1].direita <= posicoes[i].esquerda + 0.5,
      `${seletor}: "${posicoes[i - 1].pedaco}" should stand left of "${posicoes[i].pedaco}": ${JSON.stringify(posicoes)}`,
    );
  }
}

// Whether the whole of the element lies inside the visible part of the scroll area around it.
export const inteiroNaVista = (page, seletor) =>
  page.evaluate((s) => {
    const e = document.querySelector(s);
    if (!e) return false;
    const area = e.closest(".scroll").getBoundingClientRect();
    const caixa = e.getBoundingClientRect();
    return caixa.top >= area.top - 0.5 && caixa.bottom <= area.bottom + 0.5 && caixa.bottom <= window.innerHeight;
  }, seletor);

// What keeps a view from reflowing, as a list of faults (empty when none): the document or the frame scrolled or able
// to scroll sideways (by a person or by a script); an element of the title bar, the rail or the stage standing out of its region's width (the
// region clips it, or it runs out of the view); a window button or the footer's main button out of the view or
// covered. The footer's button is first scrolled into view as a person would, which must move nothing sideways.
export function faltasDoRefluxo(page) {
  return page.evaluate(() => {
    const faltas = [];
    const raiz = document.scrollingElement;
    if (raiz.scrollWidth > raiz.clientWidth) faltas.push(`the document scrolls sideways: ${raiz.scrollWidth} > ${raiz.clientWidth}`);
    const nome = (e) => `${e.tagName.toLowerCase()}.${String(e.className?.baseVal ?? e.className).split(" ").join(".")}`;
    for (const regiao of document.querySelectorAll(".titlebar, .rail, .stage")) {
      const { left, right } = regiao.getBoundingClientRect();
      for (const e of regiao.querySelectorAll("*")) {
        if (e.closest(".welcome-glow, .tb-lang-lista")) continue;
        const caixa = e.getBoundingClientRect();
        if (caixa.width === 0 || caixa.height === 0) continue;
        if (caixa.left < left - 0.5 || caixa.right > right + 0.5) {
          faltas.push(`${nome(e)} out of ${nome(regiao)}: ${Math.round(caixa.left)}..${Math.round(caixa.right)} in ${Math.round(left)}..${Math.round(right)}`);
        }
      }
    }
    const alcancavel = (e, rotulo) => {
      const caixa = e.getBoundingClientRect();
      const dentro = caixa.left >= -0.5 && caixa.top >= -0.5 && caixa.right <= innerWidth + 0.5 && caixa.bottom <= innerHeight + 0.5;
      const topo = document.elementFromPoint(caixa.left + caixa.width / 2, caixa.top + caixa.height / 2);
      if (!dentro || !e.contains(topo)) faltas.push(`${rotulo} out of view or covered: ${JSON.stringify(caixa)}`);
    };
    for (const b of document.querySelectorAll(".winctl button")) alcancavel(b, `window button ${b.getAttribute("aria-label")}`);
    const principal = document.querySelector(".foot .btn-primary");
    if (principal) {
      principal.scrollIntoView({ block: "nearest", inline: "nearest" });
      alcancavel(principal, "the footer's main button");
    }
    for (const e of [raiz, ...document.querySelectorAll(".app, .app *")]) {
      if (e.scrollLeft !== 0) faltas.push(`${nome(e)} scrolled sideways by ${e.scrollLeft}`);
    }
    // Nor can the frame be scrolled sideways by a script (the browser's own scrolling into view, a test's click).
    for (const e of document.querySelectorAll(".app, .titlebar, .body, .rail, .stage, .screen, .scroll")) {
      if (e.scrollWidth > e.clientWidth) faltas.push(`${nome(e)} can scroll sideways: ${e.scrollWidth} > ${e.clientWidth}`);
    }
    return faltas;
  });
}
