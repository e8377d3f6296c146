// Screenshots of every screen in light and dark, pt-BR and ar, for a person to look at.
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
  for (const idioma of ["pt-BR", "ar"]) {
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
      await page.locator(".disk").nth(0).click();
      await page.locator(".disk").nth(1).click();
      await foto("1-origens");
      await page.locator(".foot .btn-primary").click();
      await page.clock.runFor(1000);
      await page.screenshot({ path: `${SAIDA}/${idioma}-${tema}-2-lendo.png` });
      await page.clock.runFor(3000);
      await foto("2-resultado");
      await page.locator(".cat").nth(4).click();
      await foto("2-sem-data");
      await page.locator(".foot .btn-primary").click();
      await foto("3-organizar");
      await page.locator(".foot .btn-primary").click();
      await page.clock.runFor(1000);
      await page.screenshot({ path: `${SAIDA}/${idioma}-${tema}-3-copiando.png` });
      await page.clock.runFor(3000);
      await foto("4-pronto");
      await ctx.close();
    }
  }
} finally {
  await navegador.close();
  await srv.fechar();
}
console.log(`screenshots in ${SAIDA}`);
