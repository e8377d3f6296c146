// Screenshots of every screen in light and dark, in pt-BR, ja and ar, for a person to look at: the four screens, a
// stopped organisation's done screen, a preview tile and the title bar reached with the keyboard, and a view below
// the page's minimum size, scrolled to its far corner.
// Not a test: `node tests/navegador/fotografar.mjs [pasta]` (default /tmp/telas) after a build.
import { mkdir } from "node:fs/promises";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { servir } from "./servidor.mjs";

const DIST = fileURLToPath(new URL("../../dist", import.meta.url));
const SAIDA = process.argv[2] ?? "/tmp/telas";
const ARGS = [
  "--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
  "--disable-component-update", "--disable-sync", "--no-first-run",
];

await mkdir(SAIDA, { recursive: true });
const srv = await servir(DIST);
const navegador = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ARGS });
try {
  for (const idioma of ["pt-BR", "ja", "ar"]) {
    for (const tema of ["claro", "escuro"]) {
      const ctx = await navegador.newContext({ viewport: { width: 1280, height: 800 } });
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
      const foto = async (nome) => {
        await page.clock.runFor(1000);
        await page.screenshot({ path: `${SAIDA}/${idioma}-${tema}-${nome}.png`, animations: "disabled" });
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
      await page.screenshot({ path: `${SAIDA}/${idioma}-${tema}-2-lendo.png` });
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
      await page.screenshot({ path: `${SAIDA}/${idioma}-${tema}-3-copiando.png` });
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
      // Below the minimum: the page scrolls to its far corner.
      await page.setViewportSize({ width: 800, height: 480 });
      await page.evaluate(() => window.scrollTo(10000, 10000));
      await foto("5-pequena");
      await ctx.close();
    }
  }
} finally {
  await navegador.close();
  await srv.fechar();
}
console.log(`screenshots in ${SAIDA}`);
