import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

let amostra;
let idiomas;

beforeEach(async () => {
  vi.useFakeTimers();
  vi.resetModules();
  idiomas = await import("../../src/idiomas.js");
  amostra = await import("../../src/amostra.js");
  idiomas.aplicarIdioma("pt-BR", false);
});

afterEach(() => {
  vi.useRealTimers();
});

// Settles a promise's outcome without letting it reject unhandled while timers run.
function acompanhar(promessa) {
  const estado = { feito: false };
  promessa.then(
    (valor) => Object.assign(estado, { feito: true, valor }),
    (erro) => Object.assign(estado, { feito: true, erro }),
  );
  return estado;
}

describe("analisar", () => {
  it("reports 13 steps, the first at once, listing for the first third, then resolves", async () => {
    const { BACKEND_SIMULADO } = amostra;
    const relatos = [];
    BACKEND_SIMULADO.lendo = (andamento) => relatos.push(andamento);
    const run = acompanhar(BACKEND_SIMULADO.analisar(["C:\\Fotos"]));
    expect(relatos).toHaveLength(1);
    expect(relatos[0]).toEqual({ etapa: "listando", feitos: 0, total: 18432, atual: "IMG_4100.JPG" });
    await vi.advanceTimersByTimeAsync(200 * 12);
    expect(relatos).toHaveLength(13);
    expect(run.feito).toBe(false);
    await vi.advanceTimersByTimeAsync(200);
    expect(run.feito).toBe(true);
    expect(relatos.map((r) => r.etapa)).toEqual([
      ...Array(4).fill("listando"),
      ...Array(9).fill("lendo"),
    ]);
    expect(relatos.map((r) => r.feitos)).toEqual([...Array(13).keys()].map((k) => 1536 * k));
    expect(relatos[12]).toEqual({ etapa: "lendo", feitos: 18432, total: 18432, atual: "IMG_22532.JPG" });
    expect(run.valor.unicas).toBe(14520);
    expect(run.valor.resumo.por_fonte).toEqual({ exif: 9800, google_fotos: 3610, nome: 588, nenhuma: 522 });
    expect(Object.keys(run.valor.resumo.por_fonte)).toEqual(["exif", "google_fotos", "nome", "nenhuma"]);
    expect(run.valor.albuns).toEqual(["Aniversário da vó", "Formatura", "Natal 2021", "Viagem Bahia"]);
  });

  it.each([
    [["C:\\Fotos", "C:\\Downloads\\takeout.zip", "C:\\Downloads\\TAKEOUT.ZIP"], 1],
    [[], 0],
    [["a.zip", "b.zip"], 2],
  ])("counts the sources ending in .zip: %j → %d", async (origens, zips) => {
    const run = acompanhar(amostra.BACKEND_SIMULADO.analisar(origens));
    await vi.advanceTimersByTimeAsync(3000);
    expect(run.valor.resumo.zips).toBe(zips);
    expect(run.valor.resumo.arquivos).toBe(18432);
  });

  it("a cancel while reading rejects within one pause with codigo cancelado", async () => {
    const { BACKEND_SIMULADO } = amostra;
    const relatos = [];
    BACKEND_SIMULADO.lendo = (a) => relatos.push(a);
    const run = acompanhar(BACKEND_SIMULADO.analisar([]));
    await vi.advanceTimersByTimeAsync(200 * 5 + 50);
    BACKEND_SIMULADO.cancelado = true;
    await vi.advanceTimersByTimeAsync(150);
    expect(run.erro).toEqual({ codigo: "cancelado", mensagem: idiomas.traduzir("erro-cancelado") });
    expect(run.erro.mensagem).not.toBe("erro-cancelado");
    expect(relatos).toHaveLength(6);
  });

  it("a cancel after the last report is not seen", async () => {
    const { BACKEND_SIMULADO } = amostra;
    const run = acompanhar(BACKEND_SIMULADO.analisar([]));
    await vi.advanceTimersByTimeAsync(200 * 12 + 10);
    BACKEND_SIMULADO.cancelado = true;
    await vi.advanceTimersByTimeAsync(200);
    expect(run.valor.unicas).toBe(14520);
  });

  it("a cancel made before the run has no effect on it", async () => {
    const { BACKEND_SIMULADO } = amostra;
    BACKEND_SIMULADO.cancelado = true;
    const run = acompanhar(BACKEND_SIMULADO.analisar([]));
    await vi.advanceTimersByTimeAsync(3000);
    expect(run.erro).toBeUndefined();
    expect(run.valor).toBeDefined();
  });

  it("a handler stored during the run gets the reports from then on", async () => {
    const { BACKEND_SIMULADO } = amostra;
    BACKEND_SIMULADO.lendo = null;
    const run = acompanhar(BACKEND_SIMULADO.analisar([]));
    await vi.advanceTimersByTimeAsync(200 * 10 + 10);
    const relatos = [];
    BACKEND_SIMULADO.lendo = (a) => relatos.push(a.feitos);
    await vi.advanceTimersByTimeAsync(1000);
    expect(relatos).toEqual([1536 * 11, 1536 * 12]);
    expect(run.feito).toBe(true);
  });
});

describe("previa", () => {
  it.each([
    ["sem_data", 500, 24, 20, 500],
    ["sem_data", 520, 24, 2, 520],
    ["sem_data", 522, 24, 0, null],
    ["sem_data", 9999, 24, 0, null],
    ["iguais", 0, 24, 20, 0],
    ["iguais", 0, 5, 5, 0],
    ["parecidas", 500, 24, 12, 500],
    ["datas", 4100, 24, 20, 4100],
  ])("%s from %d asking %d gives %d groups", async (aba, inicio, quantos, n, primeiro) => {
    const pagina = await amostra.BACKEND_SIMULADO.previa(aba, inicio, quantos);
    expect(pagina.total).toBe({ iguais: 3100, parecidas: 512, sem_data: 522, datas: 4120 }[aba]);
    expect(pagina.grupos).toHaveLength(n);
    if (n > 0) {
      expect(pagina.grupos[0].fica.indice).toBe(primeiro);
      expect(pagina.grupos[n - 1].fica.indice).toBe(primeiro + n - 1);
    }
  });

  it("builds the first group of iguais as documented", async () => {
    const { grupos } = await amostra.BACKEND_SIMULADO.previa("iguais", 0, 24);
    expect(grupos[0]).toEqual({
      fica: {
        indice: 0,
        nome: "IMG_4100.JPG",
        onde: "C:\\Users\\veluno\\Downloads\\takeout-001.zip \u203A Takeout/Google Photos/Photos from 2019/IMG_4100.JPG",
        tamanho: 2400000,
        largura: 4032,
        altura: 3024,
        data: "2019-01-10T10:20:00",
        fonte_data: "exif",
        albuns: ["Viagem Bahia"],
      },
      outras: [
        {
          indice: 0,
          nome: "IMG_4100.JPG",
          onde: "C:\\Users\\veluno\\Pictures\\Celular antigo\\IMG_4100.JPG",
          tamanho: 2400000,
          largura: 4032,
          altura: 3024,
          data: "2019-01-10T10:20:00",
          fonte_data: "exif",
          albuns: ["Viagem Bahia"],
        },
      ],
    });
  });

  it("moves month, day and minute together and alternates the sources", async () => {
    const { itemDeExemplo } = amostra;
    expect(itemDeExemplo(13)).toMatchObject({
      data: "2019-05-14T10:24:00",
      fonte_data: "google_fotos",
      albuns: [],
      tamanho: 2400000 + 31000 * 13,
    });
    expect(itemDeExemplo(8).data).toBe("2019-09-18T10:28:00");
    expect(itemDeExemplo(9).data).toBe("2019-01-10T10:20:00");
    const { grupos } = await amostra.BACKEND_SIMULADO.previa("datas", 0, 2);
    expect(grupos.map((g) => g.fica.fonte_data)).toEqual(["nome", "google_fotos"]);
  });

  it("shapes the parecidas and sem_data groups", async () => {
    const parecida = (await amostra.BACKEND_SIMULADO.previa("parecidas", 7, 1)).grupos[0];
    expect(parecida.outras[0]).toMatchObject({
      nome: "IMG-20197-WA0001.jpg",
      largura: 1600,
      altura: 1200,
      tamanho: 210000,
    });
    const semData = (await amostra.BACKEND_SIMULADO.previa("sem_data", 3, 1)).grupos[0];
    expect(semData).toMatchObject({ fica: { nome: "foto (3).jpg", data: null, fonte_data: "nenhuma" }, outras: [] });
  });

  it("words album and folder names in the language current at each page", async () => {
    const primeira = await amostra.BACKEND_SIMULADO.previa("iguais", 0, 1);
    idiomas.aplicarIdioma("en", false);
    const segunda = await amostra.BACKEND_SIMULADO.previa("iguais", 0, 1);
    expect(primeira.grupos[0].fica.albuns).toEqual(["Viagem Bahia"]);
    expect(segunda.grupos[0].fica.albuns).toEqual([idiomas.traduzir("exemplo-album-viagem")]);
    expect(segunda.grupos[0].fica.albuns).not.toEqual(primeira.grupos[0].fica.albuns);
    expect(segunda.grupos[0].outras[0].onde).toContain(`\\${idiomas.traduzir("exemplo-pasta-celular")}\\`);
  });

  it("answers an unknown tab with an empty page", async () => {
    expect(await amostra.BACKEND_SIMULADO.previa("outra", 0, 24)).toEqual({ total: 0, grupos: [] });
  });
});

describe("organizar", () => {
  it("reports 21 steps and builds the paths from the engine phrases", async () => {
    const { BACKEND_SIMULADO } = amostra;
    const relatos = [];
    BACKEND_SIMULADO.organizando = (a) => relatos.push(a);
    const run = acompanhar(BACKEND_SIMULADO.organizar("D:\\Fotos"));
    expect(relatos).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(120 * 21);
    expect(relatos).toHaveLength(21);
    expect(relatos.every((r) => r.etapa === "copiando" && r.total === 14520)).toBe(true);
    expect(relatos[20].feitos).toBe(14520);
    const pasta = `D:\\Fotos\\${idiomas.traduzir("pasta-biblioteca")}`;
    expect(run.valor).toMatchObject({
      pasta,
      relatorio: `${pasta}\\${idiomas.traduzir("relatorio-arquivo")}.html`,
      copiadas: 13880,
      bytes: 34848000000,
      problemas: [],
    });
    expect(run.valor.pasta).toBe("D:\\Fotos\\Fotos organizadas");
  });

  it("a whole run is not stopped and leaves nothing uncopied", async () => {
    const run = acompanhar(amostra.BACKEND_SIMULADO.organizar("D:\\Fotos"));
    await vi.advanceTimersByTimeAsync(120 * 21);
    expect(run.valor).toMatchObject({ interrompida: false, nao_copiadas: 0, copiadas: 13880, para_revisar: 640 });
  });

  // As the program ends a stopped run: a reply, not a rejection, with the numbers of the part that was built.
  it.each([
    // cancel made after the report of step k: the run stops at step k + 1, 726 items further
    [0, 726],
    [9, 7260],
  ])("a cancel after report %d ends with the library of %d items, the rest uncopied", async (passo, feitos) => {
    const { BACKEND_SIMULADO } = amostra;
    const relatos = [];
    BACKEND_SIMULADO.organizando = (a) => relatos.push(a);
    const run = acompanhar(BACKEND_SIMULADO.organizar("D:\\Fotos"));
    await vi.advanceTimersByTimeAsync(120 * passo + 10);
    expect(relatos).toHaveLength(passo + 1);
    BACKEND_SIMULADO.cancelado = true;
    await vi.advanceTimersByTimeAsync(120);
    expect(run.erro).toBeUndefined();
    expect(relatos).toHaveLength(passo + 1);
    const r = run.valor;
    expect(r.interrompida).toBe(true);
    expect(r.nao_copiadas).toBe(14520 - feitos);
    expect(r.copiadas + r.para_revisar).toBe(feitos);
    expect(r.copiadas).toBeGreaterThan(0);
    expect(r.copiadas).toBeLessThan(13880);
    expect(r.bytes).toBe(feitos * 2400000);
    expect(r.pasta).toBe("D:\\Fotos\\Fotos organizadas");
  });
});
