// Browser tests: builds the page, serves ui/dist on localhost with the window's content-security
// policy, and drives Debian's Chromium through playwright-core. Each test gets a fresh context
// (empty storage) and fails on any page error, console error or policy violation.
// Prints "N passed, M failed" last and exits non-zero on any failure.
//   node tests/navegador/rodar.mjs [part of a test name] [--vezes N]
// --vezes N runs each chosen test N times over (to catch a test that fails now and then).
import { fileURLToPath } from "node:url";
import { build } from "vite";
import { chromium } from "playwright-core";
import { servir } from "./servidor.mjs";
import { testes as testesDaAmostra } from "./fluxo-amostra.mjs";
import { testes as testesDoInterno } from "./fluxo-interno.mjs";
import { instalarInterno } from "./stub-interno.js";

const UI = fileURLToPath(new URL("../..", import.meta.url));
const DIST = fileURLToPath(new URL("../../dist", import.meta.url));
const ARGS = [
  "--headless",
  "--no-sandbox",
  "--disable-gpu",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--no-first-run",
];

// Records every policy violation where the test can read it.
function vigiarPolitica() {
  window.__violacoes__ = [];
  document.addEventListener("securitypolicyviolation", (e) => {
    window.__violacoes__.push(`${e.violatedDirective} ${e.blockedURI}`);
  });
}

const argumentos = process.argv.slice(2);
const posVezes = argumentos.indexOf("--vezes");
const vezes = posVezes < 0 ? 1 : Number(argumentos.splice(posVezes, 2)[1]);
if (!Number.isInteger(vezes) || vezes < 1) throw new Error("--vezes takes a whole number above 0");
const filtro = argumentos[0] ?? "";
const escolhidos = [
  ...testesDaAmostra.map((t) => ({ ...t, nome: `amostra: ${t.nome}` })),
  ...testesDoInterno.map((t) => ({ ...t, nome: `interno: ${t.nome}`, interno: t.interno ?? {} })),
].filter((t) => t.nome.includes(filtro));
const todos = Array.from({ length: vezes }, () => escolhidos).flat();

await build({ root: UI, logLevel: "warn" });
const servidor = await servir(DIST);
const navegador = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ARGS });

let passaram = 0;
let falharam = 0;
try {
  for (const t of todos) {
    const contexto = await navegador.newContext({
      viewport: { width: 1280, height: 800 },
      locale: t.locale ?? "pt-BR",
      colorScheme: t.esquema ?? "light",
    });
    // The guide pages live on the product's site: answer them locally, never from the network.
    await contexto.route(/^https?:\/\/(?!127\.0\.0\.1)/, (rota) =>
      rota.fulfill({ status: 200, contentType: "text/html", body: "<p>guia</p>" }),
    );
    const page = await contexto.newPage();
    const problemas = [];
    page.on("pageerror", (e) => problemas.push(`erro na página: ${e.message}`));
    page.on("console", (m) => {
      if (m.type() === "error") problemas.push(`console: ${m.text()}`);
    });
    await page.addInitScript(vigiarPolitica);
    if (t.interno) await page.addInitScript(instalarInterno, t.interno);
    // The fake clock stands still: timers fire only when a test runs it forward.
    await page.clock.install({ time: new Date("2026-10-20T10:00:00Z") });
    await page.clock.pauseAt(new Date("2026-10-20T10:00:01Z"));
    try {
      await t.rodar({ page, contexto, endereco: servidor.endereco });
      const violacoes = await page.evaluate(() => window.__violacoes__ ?? []).catch(() => []);
      for (const v of violacoes) problemas.push(`política: ${v}`);
      if (problemas.length > 0) throw new Error(problemas.join("\n"));
      passaram += 1;
      console.log(`ok   ${t.nome}`);
    } catch (erro) {
      falharam += 1;
      console.log(`FAIL ${t.nome}\n     ${String(erro?.stack ?? erro).split("\n").join("\n     ")}`);
    } finally {
      await contexto.close();
    }
  }
} finally {
  await navegador.close();
  await servidor.fechar();
}

console.log(`${passaram} passed, ${falharam} failed`);
process.exit(falharam > 0 || todos.length === 0 ? 1 : 0);
