// Screenshots of every screen in light and dark, in pt-BR, ja and ar, for a person to look at: the four screens, a
// stopped organisation's done screen, a preview tile and the title bar reached with the keyboard.
// Not a test: `node tests/navegador/fotografar.mjs [pasta] [WxH ...]` (default /tmp/telas, 1280x800) after a build.
// Sizes other than 1280x800 go into files named after the size, each screen twice: at the top of its scroll area and
// scrolled to its end.
import { mkdir } from "node:fs/promises";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { servir } from "./servidor.mjs";

const DIST = fileURLToPath(new URL("../../dist", import.meta.url));
const SAIDA = process.argv[2] ?? "/tmp/telas";
const TAMANHOS = (process.argv.length > 3 ? process.argv.slice(3) : ["1280x800"]).map((t) => t.split("x").map(Number));
const ARGS = [
  "--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
  "--disable-component-update", "--disable-sync", "--no-first-run",
];

await mkdir(SAIDA, { recursive: true });
const srv = await servir(DIST);
const navegador = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ARGS });
try {
  for (const [largura, altura] of TAMANHOS) {
    const usual = largura === 1280 && altura === 800;
    const prefixo = usual ? "" : `${largura}x${altura}-`;
    for (const idioma of ["pt-BR", "ja", "ar"]) {
      for (const tema of ["claro", "escuro"]) {
        const ctx = await navegador.newContext({ viewport: { width: largura, height: altura } });
        await ctx.addInitScript(
          ([i, t]) => {
            localStorage.setItem("idioma", i);
            localStorage.setItem("tema", t);
          },
          [idioma, tema],
        );
        const page = await ctx.newPage();
        await page.clock.install({ time: new Date("2026-10-20T10:00:00Z") });
        await page.clock.pauseAt(new Date("2026-10-20T10:00:01Z"));
        page.on("pageerror", (e) => console.error("pageerror", e.message));
        page.on("console", (m) => m.type() === "error" && console.error("console", m.text()));
        await page.goto(srv.endereco);
        const arquivo = (nome) => `${SAIDA}/${prefixo}${idioma}-${tema}-${nome}.png`;
        const foto = async (nome) => {
          await page.clock.runFor(1000);
          await page.screenshot({ path: arquivo(nome), animations: "disabled" });
          if (usual) return;
          await page.evaluate(() => document.querySelector(".scroll")?.scrollTo(0, 1e6));
          await page.screenshot({ path: arquivo(`${nome}-fim`), animations: "disabled" });
          await page.evaluate(() => document.querySelector(".scroll")?.scrollTo(0, 0));
        };
        await foto("1-vazio");
        // The title bar's controls one after the other, as the Tab key reaches them.
        await page.keyboard.press("Tab");
        await page.keyboard.press("Tab");
        await foto("0-barra-tema");
        await page.keyboard.press("Tab");
        await page.keyboard.press("Tab");
        await page.keyboard.press("Tab");
        await foto("0-barra-fechar");
        await page.locator(".disk").nth(0).click();
        await page.locator(".disk").nth(1).click();
        await foto("1-origens");
        await page.locator(".foot .btn-primary").click();
        await page.clock.runFor(1000);
        await page.screenshot({ path: arquivo("2-lendo") });
        await page.clock.runFor(3000);
        await foto("2-resultado");
        // A tile reached with the keyboard shows where its file is.
        await page.locator(".grupo .foto").first().focus();
        await page.keyboard.press("Shift+Tab");
        await page.keyboard.press("Tab");
        await foto("2-ladrilho-foco");
        await page.locator(".cat").nth(4).click();
        await foto("2-sem-data");
        await page.locator(".foot .btn-primary").click();
        await foto("3-organizar");
        await page.locator(".foot .btn-primary").click();
        await page.clock.runFor(1000);
        await page.screenshot({ path: arquivo("3-copiando") });
        await page.clock.runFor(3000);
        await foto("4-pronto");
        // Again, stopped halfway with Escape.
        await page.locator(".foot .btn-outline").click();
        await page.locator(".foot .btn-primary").click();
        await page.clock.runFor(3000);
        await page.locator(".foot .btn-primary").click();
        await page.locator(".foot .btn-primary").click();
        await page.clock.runFor(1200);
        await page.keyboard.press("Escape");
        await foto("4-interrompida");
        await ctx.close();
      }
    }
  }
} finally {
  await navegador.close();
  await srv.fechar();
}
console.log(`screenshots in ${SAIDA}`);
