// The page as it runs inside the program, with a stand-in for the internals object: the replies,
// rejections and events are scripted here, and every command the page sends is checked.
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
  numero,
  ok,
  passoAtual,
  texto,
  textos,
} from "./apoio.mjs";

const RESUMO = {
  arquivos: 1234,
  fotos: 1200,
  videos: 34,
  bytes: 5000000,
  copias_iguais: 10,
  bytes_iguais: 6000000,
  parecidas: 1,
  grupos_parecidas: 1,
  por_fonte: { exif: 1000, nenhuma: 3 },
  datas_corrigidas: 0,
  albuns: 5,
  zips: 1,
  com_problema: 1,
};
const RESULTADO = {
  resumo: RESUMO,
  unicas: 1224,
  sem_data: 3,
  albuns: ["A", "B", "C", "D", "E"],
};

const item = (indice, trocas = {}) => ({
  indice,
  nome: `IMG_${indice}.jpeg`,
  onde: `C:\\Fotos\\IMG_${indice}.jpeg`,
  tamanho: 1024 * (indice + 1),
  largura: 4000,
  altura: 3000,
  data: "2020-02-29T23:05:00",
  fonte_data: "exif",
  albuns: [],
  ...trocas,
});

// 24 groups of two, indices 2k (kept) and 2k + 1 (copy), in a tab of 30.
const PAGINA = {
  total: 30,
  grupos: Array.from({ length: 24 }, (_, k) => ({ fica: item(2 * k), outras: [item(2 * k + 1)] })),
};

const ORGANIZADO = {
  pasta: "D:\\Biblioteca\\Fotos organizadas",
  relatorio: "D:\\Biblioteca\\Fotos organizadas\\Relatório.html",
  copiadas: 1,
  bytes: 0,
  datas_gravadas: 0,
  datas_ajustadas: 1,
  sem_data: 1234,
  para_revisar: 0,
  albuns: 0,
  iguais_deixadas: 0,
  bytes_economizados: 0,
  problemas: [],
};

const SOBRE = { ok: { versao: "0.1.1", pasta_sugerida: "C:\\Users\\ana\\Pictures" } };

const chamadas = (page, comando) =>
  page.evaluate((c) => window.__STUB_INTERNO__.chamadas.filter((x) => x.comando === c), comando);

const liberar = (page, comando, envelope) =>
  page.evaluate(([c, e]) => window.__STUB_INTERNO__.liberar(c, e), [comando, envelope]);

const emitir = (page, evento, payload) =>
  page.evaluate(([e, p]) => window.__STUB_INTERNO__.emitir(e, p), [evento, payload]);

const responder = (page, comando, envelope) =>
  page.evaluate(([c, e]) => window.__STUB_INTERNO__.definirResposta(c, e), [comando, envelope]);

async function abrir(page, endereco) {
  await page.goto(endereco);
  await esperarElemento(page, ".screen");
}

// Picks the folders through the stand-in's dialog and starts the analysis.
async function comecar(page, origens = ["C:\\Fotos"]) {
  await responder(page, "dialogo|abrir", { ok: origens });
  await clicar(page, ".disk", 0);
  await esperarElemento(page, ".lista .linha", origens.length);
  await clicar(page, ".foot .btn-primary");
}

// From the reading's result on to the organise screen (the result's cards shown first).
async function irAoOrganizar(page) {
  await esperarElemento(page, ".cats");
  await clicar(page, ".foot .btn-primary");
  await esperarElemento(page, ".consent", 2);
}

export const testes = [
  {
    nome: "start-up commands, language changes and window buttons",
    interno: { respostas: { sobre: SOBRE } },
    async rodar({ page, endereco }) {
      await abrir(page, endereco);
      await esperarTexto(page, ".about b", "Versão 0.1.1");
      const ordem = await page.evaluate(() => window.__STUB_INTERNO__.chamadas.map((c) => c.comando));
      iguais(ordem.slice(0, 2), ["definir_idioma", "sobre"]);
      iguais((await chamadas(page, "definir_idioma"))[0].argumentos, { codigo: "pt-BR" });
      iguais((await chamadas(page, "sobre"))[0].argumentos, {});
      iguais(
        (await page.evaluate(() => window.__STUB_INTERNO__.inscricoes().map((i) => i.evento))).sort(),
        ["janela", "lendo", "organizando"],
      );
      await page.locator(".tb-lang select").selectOption("es");
      await esperar(page, () => window.__STUB_INTERNO__.chamadas.filter((c) => c.comando === "definir_idioma").length === 2);
      iguais((await chamadas(page, "definir_idioma"))[1].argumentos, { codigo: "es" });

      await clicar(page, ".winctl button", 0);
      await clicar(page, ".winctl button", 1);
      await clicar(page, ".winctl button.close");
      await esperar(page, () => window.__STUB_INTERNO__.chamadas.some((c) => c.comando === "janela|fechar"));
      const janela = await page.evaluate(() =>
        window.__STUB_INTERNO__.chamadas.map((c) => c.comando).filter((c) => c.startsWith("janela|")),
      );
      iguais(janela, ["janela|estado", "janela|minimizar", "janela|alternar_maximizar", "janela|fechar"]);
      igual((await chamadas(page, "fechar")).length, 0, "the window's close is not the command fechar");

      // A press on the empty title bar moves the window; a press on the chip does not.
      const barra = await page.locator(".titlebar").boundingBox();
      const chip = await page.locator(".src-chip").boundingBox();
      await page.mouse.click(chip.x + chip.width + 60, barra.y + barra.height / 2);
      await page.mouse.click(chip.x + 10, chip.y + 10);
      await esperar(page, () => window.__STUB_INTERNO__.chamadas.some((c) => c.comando === "janela|arrastar"));
      igual((await chamadas(page, "janela|arrastar")).length, 1);
    },
  },
  {
    nome: "reading progress from events, then the error views",
    interno: { respostas: { sobre: SOBRE }, segurar: ["analisar"] },
    async rodar({ page, endereco }) {
      await abrir(page, endereco);
      await comecar(page, ["C:\\Fotos", "E:\\takeout.ZIP"]);
      await esperarElemento(page, ".wrap.lendo");
      iguais((await chamadas(page, "analisar"))[0].argumentos, { origens: ["C:\\Fotos", "E:\\takeout.ZIP"] });
      igual(await texto(page, ".wrap.lendo .h2"), "Começando");
      ok(!(await existe(page, ".wrap.lendo .bar")), "no bar before the first report");
      igual(await texto(page, ".wrap.lendo .mono"), "");

      await emitir(page, "lendo", { etapa: "listando", feitos: 500, total: 0, atual: "C:\\Fotos\\x.jpg" });
      await esperarTexto(page, ".wrap.lendo .h2", "Procurando fotos e vídeos");
      ok(!(await existe(page, ".wrap.lendo .bar")), "no bar while the total is unknown");
      igual(await texto(page, ".wrap.lendo .mono"), "C:\\Fotos\\x.jpg");

      await emitir(page, "lendo", { etapa: "lendo", feitos: 7, total: 40, atual: "y.jpg" });
      await esperar(page, () => document.querySelector(".wrap.lendo .bar i")?.style.width === "18%", null, "7 of 40 is 18%");
      igual(await texto(page, ".wrap.lendo .num"), "7 de 40");
      await emitir(page, "lendo", { etapa: "comparando", feitos: 0, total: 40, atual: "" });
      await esperarTexto(page, ".wrap.lendo .h2", "Juntando as repetidas");
      igual(await page.locator(".wrap.lendo .bar i").getAttribute("style"), "width: 0%;");

      await liberar(page, "analisar", { erro: { codigo: "vazio", mensagem: "Nenhuma foto ou vídeo nas origens." } });
      await esperarTexto(page, ".h1", "Nenhuma foto encontrada");
      igual(await texto(page, ".erro-box span"), "Nenhuma foto ou vídeo nas origens.");
      ok(await existe(page, ".wrap .lead"), "the hint for nothing found");
      igual(await texto(page, ".eyebrow"), "Passo 2 de 4");
      // A report that arrives after its run changes nothing.
      await emitir(page, "lendo", { etapa: "lendo", feitos: 1, total: 2, atual: "tarde.jpg" });
      await page.waitForTimeout(50);
      ok(await existe(page, ".erro-box"));

      await clicar(page, ".foot .end .btn-primary");
      await esperarElemento(page, ".wrap.lendo");
      await liberar(page, "analisar", { erro: { codigo: "outro", mensagem: "não foi possível ler E:\\takeout.ZIP" } });
      await esperarTexto(page, ".h1", "Não deu para ler");
      ok(!(await existe(page, ".wrap .lead")), "no hint for other failures");
      igual((await chamadas(page, "analisar")).length, 2);

      // Back: start over, the sources kept, the analysis closed on the native side.
      await clicar(page, ".foot .btn-ghost");
      await esperarElemento(page, ".disks");
      igual(await passoAtual(page), 0);
      igual((await chamadas(page, "fechar")).length, 1);
      igual(await conta(page, ".lista .linha"), 2);
    },
  },
  {
    nome: "thumbnails: asked once when visible, shown only as JPEG data",
    interno: { respostas: { sobre: SOBRE, analisar: { ok: RESULTADO }, previa: { ok: PAGINA } } },
    async rodar({ page, endereco }) {
      await abrir(page, endereco);
      const jpeg = await page.evaluate(() => {
        const tela = document.createElement("canvas");
        tela.width = 4;
        tela.height = 4;
        tela.getContext("2d").fillRect(0, 0, 4, 4);
        return tela.toDataURL("image/jpeg");
      });
      ok(jpeg.startsWith("data:image/jpeg;base64,"));
      await responder(page, "miniatura", { ok: jpeg });
      await comecar(page);
      await esperarElemento(page, ".grupo", 24);
      iguais((await chamadas(page, "previa"))[0].argumentos, { aba: "iguais", inicio: 0, quantos: 24 });
      igual(await texto(page, ".previa-cab .muted"), "24 de 30 grupos");

      await esperarElemento(page, ".mini-foto img");
      const pedidos = async () => (await chamadas(page, "miniatura")).map((c) => c.argumentos.indice);
      const primeiros = await pedidos();
      ok(primeiros.length > 0 && primeiros.length < 48, `only the visible tiles ask: ${primeiros.length}`);
      ok(primeiros.includes(0) && !primeiros.includes(47), "the last row is out of view");
      igual(await page.locator(".grupo:first-child img").first().getAttribute("alt"), "IMG_0.jpeg");
      igual(await page.locator(".grupo:first-child img").first().getAttribute("src"), jpeg);

      // Scroll down and back: the new tiles ask once, the old ones never again.
      await page.evaluate(() => document.querySelector(".scroll").scrollTo(0, 1e6));
      await esperar(page, () => window.__STUB_INTERNO__.chamadas.some((c) => c.comando === "miniatura" && c.argumentos.indice === 47));
      await page.evaluate(() => document.querySelector(".scroll").scrollTo(0, 0));
      await page.evaluate(() => document.querySelector(".scroll").scrollTo(0, 1e6));
      await page.waitForTimeout(100);
      const todos = await pedidos();
      igual(new Set(todos).size, todos.length, "no tile asks twice");

      // The next page keeps the tiles and their pictures; only new tiles ask.
      const fotosAntes = await conta(page, ".mini-foto img");
      await clicar(page, ".previa-cat .btn-outline");
      await esperarElemento(page, ".grupo", 48);
      ok((await conta(page, ".mini-foto img")) >= fotosAntes, "the shown pictures stay");
      iguais((await chamadas(page, "previa"))[1].argumentos, { aba: "iguais", inicio: 24, quantos: 24 });

      // Any other reply keeps the extension: another image type, a script address, a non-text.
      for (const resposta of ["data:image/png;base64,iVBORw0KGgo=", "javascript:alert(1)", 42]) {
        await responder(page, "miniatura", { ok: resposta });
        await clicar(page, ".cat", 2); // another tab: new tiles ask again
        await esperarElemento(page, ".grupo", 24);
        await page.waitForTimeout(80);
        igual(await conta(page, ".mini-foto img"), 0, `no picture for ${resposta}`);
        igual(await texto(page, ".grupo:first-child .mini-ext"), "JPEG");
        await clicar(page, ".cat", 1);
        await esperarElemento(page, ".grupo", 24);
      }
      // A failed call keeps the extension as well.
      await responder(page, "miniatura", { erro: "poisoned lock: another task failed inside" });
      await clicar(page, ".cat", 2);
      await page.waitForTimeout(80);
      igual(await conta(page, ".mini-foto img"), 0);
    },
  },
  {
    nome: "native texts are shown as text, never as markup",
    interno: { respostas: { sobre: SOBRE, analisar: { ok: RESULTADO } } },
    async rodar({ page, endereco }) {
      await abrir(page, endereco);
      const marcacao = '<img src=x onerror="window.__invadiu=1">';
      await responder(page, "previa", {
        ok: { total: 1, grupos: [{ fica: item(0, { nome: marcacao, onde: marcacao, data: null, fonte_data: "nenhuma", largura: 4000, altura: null }), outras: [] }] },
      });
      await comecar(page);
      await esperarElemento(page, ".grupo", 1);
      igual(await texto(page, ".grupo figcaption b"), marcacao);
      igual(await conta(page, ".previa-cat img"), 0);
      const dica = await page.locator(".grupo .foto").getAttribute("title");
      ok(dica.startsWith(`${marcacao}\n`), dica);
      // Width without height: no dimensions, only the size.
      igual(dica.split("\n")[1], "1,0 KB");
      igual(await texto(page, ".grupo figcaption small:last-child"), "1,0 KB");

      await responder(page, "organizar", {
        ok: { ...ORGANIZADO, pasta: marcacao, problemas: [{ item: marcacao, motivo: "<b>negrito</b>" }] },
      });
      await clicar(page, ".foot .btn-primary");
      await esperarElemento(page, ".consent");
      await clicar(page, ".foot .btn-primary");
      await esperarElemento(page, ".pronto-cab");
      igual(await texto(page, ".pathbox"), marcacao);
      igual(await texto(page, ".card.bloco:has(.h3) .item-t small"), "<b>negrito</b>");
      igual(await page.evaluate(() => window.__invadiu), undefined);
    },
  },
  {
    nome: "organise sends the options as set; a long problem list shows the first 50",
    interno: { respostas: { sobre: SOBRE, analisar: { ok: RESULTADO } }, segurar: ["organizar"] },
    async rodar({ page, endereco }) {
      await abrir(page, endereco);
      await comecar(page);
      await irAoOrganizar(page);
      // 6 MB of copies out of 5 MB found: never below zero.
      ok((await texto(page, ".bloco .muted.small")).includes("0 B"));
      ok((await texto(page, ".consent p")).includes("(1 foto)"), "singular for one similar photo");
      await clicar(page, ".foot .btn-primary");
      await esperar(page, () => window.__STUB_INTERNO__.pendentes("organizar") === 1);
      iguais((await chamadas(page, "organizar"))[0].argumentos, {
        destino: "C:\\Users\\ana\\Pictures",
        separarParecidas: true,
        usarDataDoArquivo: false,
      });
      await emitir(page, "organizando", { etapa: "copiando", feitos: 0, total: 0, atual: "" });
      await esperarTexto(page, ".bloco p .num", "0 de 0");
      igual(await texto(page, ".bloco p .mono"), "Começando…");
      await emitir(page, "organizando", { etapa: "copiando", feitos: 1, total: 8, atual: "a".repeat(400) + ".jpg" });
      await esperar(page, () => document.querySelector(".bar i").style.width === "13%");
      const corte = await page.evaluate(() => {
        const e = document.querySelector(".bloco p .mono");
        return [e.scrollWidth, e.clientWidth, e.getBoundingClientRect().height, e.parentElement.getBoundingClientRect().width];
      });
      ok(corte[0] > corte[1] && corte[2] < 30, `a long name stays on one line, cut: ${corte}`);
      ok(await page.locator(".bloco p .num").isVisible(), "the counts stay beside it");
      await clicar(page, ".foot .end .btn-outline");
      await esperar(page, () => window.__STUB_INTERNO__.chamadas.some((c) => c.comando === "cancelar"));

      const problemas = Array.from({ length: 120 }, (_, i) => ({ item: `C:\\Fotos\\p${i}.jpg`, motivo: `motivo ${i}` }));
      await liberar(page, "organizar", { ok: { ...ORGANIZADO, problemas } });
      await esperarElemento(page, ".pronto-cab");
      igual(await texto(page, ".h1"), "Biblioteca pronta, com alguns avisos");
      ok(await existe(page, ".pronto-ic.aviso"));
      igual(await texto(page, ".h3"), "O que precisa de atenção");
      const itens = await textos(page, ".card.bloco:has(.h3) .item-t b");
      igual(itens.length, 50);
      igual(itens[0], "C:\\Fotos\\p0.jpg");
      igual(itens[49], "C:\\Fotos\\p49.jpg");
      // Lines about nothing are left out: no copy left out, no similar photo, no album, no date written inside.
      iguais(await textos(page, ".card.bloco:not(:has(.h3)) > .itens .item-t b"), [
        "1 foto ou vídeo na biblioteca",
        "1 cópia com a data do arquivo certa",
        `${await numero(page, 1234)} sem data`,
      ]);

      await clicar(page, ".acoes .btn-primary");
      await clicar(page, ".acoes .btn-outline");
      await esperar(page, () => window.__STUB_INTERNO__.chamadas.filter((c) => c.comando === "abrir").length === 2);
      iguais((await chamadas(page, "abrir")).map((c) => c.argumentos.caminho), [ORGANIZADO.pasta, ORGANIZADO.relatorio]);

      // Start over, then a second run with both options turned.
      await clicar(page, ".foot .btn-outline");
      await esperarElemento(page, ".disks");
      await clicar(page, ".foot .btn-primary");
      await esperarElemento(page, ".cats");
      await clicar(page, ".foot .btn-primary");
      await clicar(page, ".consent", 0);
      await clicar(page, ".consent", 1);
      await clicar(page, ".foot .btn-primary");
      await esperar(page, () => window.__STUB_INTERNO__.pendentes("organizar") === 1);
      iguais((await chamadas(page, "organizar"))[1].argumentos, {
        destino: "C:\\Users\\ana\\Pictures",
        separarParecidas: false,
        usarDataDoArquivo: true,
      });
      await liberar(page, "organizar", { erro: "não foi possível criar a pasta D:\\x: acesso negado" });
      await esperarTexto(page, ".erro-box span", "não foi possível criar a pasta D:\\x: acesso negado");
      igual(await passoAtual(page), 2);
    },
  },
  {
    nome: "a short window brings the organise error into view",
    interno: { respostas: { sobre: SOBRE, analisar: { ok: RESULTADO } }, segurar: ["organizar"] },
    async rodar({ page, endereco }) {
      await page.setViewportSize({ width: 1024, height: 560 });
      await abrir(page, endereco);
      await comecar(page);
      await irAoOrganizar(page);
      await clicar(page, ".foot .btn-primary");
      await esperar(page, () => window.__STUB_INTERNO__.pendentes("organizar") === 1);
      await liberar(page, "organizar", { erro: "não foi possível criar a pasta D:\\x: acesso negado" });
      await esperarElemento(page, ".erro-box");
      ok(await inteiroNaVista(page, ".erro-box"), "the error box is in view");
    },
  },
  {
    nome: "Arabic: paths that mix scripts read from the drive to the file",
    locale: "ar",
    interno: { respostas: { sobre: SOBRE }, segurar: ["analisar"] },
    async rodar({ page, endereco }) {
      await abrir(page, endereco);
      igual(await page.evaluate(() => document.documentElement.dir), "rtl");
      const familia = "صور العائلة";
      const origem = `C:\\Users\\ana\\${familia}\\viagem`;
      await comecar(page, [origem]);
      await esperarElemento(page, ".wrap.lendo");
      await emitir(page, "lendo", { etapa: "listando", feitos: 500, total: 0, atual: `${origem}\\IMG_1.jpg` });
      await esperarTexto(page, ".wrap.lendo .mono", `${origem}\\IMG_1.jpg`);
      await lidoDaEsquerda(page, ".wrap.lendo .mono", ["C:", "Users", "ana", familia, "viagem", "IMG_1.jpg"]);

      await liberar(page, "analisar", { ok: RESULTADO });
      await esperarElemento(page, ".cats");
      await clicar(page, ".foot .btn-ghost");
      await esperarElemento(page, ".lista .linha");
      await lidoDaEsquerda(page, ".linha-t small", ["C:", "Users", "ana", familia, "viagem"]);

      await clicar(page, ".foot .btn-primary");
      await liberar(page, "analisar", { ok: RESULTADO });
      await esperarElemento(page, ".cats");
      const biblioteca = "الصور المنظمة";
      await responder(page, "organizar", {
        ok: {
          ...ORGANIZADO,
          pasta: `D:\\Biblioteca\\${biblioteca}`,
          problemas: [{ item: `${origem}\\IMG_2.jpg`, motivo: "تعذرت القراءة" }],
        },
      });
      await responder(page, "dialogo|abrir", { ok: `D:\\${familia}\\novas` });
      await clicar(page, ".foot .btn-primary");
      await esperarElemento(page, ".consent", 2);
      await clicar(page, ".acoes .btn-outline");
      await esperarTexto(page, ".pathbox", `D:\\${familia}\\novas`);
      await lidoDaEsquerda(page, ".pathbox", ["D:", familia, "novas"]);
      await clicar(page, ".foot .btn-primary");
      await esperarElemento(page, ".pronto-cab");
      await lidoDaEsquerda(page, ".pathbox", ["D:", "Biblioteca", biblioteca]);
      await lidoDaEsquerda(page, ".card.bloco:has(.h3) .item-t b", ["C:", "Users", "ana", familia, "viagem", "IMG_2.jpg"]);
    },
  },
  {
    nome: "the run of a page that was lost: a stopped organisation comes back as its done screen, once it has ended",
    interno: {
      respostas: { sobre: { ok: { ...SOBRE.ok, execucao_anterior: { comando: "organizar", terminada: false } } } },
    },
    async rodar({ page, endereco }) {
      await abrir(page, endereco);
      // Still stopping: the page asks again until it has ended.
      await page.clock.runFor(400);
      await esperar(page, () => window.__STUB_INTERNO__.chamadas.filter((c) => c.comando === "sobre").length >= 2);
      igual(await passoAtual(page), 0);
      const r = { ...ORGANIZADO, copiadas: 2055, interrompida: true, nao_copiadas: 950 };
      await responder(page, "sobre", {
        ok: { ...SOBRE.ok, execucao_anterior: { comando: "organizar", terminada: true, ok: true, resposta: r } },
      });
      await page.clock.runFor(400);
      await esperarElemento(page, ".pronto-ic.parada");
      igual(await texto(page, ".pathbox"), ORGANIZADO.pasta);
      ok((await texto(page, ".freeopt.parada")).includes(await numero(page, 950)));
      ok((await texto(page, ".itens")).includes(await numero(page, 2055)));
      const vezes = (await chamadas(page, "sobre")).length;
      await page.clock.runFor(1000);
      igual((await chamadas(page, "sobre")).length, vezes, "no more questions once it has ended");
      // Starting over closes it on the native side, which then forgets it.
      await clicar(page, ".foot .btn-outline");
      await esperarElemento(page, ".disks");
      igual((await chamadas(page, "fechar")).length, 1);
    },
  },
  {
    nome: "the run of a page that was lost: a stopped reading comes back as its sources, with a notice",
    interno: {
      respostas: {
        sobre: {
          ok: {
            ...SOBRE.ok,
            execucao_anterior: {
              comando: "analisar",
              terminada: true,
              origens: ["C:\\Fotos", "D:\\takeout-001.zip"],
              ok: false,
              resposta: { codigo: "cancelado", mensagem: "Cancelado." },
            },
          },
        },
        analisar: { ok: RESULTADO },
      },
    },
    async rodar({ page, endereco }) {
      await abrir(page, endereco);
      await esperarElemento(page, ".lista .linha", 2);
      igual(await passoAtual(page), 0);
      igual(await texto(page, ".freeopt.parada"), "A leitura anterior foi interrompida antes do fim. As pastas e os arquivos continuam na lista: é só procurar de novo.");
      await clicar(page, ".foot .btn-primary");
      await esperarElemento(page, ".cats");
      iguais((await chamadas(page, "analisar"))[0].argumentos, { origens: ["C:\\Fotos", "D:\\takeout-001.zip"] });
      await clicar(page, ".foot .btn-ghost");
      await esperarElemento(page, ".disks");
      igual(await existe(page, ".freeopt.parada"), false);
    },
  },
  {
    nome: "stopping the organisation says so until the reply, and the name of the last file stays",
    interno: { respostas: { sobre: SOBRE, analisar: { ok: RESULTADO } }, segurar: ["organizar"] },
    async rodar({ page, endereco }) {
      await abrir(page, endereco);
      await comecar(page);
      await irAoOrganizar(page);
      await clicar(page, ".foot .btn-primary");
      await esperarTexto(page, "p.muted.small > .mono", "Começando…");
      await emitir(page, "organizando", { etapa: "copiando", feitos: 3, total: 9, atual: "IMG_4.jpg" });
      await esperarTexto(page, "p.muted.small > .mono", "IMG_4.jpg");
      // Copies ending while the run waits name no file: the last name stays.
      await emitir(page, "organizando", { etapa: "copiando", feitos: 7, total: 9, atual: "" });
      await esperarTexto(page, "p.muted.small > .num", `7 de 9`);
      igual(await texto(page, "p.muted.small > .mono"), "IMG_4.jpg");
      await clicar(page, ".foot .btn-outline");
      await esperarTexto(page, "p.muted.small > .mono", "Parando…");
      ok(await page.locator(".foot .btn-outline").isDisabled());
      await emitir(page, "organizando", { etapa: "copiando", feitos: 7, total: 9, atual: "" });
      igual(await texto(page, "p.muted.small > .mono"), "Parando…");
      igual((await chamadas(page, "cancelar")).length, 1);
      await liberar(page, "organizar", { ok: { ...ORGANIZADO, copiadas: 7, interrompida: true, nao_copiadas: 2 } });
      await esperarElemento(page, ".pronto-ic.parada");
    },
  },
  {
    nome: "a lost page's failed organisation comes back as its sources with the failure and its reason, at the narrow size in pt-BR, ja and ar",
    interno: {
      respostas: {
        sobre: {
          ok: {
            ...SOBRE.ok,
            execucao_anterior: {
              comando: "organizar",
              terminada: true,
              origens: ["C:\\Fotos", "D:\\takeout-001.zip"],
              ok: false,
              resposta: "Não foi possível gravar na pasta de destino E:\\Biblioteca: o disco está cheio.",
            },
          },
        },
        analisar: { ok: RESULTADO },
      },
    },
    async rodar({ page, endereco }) {
      await page.setViewportSize({ width: 1024, height: 560 });
      await abrir(page, endereco);
      await esperarElemento(page, ".organizacao-falhou");
      for (const idioma of ["pt-BR", "ja", "ar"]) {
        await page.locator(".tb-lang select").selectOption(idioma);
        await esperar(page, (i) => document.documentElement.lang === i, idioma);
        igual(await passoAtual(page), 0);
        await esperarElemento(page, ".lista .linha", 2);
        igual(await texto(page, ".organizacao-falhou .motivo"), "Não foi possível gravar na pasta de destino E:\\Biblioteca: o disco está cheio.");
        ok((await texto(page, ".organizacao-falhou > div > span")).length > 20, "the notice's own text");
        ok(await inteiroNaVista(page, ".organizacao-falhou"), "the notice in view");
        iguais(await faltasDoRefluxo(page), [], `reflow in ${idioma}`);
      }
      await clicar(page, ".foot .btn-primary");
      iguais((await chamadas(page, "analisar"))[0].argumentos, { origens: ["C:\\Fotos", "D:\\takeout-001.zip"] });
    },
  },
  {
    nome: "a guide no program opens and a pick with paths gone are named whole, at the narrow size in pt-BR, ja and ar",
    interno: { respostas: { sobre: SOBRE, abrir: { erro: "No application is registered as handling this file" } } },
    async rodar({ page, endereco }) {
      await page.setViewportSize({ width: 1024, height: 560 });
      await abrir(page, endereco);
      for (const idioma of ["pt-BR", "ja", "ar"]) {
        await page.locator(".tb-lang select").selectOption(idioma);
        await esperar(page, (i) => document.documentElement.lang === i, idioma);
        await clicar(page, ".vazio .link");
        await esperarElemento(page, ".vazio .aviso-caminhos .caminho-livre");
        const endereco = (await chamadas(page, "abrir")).at(-1).argumentos.caminho;
        igual(await texto(page, ".aviso-caminhos .caminho-livre"), endereco);
        await lidoDaEsquerda(page, ".aviso-caminhos .caminho-livre", ["https:", "guias"]);
        ok(await inteiroNaVista(page, ".vazio .aviso-caminhos"), "the notice brought into view");
        iguais(await faltasDoRefluxo(page), [], `reflow in ${idioma}`);
        // A link that opens clears it; the next language starts from there.
        await responder(page, "abrir", { ok: null });
        await clicar(page, ".vazio .link");
        await esperar(page, () => document.querySelector(".aviso-caminhos") === null);
        await responder(page, "abrir", { erro: "No application is registered as handling this file" });
      }
      const resposta = { encontrados: ["C:\\Fotos"], nao_encontrados: ["C:\\Fotos apagadas", "E:\\Celular"] };
      await responder(page, "dialogo|abrir", { ok: resposta });
      await clicar(page, ".disk", 0);
      await esperarElemento(page, ".lista .linha", 1);
      iguais(await textos(page, ".aviso-caminhos .caminho-livre"), resposta.nao_encontrados);
      iguais(await faltasDoRefluxo(page), [], "reflow with the notice and the list");
    },
  },
  {
    nome: "paths not found and folders no program opens are shown whole, one click selects them, also in Arabic",
    interno: {
      respostas: {
        sobre: SOBRE,
        analisar: { ok: RESULTADO },
        organizar: { ok: ORGANIZADO },
        abrir: { erro: "No application is registered as handling this file" },
      },
    },
    locale: "ar",
    async rodar({ page, endereco }) {
      await abrir(page, endereco);
      await page.locator(".tb-lang select").selectOption("ar");
      await esperar(page, () => document.documentElement.dir === "rtl");
      // A path longer than the card: it wraps inside it, never cut or pushed out.
      const longo = `C:\\Users\\ana\\${"Fotos antigas do casamento ".repeat(6)}\\álbum que não existe`;
      await responder(page, "dialogo|abrir", { ok: { nao_encontrados: [longo] } });
      await clicar(page, ".disk", 0);
      await esperarElemento(page, ".aviso-caminhos .caminho-livre");
      igual(await texto(page, ".aviso-caminhos .caminho-livre"), longo);
      await lidoDaEsquerda(page, ".aviso-caminhos .caminho-livre", ["C:", "Users", "ana", "Fotos antigas"]);
      const dentro = await page.evaluate(() => {
        const c = document.querySelector(".caminho-livre").getBoundingClientRect();
        const a = document.querySelector(".aviso-caminhos").getBoundingClientRect();
        return c.left >= a.left && c.right <= a.right && c.height > 30;
      });
      ok(dentro, "the long path wraps inside its notice");
      const selecionado = async (indice = 0) => {
        await page.locator(".caminho-livre").nth(indice).click();
        return page.evaluate(() => window.getSelection().toString());
      };
      igual(await selecionado(), longo, "one click selects the whole path");

      await comecar(page);
      await irAoOrganizar(page);
      await clicar(page, ".foot .btn-primary");
      await esperarElemento(page, ".pronto-cab");
      await clicar(page, ".acoes .btn-outline");
      await esperarElemento(page, ".aviso-caminhos .caminho-livre");
      igual(await texto(page, ".aviso-caminhos .caminho-livre"), ORGANIZADO.relatorio);
      igual(await selecionado(), ORGANIZADO.relatorio, "one click selects the report's path");
      await clicar(page, ".acoes .btn-primary");
      await esperarTexto(page, ".aviso-caminhos .caminho-livre", ORGANIZADO.pasta);
      await lidoDaEsquerda(page, ".aviso-caminhos .caminho-livre", ["D:", "Biblioteca", "Fotos organizadas"]);
      iguais((await chamadas(page, "abrir")).map((c) => c.argumentos.caminho), [ORGANIZADO.relatorio, ORGANIZADO.pasta]);
    },
  },
  // The narrow and scaled views, in a left-to-right language, one with wide characters and a right-to-left one.
  ...[
    [640, 480],
    [800, 600],
  ].flatMap(([largura, altura]) =>
    [
      ["pt-BR", "Maximizar", "Restaurar"],
      ["ja", "最大化", "元に戻す"],
      ["ar", "تكبير", "استعادة"],
    ].map(([idioma, maximizar, restaurar]) => ({
      nome: `the maximise button follows the window's state, and controls that cannot act look so (${idioma}, ${largura} x ${altura})`,
      // A window found maximised when the page starts (a page that comes back after its process died).
      interno: {
        respostas: { sobre: SOBRE, analisar: { ok: RESULTADO }, "janela|estado": { ok: { maximizada: true } } },
        segurar: ["organizar"],
      },
      async rodar({ page, endereco }) {
        await page.setViewportSize({ width: largura, height: altura });
        await abrir(page, endereco);
        await page.locator(".tb-lang select").selectOption(idioma);
        const botao = page.locator(".winctl button").nth(1);
        const desenho = () => botao.evaluate((b) => [...b.querySelectorAll("svg > *")].map((e) => e.tagName).join(","));
        await esperar(page, (r) => document.querySelectorAll(".winctl button")[1].getAttribute("aria-label") === r, restaurar);
        igual(await desenho(), "rect,path", "two squares: restore");
        // Whoever restores or maximises the window (the window manager, a double press on the title bar), the button follows.
        for (const [maximizada, nome, figura] of [
          [false, maximizar, "rect"],
          [true, restaurar, "rect,path"],
          [false, maximizar, "rect"],
        ]) {
          await emitir(page, "janela", { maximizada });
          await esperar(page, (r) => document.querySelectorAll(".winctl button")[1].getAttribute("aria-label") === r, nome);
          igual(await desenho(), figura, `${nome}: its drawing`);
        }
        await clicar(page, ".winctl button", 1);
        await esperar(page, () => window.__STUB_INTERNO__.chamadas.some((c) => c.comando === "janela|alternar_maximizar"));

        // While the library is being built, the way back and the change of folder are off, and look it.
        await comecar(page);
        await irAoOrganizar(page);
        const aparencia = (seletor) =>
          page.evaluate((s) => {
            const e = document.querySelector(s);
            const estilo = getComputedStyle(e);
            return { desligado: e.disabled, opacidade: Number(estilo.opacity), cursor: estilo.cursor };
          }, seletor);
        const controles = [".foot .btn-ghost", ".acoes .btn-outline"];
        for (const s of controles) iguais(await aparencia(s), { desligado: false, opacidade: 1, cursor: "pointer" }, s);
        await clicar(page, ".foot .btn-primary");
        await esperarElemento(page, ".bloco .bar");
        // (The fade takes a moment.)
        for (const s of controles) {
          await esperar(
            page,
            (x) => {
              const e = document.querySelector(x);
              const estilo = getComputedStyle(e);
              return e.disabled && Number(estilo.opacity) <= 0.5 && estilo.cursor === "not-allowed";
            },
            s,
            `${s} while copying: ${JSON.stringify(await aparencia(s))}`,
          );
        }
        await liberar(page, "organizar", { ok: ORGANIZADO });
        await esperarElemento(page, ".pronto-cab");
      },
    })),
  ),
  ...[
    [640, 480, "ar"],
    [800, 600, "ja"],
    [800, 600, "pt-BR"],
  ].map(([largura, altura, idioma]) => ({
    nome: `the refusal of a destination inside a source: its path reads from its first slash, in the language in force (${idioma}, ${largura} x ${altura})`,
    interno: {
      respostas: {
        sobre: SOBRE,
        analisar: { ok: RESULTADO },
        // As the engine words it in pt-BR, before the page's language is changed.
        organizar: {
          erro:
            "Não foi possível gravar na pasta de destino: o destino fica dentro da origem escolhida \u2066/media/usb/Fotos/\u2069: " +
            "a biblioteca seria gravada no meio dos originais, que nunca são alterados, e a próxima análise contaria as cópias " +
            "como fotos novas. Escolha um destino fora das origens.",
        },
      },
    },
    async rodar({ page, endereco }) {
      await page.setViewportSize({ width: largura, height: altura });
      await abrir(page, endereco);
      await comecar(page);
      await irAoOrganizar(page);
      await clicar(page, ".foot .btn-primary");
      await esperarElemento(page, ".erro-box");
      const antes = await texto(page, ".erro-box span");
      await page.locator(".tb-lang select").selectOption(idioma);
      await esperar(page, (i) => document.documentElement.lang === i, idioma);
      const depois = await texto(page, ".erro-box span");
      ok(idioma === "pt-BR" ? depois === antes : depois !== antes && !depois.includes("Não foi possível"), depois);
      await page.locator(".erro-box").scrollIntoViewIfNeeded();
      await lidoDaEsquerda(page, ".erro-box span", ["/", "media", "/", "usb", "/", "Fotos", "/"]);
    },
  })),
];
