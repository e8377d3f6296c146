// The page in a plain browser, answered by its sample backend: every screen, both runs with their
// timed progress (driven by the fake clock), cancelling, right-to-left, theme and language.
import {
  clicar,
  conta,
  esperar,
  esperarElemento,
  esperarTexto,
  existe,
  faltasDoRefluxo,
  igual,
  iguais,
  inteiroNaVista,
  lidoDaEsquerda,
  limpo,
  numero,
  ok,
  passoAtual,
  texto,
  textos,
} from "./apoio.mjs";

// Opens the page; `armazenado` is written to local storage first and the page started again.
export async function abrir(page, endereco, armazenado) {
  await page.goto(endereco);
  if (armazenado) {
    await page.evaluate((valores) => {
      for (const [chave, valor] of Object.entries(valores)) localStorage.setItem(chave, valor);
    }, armazenado);
    await page.reload();
  }
  await esperarElemento(page, ".screen");
}

const PASTA = "C:\\Users\\veluno\\Pictures";
const ZIP1 = "C:\\Users\\veluno\\Downloads\\takeout-20261020T101010Z-001.zip";
const ZIP2 = "C:\\Users\\veluno\\Downloads\\takeout-20261020T101010Z-002.zip";

async function escolherOrigens(page) {
  await clicar(page, ".disk", 0);
  await clicar(page, ".disk", 1);
  await esperarElemento(page, ".lista .linha", 3);
}

// From the sources screen to the result view of the sample analysis.
async function analisarAmostra(page) {
  await escolherOrigens(page);
  await clicar(page, ".foot .btn-primary");
  await esperarElemento(page, ".wrap.lendo");
  await page.clock.runFor(3000);
  await esperarElemento(page, ".cats .cat", 6);
}

async function organizarAmostra(page) {
  await clicar(page, ".foot .btn-primary");
  await esperarElemento(page, ".consent", 2);
  await clicar(page, ".foot .btn-primary");
  await esperarElemento(page, ".bar");
  await page.clock.runFor(3000);
  await esperarElemento(page, ".pronto-cab");
}

export const testes = [
  {
    nome: "sources: tip card, picking without repeats, removing, rail status",
    async rodar({ page, endereco }) {
      await abrir(page, endereco);
      igual(await texto(page, ".eyebrow"), "Passo 1 de 4");
      ok(await existe(page, ".vazio.card .link"), "the tip card with its guide link");
      ok(await page.locator(".foot .btn-primary").isDisabled(), "start disabled with no source");
      igual(await texto(page, ".step.current .step-s"), "");
      ok(!(await page.locator(".step.current .step-s").isVisible()), "empty status takes no room");

      await escolherOrigens(page);
      iguais(await textos(page, ".linha-t small"), [PASTA, ZIP1, ZIP2]);
      iguais(await textos(page, ".linha-t b"), [
        "Pictures",
        "takeout-20261020T101010Z-001.zip",
        "takeout-20261020T101010Z-002.zip",
      ]);
      igual(await conta(page, ".linha .linha-ic svg"), 3);
      igual(await texto(page, ".step.current .step-s"), "3 lugares");
      ok(!(await existe(page, ".srcbadge")), "no source badge on the first screen");

      // Picking what is listed already changes nothing.
      await clicar(page, ".disk", 1);
      await page.clock.runFor(50);
      igual(await conta(page, ".lista .linha"), 3);

      const rotulo = await page.locator(".xbtn").nth(1).getAttribute("aria-label");
      igual(limpo(rotulo), "Tirar takeout-20261020T101010Z-001.zip");
      igual(await page.locator(".xbtn").nth(1).getAttribute("title"), "Tirar da lista");
      await clicar(page, ".xbtn", 1);
      await esperarElemento(page, ".lista .linha", 2);
      iguais(await textos(page, ".linha-t small"), [PASTA, ZIP2]);
      await clicar(page, ".xbtn", 0);
      await clicar(page, ".xbtn", 0);
      await esperarElemento(page, ".vazio.card");
      ok(await page.locator(".foot .btn-primary").isDisabled());
    },
  },
  {
    nome: "guide link opens the guide page in a new window",
    async rodar({ page, contexto, endereco }) {
      await abrir(page, endereco);
      const [nova] = await Promise.all([contexto.waitForEvent("page"), clicar(page, ".vazio .link")]);
      // A new window may still show its blank start when it is reported: wait for its address.
      await nova.waitForURL(/\/guias\/baixar-todas-as-fotos-do-google-fotos$/, { waitUntil: "commit" });
    },
  },
  {
    nome: "the four screens end to end, and start over keeps the sources",
    async rodar({ page, endereco }) {
      await abrir(page, endereco);
      await escolherOrigens(page);
      await clicar(page, ".foot .btn-primary");

      // Reading: the first report goes out at once, then one every 200 ms.
      await esperarElemento(page, ".wrap.lendo");
      igual(await passoAtual(page), 1);
      igual(await texto(page, ".step.current .step-s"), "Lendo");
      igual(await texto(page, ".wrap.lendo .h2"), "Procurando fotos e vídeos");
      igual(await page.locator(".wrap.lendo .bar i").getAttribute("style"), "width: 0%;");
      igual(await texto(page, ".wrap.lendo .mono"), "IMG_4100.JPG");
      ok(await existe(page, ".srcbadge.on"), "the badge shows after the first step");
      igual(await texto(page, ".srcbadge b"), "3 pastas e arquivos");
      await page.clock.runFor(810);
      // Step 4: 6144 of 18432, a third, "lendo" from here on.
      await esperarTexto(page, ".wrap.lendo .h2", "Lendo e comparando cada foto");
      igual(await page.locator(".wrap.lendo .bar i").getAttribute("style"), "width: 33%;");
      igual(
        await texto(page, ".wrap.lendo .num"),
        `${await numero(page, 6144)} de ${await numero(page, 18432)}`,
      );
      ok(!(await existe(page, ".eyebrow")), "the reading view has no eyebrow");

      await page.clock.runFor(3000);
      await esperarElemento(page, ".cats .cat", 6);
      igual(
        await texto(page, ".eyebrow"),
        `Passo 2 de 4 · ${await numero(page, 17210)} fotos e ${await numero(page, 1222)} vídeos · 2 arquivos .zip`,
      );
      igual(await texto(page, ".h1"), "Isto é o que encontrei");
      iguais(await textos(page, ".cat-n"), [
        await numero(page, 14520),
        await numero(page, 3912),
        await numero(page, 640),
        await numero(page, 4120),
        await numero(page, 522),
        await numero(page, 23),
      ]);
      igual(await texto(page, ".step.current .step-s"), `${await numero(page, 18432)} arquivos`);
      igual(await conta(page, ".cat.foco"), 1);
      igual(await texto(page, ".cat.foco b"), "Cópias idênticas");
      igual(await texto(page, ".cat:nth-child(6) .cat-s"), await page.evaluate(() => {
        const nomes = ["Aniversário da vó", "Formatura", "Natal 2021"];
        return nomes.join(", ");
      }));
      igual(await conta(page, ".avisos .freeopt"), 1);
      igual(
        await texto(page, ".foot .foot-note"),
        `${await numero(page, 14520)} vão para a biblioteca nova`,
      );

      await organizarAmostra(page);
      igual(await passoAtual(page), 3);
      igual(await texto(page, ".step.current .step-s"), "");
      igual(await conta(page, ".step.done"), 3);
      igual(await texto(page, ".h1"), "Biblioteca pronta");
      ok(!(await existe(page, ".pronto-ic.aviso")), "no problems: the check mark");
      igual(await conta(page, ".card.bloco"), 2, "folder card and result card, no problems card");
      igual(await conta(page, ".itens li"), 6);
      igual((await textos(page, ".itens li b"))[0], `${await numero(page, 13880)} fotos e vídeos na biblioteca`);
      ok((await texto(page, ".pathbox")).startsWith(`${PASTA}\\`), "the library under the destination");

      // Start over: back to the sources, same list, nothing open.
      await clicar(page, ".foot .btn-outline");
      await esperarElemento(page, ".disks");
      igual(await passoAtual(page), 0);
      igual(await conta(page, ".lista .linha"), 3);
      ok(!(await existe(page, ".srcbadge")));
    },
  },
  {
    nome: "preview: pages of groups, the other tabs, grid and guide link",
    async rodar({ page, endereco }) {
      await abrir(page, endereco);
      await analisarAmostra(page);
      await esperarElemento(page, ".previa-cat .grupo", 20);
      igual(await texto(page, ".previa-cab .muted"), `20 de ${await numero(page, 3100)} grupos`);
      igual(await conta(page, ".grupo:first-child .foto"), 2);
      igual(await texto(page, ".grupo:first-child .foto:first-child .mini-marca.fica"), "Fica");
      igual(await texto(page, ".grupo:first-child .foto.fraca .mini-marca"), "Cópia");
      ok(!(await existe(page, ".grupo .foto.fraca .mini-marca.fica")), "a copy's mark is not the kept one");
      igual(await texto(page, ".grupo:first-child .foto:first-child .mini-ext"), "JPG");
      igual(await texto(page, ".grupo:first-child .foto:first-child figcaption b"), "IMG_4100.JPG");
      const dica = await page.locator(".grupo:first-child .foto:first-child").getAttribute("title");
      const linhas = limpo(dica).split("\n");
      igual(linhas.length, 3);
      casaEndereco(linhas[0], /takeout-001\.zip › Takeout\/Google Photos\/Photos from 2019\/IMG_4100\.JPG$/);
      ok(linhas[1].startsWith("4032 x 3024 · "), linhas[1]);
      ok(linhas[2].startsWith("Data: "), linhas[2]);
      ok(!(await existe(page, ".previa-cat .link")), "no guide link outside the no-date tab");

      // Show more appends the next page and keeps what is shown.
      await clicar(page, ".previa-cat .btn-outline");
      await esperarElemento(page, ".previa-cat .grupo", 40);
      igual(await texto(page, ".previa-cab .muted"), `40 de ${await numero(page, 3100)} grupos`);
      igual(await texto(page, ".grupo:nth-child(21) .foto:first-child figcaption b"), "IMG_4120.JPG");

      // Cards without a tab change nothing; another tab starts from its first page.
      await clicar(page, ".cat", 0);
      await clicar(page, ".cat", 5);
      igual(await conta(page, ".previa-cat .grupo"), 40);
      igual(await texto(page, ".cat.foco b"), "Cópias idênticas");
      await clicar(page, ".cat", 0 + 2);
      await esperarElemento(page, ".previa-cat .grupo", 20);
      igual(await texto(page, ".previa-cab b"), "Parecidas");
      igual(await texto(page, ".grupo .foto.fraca .mini-marca"), "Revisar");
      igual(await texto(page, ".grupo:first-child .foto.fraca figcaption b"), "IMG-20190-WA0001.jpg");

      await clicar(page, ".cat", 3);
      await esperarElemento(page, ".previa-cat .grade .foto", 20);
      igual(await texto(page, ".previa-cab .muted"), `20 de ${await numero(page, 4120)}`);
      ok(!(await existe(page, ".grade .mini-marca")), "grid tiles carry no mark");

      await clicar(page, ".cat", 4);
      await esperarElemento(page, ".previa-cat .link");
      igual(await texto(page, ".grade .foto:first-child figcaption b"), "foto (0).jpg");
      igual(await texto(page, ".cat.foco b"), "Sem data");
    },
  },
  {
    nome: "organise: destination from sobre, change, options by click and space",
    async rodar({ page, endereco }) {
      await abrir(page, endereco);
      await analisarAmostra(page);
      await clicar(page, ".foot .btn-primary");
      await esperarElemento(page, ".consent", 2);
      igual(await texto(page, ".eyebrow"), "Passo 3 de 4");
      igual(await texto(page, ".pathbox"), PASTA);
      igual(await texto(page, ".step.current .step-s"), "Escolha onde montar");
      const espaco = await page.evaluate(() =>
        new Intl.NumberFormat("pt-BR", { minimumFractionDigits: 1, maximumFractionDigits: 1 }).format(
          (61400000000 - 11800000000) / 1024 ** 3,
        ),
      );
      ok((await texto(page, ".bloco .muted.small")).includes(`${espaco} GB`), "the space needed");
      const marcadas = () => page.evaluate(() => [...document.querySelectorAll(".consent")].map((c) => c.getAttribute("aria-checked")));
      iguais(await marcadas(), ["true", "false"]);
      await clicar(page, ".consent", 0);
      await clicar(page, ".consent p", 1);
      iguais(await marcadas(), ["false", "true"]);
      await page.locator(".consent").nth(0).focus();
      const antes = await page.evaluate(() => document.querySelector(".scroll").scrollTop);
      await page.keyboard.press(" ");
      await page.keyboard.press("Enter");
      iguais(await marcadas(), ["true", "true"]);
      igual(await page.evaluate(() => document.querySelector(".scroll").scrollTop), antes, "space does not scroll");

      await clicar(page, ".acoes .btn-outline");
      await esperarTexto(page, ".pathbox", "D:\\Fotos");

      // Back to the analysis: the result view, the first tab open; on again: the same choices.
      await clicar(page, ".foot .btn-ghost");
      await esperarElemento(page, ".cats");
      igual(await texto(page, ".cat.foco b"), "Cópias idênticas");
      await clicar(page, ".foot .btn-primary");
      await esperarElemento(page, ".consent", 2);
      iguais(await marcadas(), ["true", "true"]);
      igual(await texto(page, ".pathbox"), "D:\\Fotos");

      // Copying: disabled back and change, cancel in place of start, progress.
      await clicar(page, ".foot .btn-primary");
      await esperarElemento(page, ".bar");
      igual(await texto(page, ".h1"), "Montando a biblioteca");
      igual(await texto(page, ".step.current .step-s"), "Em andamento");
      ok(await page.locator(".foot .btn-ghost").isDisabled());
      ok(await page.locator(".acoes .btn-outline").isDisabled());
      igual(await texto(page, ".foot .end .btn"), "Cancelar");
      await page.clock.runFor(250);
      await esperar(page, () => document.querySelector(".bar i").style.width === "10%", null, "10% after two steps");
      await page.clock.runFor(3000);
      await esperarElemento(page, ".pronto-cab");
      ok((await texto(page, ".pathbox")).startsWith("D:\\Fotos\\"));
    },
  },
  {
    nome: "cancelling an analysis returns to the sources with the list kept",
    async rodar({ page, endereco }) {
      await abrir(page, endereco);
      await escolherOrigens(page);
      await clicar(page, ".foot .btn-primary");
      await esperarElemento(page, ".wrap.lendo");
      await page.clock.runFor(450);
      await clicar(page, ".foot .btn-outline");
      await page.clock.runFor(250);
      await esperarElemento(page, ".disks");
      igual(await passoAtual(page), 0);
      igual(await conta(page, ".lista .linha"), 3);
      // A second run starts clean.
      await clicar(page, ".foot .btn-primary");
      await page.clock.runFor(3000);
      await esperarElemento(page, ".cats .cat", 6);
    },
  },
  ...[
    ["pt-BR", "claro", "Organização interrompida antes do fim", "fotos e vídeos que iriam para a biblioteca não foram copiados"],
    ["ar", "escuro", "توقّف التنظيم قبل اكتماله", "الصور والفيديوهات التي لم تُنسخ إلى المكتبة"],
  ].map(([idioma, tema, titulo, aviso]) => ({
    nome: `a stopped organisation ends on a done screen that says so (${idioma}, ${tema})`,
    async rodar({ page, endereco }) {
      await abrir(page, endereco, { idioma, tema });
      await analisarAmostra(page);
      await clicar(page, ".foot .btn-primary");
      await esperarElemento(page, ".consent", 2);
      await clicar(page, ".foot .btn-primary");
      await esperarElemento(page, ".bar");
      // Three reports (0, 726, 1452 done), then the stop, seen at the next step: 2178 items handled, the rest not copied.
      await page.clock.runFor(300);
      await clicar(page, ".foot .end .btn-outline");
      await page.clock.runFor(200);
      await esperarElemento(page, ".pronto-cab");
      igual(await passoAtual(page), 3);
      igual(await texto(page, ".pronto-cab h1"), titulo);
      igual(await page.evaluate(() => document.querySelector(".pronto-ic").className), "pronto-ic parada");
      const locale = idioma === "ar" ? "ar-u-nu-latn" : "pt-BR";
      const resto = await numero(page, 14520 - 2178, locale);
      const linha = await texto(page, ".freeopt.parada span");
      ok(linha.includes(aviso) && linha.includes(resto), `the notice names what was not copied: ${linha}`);
      // Copied and put apart for review make the 2178 handled.
      const copiadas = Math.round((13880 * 2178) / 14520);
      ok((await textos(page, ".itens li b"))[0].includes(await numero(page, copiadas, locale)));
      // The warning tone of the theme: neither the success green nor the error red.
      const cores = await page.evaluate(() => {
        const c = (s, p) => getComputedStyle(document.querySelector(s))[p];
        return [c(".pronto-ic", "backgroundColor"), c(".pronto-ic", "color"), c(".freeopt.parada", "backgroundColor")];
      });
      iguais(
        cores,
        tema === "claro"
          ? ["rgb(254, 243, 226)", "rgb(166, 84, 7)", "rgb(254, 243, 226)"]
          : ["rgb(52, 36, 10)", "rgb(251, 191, 36)", "rgb(52, 36, 10)"],
      );
      // The icon box stands at the start of the heading's line: left in pt-BR, right in Arabic.
      const caixa = (sel) => page.locator(sel).first().boundingBox();
      const [icone, cabeca] = [await caixa(".pronto-ic"), await caixa(".pronto-cab h1")];
      ok(idioma === "ar" ? icone.x > cabeca.x : icone.x < cabeca.x, "the icon box at the inline start");
      // The focus came to the new heading; start over leaves no trace of the stop.
      igual(await page.evaluate(() => document.activeElement === document.querySelector(".pronto-cab h1")), true);
      await clicar(page, ".foot .btn-outline");
      await esperarElemento(page, ".disks");
      await clicar(page, ".foot .btn-primary");
      await page.clock.runFor(3000);
      await esperarElemento(page, ".cats .cat", 6);
      await organizarAmostra(page);
      igual(await conta(page, ".pronto-ic.parada, .freeopt.parada"), 0, "a whole run after a stopped one");
    },
  })),
  {
    nome: "Escape stops the analysis, and the focus follows each change of screen to its heading",
    async rodar({ page, endereco }) {
      await abrir(page, endereco);
      await escolherOrigens(page);
      await page.locator(".foot .btn-primary").focus();
      await page.keyboard.press("Enter");
      await esperarElemento(page, ".wrap.lendo");
      const focado = () => page.evaluate(() => (document.activeElement.matches(".stage h1") ? document.activeElement.textContent : null));
      igual(await focado(), "Procurando fotos e vídeos");
      await page.clock.runFor(450);
      await page.keyboard.press("Escape");
      await page.clock.runFor(250);
      await esperarElemento(page, ".disks");
      igual(await focado(), "Onde estão suas fotos?");
      igual(await conta(page, ".lista .linha"), 3, "the sources stay");
      // The heading takes the focus without a ring: it is no control.
      igual(await page.evaluate(() => getComputedStyle(document.activeElement).boxShadow), "none");
    },
  },
  {
    nome: "a tile reached with the keyboard shows where its file is, inside its picture",
    async rodar({ page, endereco }) {
      await abrir(page, endereco);
      await analisarAmostra(page);
      await esperarElemento(page, ".previa-cat .grupo", 20);
      ok(!(await page.locator(".grupo .mini-dica").first().isVisible()), "nothing over the pictures by default");
      await page.locator(".cat").nth(4).focus();
      await page.keyboard.press("Shift+Tab");
      await page.keyboard.press("Shift+Tab");
      await page.keyboard.press("Shift+Tab");
      await page.keyboard.press("Tab");
      await page.keyboard.press("Tab");
      await page.keyboard.press("Tab");
      // From the last card with a tab, Tab goes on to the first tile.
      await page.keyboard.press("Tab");
      const dica = page.locator(".grupo:first-child .foto:first-child .mini-dica");
      await esperar(page, () => document.activeElement.matches(".grupo:first-child .foto:first-child"), null, "the first tile has the focus");
      ok(await dica.isVisible(), "the first tile shows its place");
      ok(limpo(await dica.textContent()).startsWith("C:\\Users\\veluno\\Downloads\\takeout-001.zip › "));
      const [d, f] = [await dica.boundingBox(), await page.locator(".grupo:first-child .mini-foto").first().boundingBox()];
      // The two boxes are laid out apart and may differ in their sub-pixel positions: compared within half a pixel.
      const lados = (r) => [r.x, r.y, r.width, r.height];
      ok(lados(d).every((v, i) => Math.abs(v - lados(f)[i]) < 0.5), `over its own picture, not cut by the row: ${lados(d)} ${lados(f)}`);
      await page.keyboard.press("Tab");
      ok(!(await dica.isVisible()), "gone with the focus");
      ok(await page.locator(".grupo:first-child .foto:nth-child(2) .mini-dica").isVisible());
    },
  },
  // A 1920 x 1080 screen at display scale 2, 1366 x 768 with text at 1.5 and an 800 x 600 screen leave the page these
  // views, down to 640 x 480: every screen of the road reflows into them, in a left-to-right and a right-to-left
  // language and in one with wide characters.
  ...[
    [960, 540],
    [800, 600],
    [640, 480],
  ].map(([largura, altura]) => ({
    nome: `a ${largura} x ${altura} view: no sideways scrolling on any screen, window buttons and main button in view`,
    async rodar({ page, endereco }) {
      await page.setViewportSize({ width: largura, height: altura });
      for (const idioma of ["pt-BR", "ja", "ar"]) {
        await abrir(page, endereco, { idioma });
        const conferir = async (onde) => iguais(await faltasDoRefluxo(page), [], `${idioma}, ${onde}`);
        await conferir("sources, empty");
        await escolherOrigens(page);
        await conferir("sources, listed");
        await clicar(page, ".foot .btn-primary");
        await esperarElemento(page, ".wrap.lendo");
        await page.clock.runFor(1000);
        await conferir("reading");
        await page.clock.runFor(2000);
        await esperarElemento(page, ".cats .cat", 6);
        await esperarElemento(page, ".previa-cat .grupo", 20);
        await conferir("result, groups");
        await clicar(page, ".cat", 4);
        await esperarElemento(page, ".previa-cat .grade .foto");
        await conferir("result, grid");
        await clicar(page, ".foot .btn-primary");
        await esperarElemento(page, ".consent", 2);
        await conferir("organise");
        await clicar(page, ".foot .btn-primary");
        await esperarElemento(page, ".bar");
        await page.clock.runFor(1000);
        await conferir("copying");
        await page.clock.runFor(3000);
        await esperarElemento(page, ".pronto-cab");
        await conferir("done");
      }
      // What the narrow view gives up comes back at 1024 px.
      await page.setViewportSize({ width: 1024, height: 560 });
      igual(await page.evaluate(() => document.querySelector(".rail").offsetWidth), 248);
      ok(await page.locator(".about").isVisible(), "the version in the rail");
      iguais(await faltasDoRefluxo(page), []);
    },
  })),
  // Every stop of the Tab key shows where the focus is, on every screen: the picture of the element and of the ring's
  // room around it changes when the element takes the focus.
  ...[
    [640, 480, "pt-BR"],
    [640, 480, "ja"],
    [800, 600, "ar"],
  ].map(([largura, altura, idioma]) => ({
    nome: `every Tab stop shows its focus (${idioma}, ${largura} x ${altura})`,
    async rodar({ page, endereco }) {
      await page.setViewportSize({ width: largura, height: altura });
      await abrir(page, endereco, { idioma });
      const semFoco = [];
      const percorrer = async (tela) => {
        await page.evaluate(() => document.activeElement?.blur());
        let primeiro = null;
        let fotos = 0;
        for (let k = 0; k < 80; k += 1) {
          await page.keyboard.press("Tab");
          const e = await page.evaluate(() => {
            const a = document.activeElement;
            if (!a || a === document.body) return null;
            a.dataset.parada ??= String(document.querySelectorAll("[data-parada]").length);
            const r = a.getBoundingClientRect();
            return { id: a.dataset.parada, foto: a.matches(".foto"), nome: `${a.tagName} ${a.className} ${a.textContent.slice(0, 30)}`, r: [r.x, r.y, r.right, r.bottom] };
          });
          // Past the page's last stop the browser's own controls take the focus: no stop of the page.
          if (e === null) continue;
          if (e.id === primeiro) break;
          primeiro ??= e.id;
          if (e.foto && (fotos += 1) > 2) continue;
          const x = Math.max(0, e.r[0] - 5);
          const y = Math.max(0, e.r[1] - 5);
          const recorte = { x, y, width: Math.min(largura, e.r[2] + 5) - x, height: Math.min(altura, e.r[3] + 5) - y };
          if (recorte.width < 2 || recorte.height < 2) {
            semFoco.push(`${tela}: ${e.nome} (out of view)`);
            continue;
          }
          const com = await page.screenshot({ clip: recorte, animations: "disabled" });
          await page.evaluate((id) => document.querySelector(`[data-parada="${id}"]`).blur(), e.id);
          const sem = await page.screenshot({ clip: recorte, animations: "disabled" });
          await page.evaluate((id) => document.querySelector(`[data-parada="${id}"]`).focus(), e.id);
          if (com.equals(sem)) semFoco.push(`${tela}: ${e.nome}`);
        }
        ok(primeiro !== null, `${tela}: no stop at all`);
      };
      await percorrer("sources");
      await escolherOrigens(page);
      await percorrer("sources, listed");
      await clicar(page, ".foot .btn-primary");
      await esperarElemento(page, ".wrap.lendo");
      await percorrer("reading");
      await page.clock.runFor(3000);
      await esperarElemento(page, ".cats .cat", 6);
      await percorrer("result");
      await clicar(page, ".foot .btn-primary");
      await esperarElemento(page, ".consent", 2);
      await percorrer("organise");
      await clicar(page, ".foot .btn-primary");
      await esperarElemento(page, ".bar");
      await percorrer("copying");
      await page.clock.runFor(3000);
      await esperarElemento(page, ".pronto-cab");
      await percorrer("done");
      iguais(semFoco, []);
    },
  })),
  {
    nome: "Japanese: the rail's source badge wraps instead of cutting its text",
    async rodar({ page, endereco }) {
      await abrir(page, endereco, { idioma: "ja" });
      await analisarAmostra(page);
      const badge = await page.evaluate(() => {
        const b = document.querySelector(".srcbadge b");
        return { texto: b.textContent, cabe: b.scrollWidth <= b.clientWidth && b.scrollHeight <= b.clientHeight, altura: b.clientHeight };
      });
      igual(limpo(badge.texto), "3 件のフォルダーとファイル");
      ok(badge.cabe && badge.altura > 18, `whole, on two lines: ${JSON.stringify(badge)}`);
      for (const seletor of [".step-t", ".step-s", ".rail-label", ".srcbadge small", ".srcbadge .sb-l"]) {
        const cortados = await page.evaluate(
          (s) => [...document.querySelectorAll(s)].filter((e) => e.scrollWidth > e.clientWidth + 1).map((e) => e.textContent),
          seletor,
        );
        iguais(cortados, [], `${seletor} is not cut`);
      }
    },
  },
  {
    nome: "focus rings in the title bar are drawn inside each control",
    esquema: "dark",
    async rodar({ page, endereco }) {
      await abrir(page, endereco);
      const aneis = [];
      for (let k = 0; k < 5; k += 1) {
        await page.keyboard.press("Tab");
        aneis.push(
          await page.evaluate(() => {
            const e = document.activeElement;
            const alvo = e.tagName === "SELECT" ? e.closest(".tb-lang") : e;
            return [e.closest(".titlebar") !== null, getComputedStyle(alvo).boxShadow];
          }),
        );
      }
      for (const [naBarra, sombra] of aneis) {
        ok(naBarra, "the first stops of Tab are the title bar's");
        ok(/^rgba\(150, 124, 214, 0\.8\) 0px 0px 0px 2px inset$/.test(sombra), sombra);
      }
    },
  },
  {
    nome: "Arabic lays the page out right to left",
    async rodar({ page, endereco }) {
      await abrir(page, endereco, { idioma: "ar" });
      igual(await page.evaluate(() => document.documentElement.lang), "ar");
      igual(await page.evaluate(() => document.documentElement.dir), "rtl");
      const caixa = (s) => page.locator(s).first().boundingBox();
      ok((await caixa(".rail")).x > (await caixa(".stage")).x, "the rail stands at the right");
      ok((await caixa(".winctl")).x < (await caixa(".lockup")).x, "window buttons at the left end");
      const transformacao = (s) => page.evaluate((sel) => getComputedStyle(document.querySelector(sel)).transform, s);
      igual(await transformacao(".foot .btn-primary svg.flip"), "matrix(-1, 0, 0, 1, 0, 0)");
      igual(await transformacao(".foot-note svg"), "none");
      casaEndereco(await page.evaluate(() => getComputedStyle(document.body).fontFamily), /^"IBM Plex Sans Arabic"/);
      // Chromium reports a zero spacing as "normal".
      ok(["0px", "normal"].includes(await page.evaluate(() => getComputedStyle(document.querySelector(".eyebrow")).letterSpacing)));
      igual(await page.evaluate(() => getComputedStyle(document.querySelector(".wordmark")).letterSpacing), "2.3px");
      await analisarAmostra(page);
      igual(await transformacao(".foot .btn-ghost svg"), "matrix(-1, 0, 0, 1, 0, 0)");
      igual(await transformacao(".cat-ic svg"), "none");
      // The kept mark sits at the inline start: the right edge of the picture.
      const foto = await caixa(".grupo .mini-foto");
      const marca = await caixa(".grupo .mini-marca");
      ok(Math.abs(foto.x + foto.width - (marca.x + marca.width) - 6) < 1.5, "mark 6px from the right");
    },
  },
  {
    nome: "keyboard: the result cards with a tab take the focus and open it with Enter and Space",
    async rodar({ page, endereco }) {
      await abrir(page, endereco);
      await analisarAmostra(page);
      const focado = () =>
        page.evaluate(() => [...document.querySelectorAll(".cat")].indexOf(document.activeElement));
      // Tab from the heading: the first card with a tab comes next; the first card has none.
      await page.locator(".wrap.wide .h1").click();
      await page.keyboard.press("Tab");
      igual(await focado(), 1, "the identical-copies card takes the focus");
      await esperar(
        page,
        () => getComputedStyle(document.activeElement).boxShadow.includes("rgba(115, 89, 173, 0.55) 0px 0px 0px 4px"),
        null,
        "the focused card shows the focus halo",
      );
      igual(await page.locator(".cat").nth(1).getAttribute("aria-pressed"), "true");

      await page.keyboard.press("Tab");
      igual(await focado(), 2);
      await page.keyboard.press("Enter");
      await esperarTexto(page, ".previa-cab b", "Parecidas");
      igual(await texto(page, ".cat.foco b"), "Parecidas menores");
      igual(await page.locator(".cat").nth(1).getAttribute("aria-pressed"), "false");
      igual(await page.locator(".cat").nth(2).getAttribute("aria-pressed"), "true");

      // Space opens the tab and does not scroll the page.
      await page.evaluate(() => document.querySelector(".scroll").scrollTo(0, 40));
      const antes = await page.evaluate(() => document.querySelector(".scroll").scrollTop);
      await page.keyboard.press("Tab");
      igual(await focado(), 3);
      await page.keyboard.press(" ");
      await esperarTexto(page, ".previa-cab b", "Datas corrigidas");
      igual(await texto(page, ".cat.foco b"), "Datas corrigidas");
      igual(await page.evaluate(() => document.querySelector(".scroll").scrollTop), antes, "space does not scroll");

      // The last card has no tab: Tab passes it by.
      await page.keyboard.press("Tab");
      igual(await focado(), 4);
      await page.keyboard.press("Tab");
      igual(await focado(), -1, "the albums card is not a stop");
      ok(await page.locator(".cat").nth(0).getAttribute("tabindex") === null, "nor is the first card");
    },
  },
  {
    nome: "Arabic: size lines and paths read in their own order",
    async rodar({ page, endereco }) {
      await abrir(page, endereco, { idioma: "ar" });
      await analisarAmostra(page);
      const linha = ".grupo:first-child .foto:first-child figcaption small:last-child";
      await esperarElemento(page, linha);
      const medidas = limpo(await texto(page, linha)).split(" ").filter((p) => p !== "");
      igual(medidas[0], "4032");
      igual(medidas.length, 6, medidas.join("|"));
      await lidoDaEsquerda(page, linha, medidas);

      await organizarAmostra(page);
      const pasta = await texto(page, ".pathbox");
      const biblioteca = pasta.split("\\").at(-1);
      ok(/[\u0600-\u06ff]/.test(biblioteca), `the library folder is named in Arabic: ${pasta}`);
      await lidoDaEsquerda(page, ".pathbox", ["C:", "Users", "veluno", "Pictures", biblioteca]);
    },
  },
  {
    nome: "a short window brings the copy progress into view",
    async rodar({ page, endereco }) {
      await page.setViewportSize({ width: 1024, height: 560 });
      await abrir(page, endereco);
      await analisarAmostra(page);
      await clicar(page, ".foot .btn-primary");
      await esperarElemento(page, ".consent", 2);
      await clicar(page, ".foot .btn-primary");
      await esperarElemento(page, ".bar");
      ok(await inteiroNaVista(page, ".card.bloco:has(.bar)"), "the progress card is in view");
    },
  },
  {
    nome: "theme: follows the system, toggles, remembers the choice",
    esquema: "dark",
    async rodar({ page, endereco }) {
      await abrir(page, endereco);
      const classe = () => page.evaluate(() => document.documentElement.className);
      igual(await classe(), "dark");
      igual(await page.evaluate(() => localStorage.getItem("tema")), null, "nothing stored until a toggle");
      igual(await page.evaluate(() => getComputedStyle(document.documentElement).colorScheme), "dark");
      await clicar(page, ".tb-btn");
      await esperar(page, () => document.documentElement.className === "light");
      igual(await page.evaluate(() => localStorage.getItem("tema")), "claro");
      igual(await page.evaluate(() => getComputedStyle(document.body).backgroundColor), "rgb(248, 248, 250)");
      await page.reload();
      await esperarElemento(page, ".screen");
      igual(await classe(), "light");
      await clicar(page, ".tb-btn");
      await esperar(page, () => localStorage.getItem("tema") === "escuro");
      igual(await page.evaluate(() => getComputedStyle(document.body).backgroundColor), "rgb(10, 10, 15)");
      // A value the page does not know: follow the system, write nothing.
      await page.evaluate(() => localStorage.setItem("tema", "azul"));
      await page.reload();
      await esperarElemento(page, ".screen");
      igual(await classe(), "dark");
      igual(await page.evaluate(() => localStorage.getItem("tema")), "azul");
    },
  },
  {
    nome: "theme tokens: the root's class chooses the palette, else the system",
    async rodar({ page, endereco }) {
      await abrir(page, endereco);
      const ler = () =>
        page.evaluate(() => {
          const estilo = (s) => getComputedStyle(document.querySelector(s));
          return [
            estilo("body").backgroundColor,
            estilo("html").colorScheme,
            estilo(".foot").borderTopColor,
            estilo(".vazio.card").boxShadow,
          ];
        });
      const CLARO = [
        "rgb(248, 248, 250)",
        "light",
        "rgb(229, 229, 235)",
        "rgba(15, 17, 21, 0.04) 0px 1px 2px 0px, rgba(15, 17, 21, 0.06) 0px 1px 3px 0px",
      ];
      const ESCURO = ["rgb(10, 10, 15)", "dark", "rgb(40, 40, 54)", "rgba(0, 0, 0, 0.4) 0px 1px 2px 0px"];
      for (const [sistema, classe, esperado] of [
        ["light", "", CLARO],
        ["dark", "", ESCURO],
        ["light", "dark", ESCURO],
        ["dark", "light", CLARO],
        ["light", "light", CLARO],
        ["dark", "dark", ESCURO],
      ]) {
        await page.emulateMedia({ colorScheme: sistema });
        await page.evaluate((c) => {
          document.documentElement.className = c;
        }, classe);
        iguais(await ler(), esperado, `system ${sistema}, class "${classe}"`);
      }
    },
  },
  {
    nome: "theme: a stored dark choice wins over a light system",
    esquema: "light",
    async rodar({ page, endereco }) {
      await abrir(page, endereco, { tema: "escuro" });
      igual(await page.evaluate(() => document.documentElement.className), "dark");
      igual(await page.evaluate(() => getComputedStyle(document.documentElement).colorScheme), "dark");
    },
  },
  {
    nome: "start-up language from the browser, not stored; a pick is stored",
    locale: "fr-FR",
    async rodar({ page, endereco }) {
      await abrir(page, endereco);
      igual(await page.evaluate(() => document.documentElement.lang), "fr");
      igual(await page.evaluate(() => localStorage.getItem("idioma")), null);
      igual(await page.locator(".tb-lang select").inputValue(), "fr");
      iguais(
        await page.evaluate(() => [...document.querySelectorAll(".tb-lang option")].map((o) => [o.value, o.lang, o.textContent])),
        [
          ["pt-BR", "pt-BR", "Português (Brasil)"],
          ["pt-PT", "pt-PT", "Português (Portugal)"],
          ["en", "en", "English"],
          ["es", "es", "Español"],
          ["fr", "fr", "Français"],
          ["de", "de", "Deutsch"],
          ["it", "it", "Italiano"],
          ["ja", "ja", "日本語"],
          ["ar", "ar", "العربية"],
        ],
      );
      await page.locator(".tb-lang select").selectOption("de");
      await esperar(page, () => document.documentElement.lang === "de");
      igual(await page.evaluate(() => localStorage.getItem("idioma")), "de");
      await page.locator(".tb-lang select").selectOption("ar");
      await esperar(page, () => document.documentElement.dir === "rtl");
      await page.locator(".tb-lang select").selectOption("pt-BR");
      await esperar(page, () => document.documentElement.dir === "ltr");
      igual(await page.evaluate(() => localStorage.getItem("idioma")), "pt-BR");
      igual(await texto(page, ".h1"), "Onde estão suas fotos?");
    },
  },
  {
    nome: "the language list's popup is the page's own, in the page's theme, by mouse and keyboard",
    esquema: "dark",
    async rodar({ page, endereco }) {
      await abrir(page, endereco);
      const lista = page.locator(".tb-lang-lista");
      await page.locator(".tb-lang select").click();
      ok(await lista.isVisible(), "a press opens the page's list");
      igual(await page.locator(".tb-lang select").getAttribute("aria-expanded"), "true");
      iguais(
        await page.evaluate(() => {
          const c = getComputedStyle(document.querySelector(".tb-lang-lista"));
          return [c.backgroundColor, c.color];
        }),
        ["rgb(19, 19, 27)", "rgb(236, 236, 242)"],
        "dark surface, light text",
      );
      iguais(await textos(page, ".tb-lang-lista li[aria-selected='true']"), ["Português (Brasil)"]);
      await page.locator(".tb-lang-lista li[lang='de']").click();
      await esperar(page, () => document.documentElement.lang === "de");
      ok(!(await lista.isVisible()), "a pick closes it");
      igual(await page.evaluate(() => localStorage.getItem("idioma")), "de");

      // The keyboard: Enter opens, arrows move, Enter picks; Escape closes and changes nothing. Each key waits for
      // what the person would see before it: the list open and holding the focus, the item the arrows reached.
      const ativo = (codigo) =>
        esperar(
          page,
          (c) => document.activeElement?.matches(".tb-lang-lista") && document.querySelector(".tb-lang-lista li.on")?.lang === c,
          codigo,
          `the list open, with the focus, at ${codigo}`,
        );
      await page.locator(".tb-lang select").focus();
      await page.keyboard.press("Enter");
      await ativo("de");
      await page.keyboard.press("ArrowUp");
      await ativo("fr");
      await page.keyboard.press("Enter");
      await esperar(page, () => document.documentElement.lang === "fr");
      igual(await page.evaluate(() => document.activeElement.tagName), "SELECT", "the focus back on the list");
      // The pointer still rests where it picked "de", and the list opens under it: the pointer's arrival over that item
      // does not take the keyboard's place in the list, only a pointer that moves does.
      await page.keyboard.press(" ");
      await ativo("fr");
      await esperarElemento(page, ".tb-lang-lista li[lang='de']:hover");
      await ativo("fr");
      await page.keyboard.press("End");
      await ativo("ar");
      const caixaIt = await page.locator(".tb-lang-lista li[lang='it']").boundingBox();
      await page.mouse.move(caixaIt.x + 20, caixaIt.y + caixaIt.height / 2, { steps: 3 });
      await ativo("it");
      await page.keyboard.press("Escape");
      ok(!(await lista.isVisible()));
      igual(await page.evaluate(() => document.documentElement.lang), "fr");
      // A press elsewhere closes it too.
      await page.locator(".tb-lang select").click();
      await page.locator(".h1").click();
      ok(!(await lista.isVisible()));
    },
  },
  {
    nome: "start-up language from storage wins over the browser's",
    locale: "en-US",
    async rodar({ page, endereco }) {
      await abrir(page, endereco, { idioma: "it" });
      igual(await page.evaluate(() => document.documentElement.lang), "it");
      igual(await page.locator(".tb-lang select").inputValue(), "it");
      // An empty stored value falls back to the browser's language.
      await page.evaluate(() => localStorage.setItem("idioma", ""));
      await page.reload();
      await esperarElemento(page, ".screen");
      igual(await page.evaluate(() => document.documentElement.lang), "en");
    },
  },
  {
    nome: "styles: short and narrow windows, check marks per theme, red close button",
    async rodar({ page, endereco }) {
      await abrir(page, endereco);
      const estilo = (seletor, prop) =>
        page.evaluate(([s, p]) => getComputedStyle(document.querySelector(s))[p], [seletor, prop]);
      igual(await estilo(".h1", "fontSize"), "28px");
      igual(await estilo("body", "fontFeatureSettings"), '"cv11", "ss01"');
      igual(await estilo(".foot", "height"), "72px");
      await page.setViewportSize({ width: 1280, height: 700 });
      igual(await estilo(".h1", "fontSize"), "24px");
      igual(await estilo(".h1", "lineHeight"), "31px");
      igual(await estilo(".foot", "height"), "64px");
      igual(await estilo(".wrap", "paddingTop"), "24px");
      await page.setViewportSize({ width: 1280, height: 640 });
      igual(await estilo(".h1", "fontSize"), "22px");
      igual(await estilo(".lead", "display"), "none");
      await page.setViewportSize({ width: 740, height: 800 });
      const discos = await page.locator(".disk").evaluateAll((d) => d.map((e) => e.getBoundingClientRect().x));
      igual(discos[0], discos[1], "the source buttons stack in one column");
      igual(await estilo(".rail", "width"), "57px", "the rail keeps its numbers");
      await page.setViewportSize({ width: 1280, height: 800 });

      await analisarAmostra(page);
      igual(await estilo(".step.done .dot", "color"), "rgb(255, 255, 255)");
      await clicar(page, ".tb-btn");
      await esperar(page, () => document.documentElement.classList.contains("dark"));
      igual(await estilo(".step.done .dot", "color"), "rgb(10, 10, 15)");
      await page.hover(".winctl .close");
      await esperar(page, () => getComputedStyle(document.querySelector(".winctl .close")).backgroundColor === "rgb(196, 43, 28)");
      igual(await estilo(".winctl .close", "color"), "rgb(255, 255, 255)");
      igual(await estilo(".wrap.wide", "paddingTop"), "28px");
    },
  },
];

function casaEndereco(valor, padrao) {
  ok(padrao.test(valor), `${valor} não casa com ${padrao}`);
}
