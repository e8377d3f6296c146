import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

// Each test gets a fresh language module: the current language and the bundle cache are
// page-wide values.
async function novoModulo() {
  vi.resetModules();
  return import("../../src/idiomas.js");
}

const FSI = "\u2068";
const PDI = "\u2069";

afterEach(() => {
  localStorage.clear();
  vi.restoreAllMocks();
  document.documentElement.removeAttribute("lang");
  document.documentElement.removeAttribute("dir");
});

describe("normalizarIdioma", () => {
  it.each([
    ["", "pt-BR"],
    ["   ", "pt-BR"],
    ["PT", "pt-BR"],
    ["pt_AO", "pt-PT"],
    ["pt-pt", "pt-PT"],
    [" pt-MZ ", "pt-PT"],
    ["pt-Latn-PT", "pt-BR"],
    ["pt-BR-x-foo", "pt-BR"],
    ["EN-gb", "en"],
    ["en_US", "en"],
    ["fr-CA", "fr"],
    ["ja-JP", "ja"],
    ["ar-EG", "ar"],
    ["zh-CN", "en"],
    ["por", "en"],
    ["-pt", "pt-BR"],
    [null, "pt-BR"],
    [undefined, "pt-BR"],
  ])("%j → %s", async (tag, esperado) => {
    const { normalizarIdioma } = await novoModulo();
    expect(normalizarIdioma(tag)).toBe(esperado);
  });

  it("gives every code back unchanged", async () => {
    const { normalizarIdioma, CODIGOS_DOS_IDIOMAS } = await novoModulo();
    for (const codigo of CODIGOS_DOS_IDIOMAS) expect(normalizarIdioma(codigo)).toBe(codigo);
  });
});

describe("start-up language and switching", () => {
  function linguaDoNavegador(valor) {
    vi.spyOn(navigator, "language", "get").mockReturnValue(valor);
  }

  it("a stored choice wins over the web view's language", async () => {
    const { idiomaInicial } = await novoModulo();
    localStorage.setItem("idioma", "fr");
    linguaDoNavegador("de-DE");
    expect(idiomaInicial()).toBe("fr");
  });

  it("a stored tag is normalised", async () => {
    const { idiomaInicial } = await novoModulo();
    localStorage.setItem("idioma", "pt_AO");
    expect(idiomaInicial()).toBe("pt-PT");
  });

  it("an empty stored value follows the web view", async () => {
    const { idiomaInicial } = await novoModulo();
    localStorage.setItem("idioma", "");
    linguaDoNavegador("ja-JP");
    expect(idiomaInicial()).toBe("ja");
  });

  it("nothing stored and no language reported gives pt-BR", async () => {
    const { idiomaInicial } = await novoModulo();
    linguaDoNavegador(undefined);
    expect(idiomaInicial()).toBe("pt-BR");
  });

  it("storage that throws falls back to the web view", async () => {
    const { idiomaInicial } = await novoModulo();
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("storage disabled");
    });
    linguaDoNavegador("es-MX");
    expect(idiomaInicial()).toBe("es");
  });

  it("only a choice of the user is stored", async () => {
    const { idiomaInicial, aplicarIdioma, idiomaAtual } = await novoModulo();
    linguaDoNavegador("en-GB");
    aplicarIdioma(idiomaInicial(), false);
    expect(idiomaAtual()).toBe("en");
    expect(localStorage.getItem("idioma")).toBeNull();
    aplicarIdioma("de", true);
    expect(localStorage.getItem("idioma")).toBe("de");
    aplicarIdioma("pt-BR", true);
    expect(localStorage.getItem("idioma")).toBe("pt-BR");
  });

  it("a failing write still switches the page", async () => {
    const { aplicarIdioma, idiomaAtual } = await novoModulo();
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("quota");
    });
    expect(() => aplicarIdioma("it", true)).not.toThrow();
    expect(idiomaAtual()).toBe("it");
  });

  it("marks the document with lang and dir", async () => {
    const { aplicarIdioma, localeAtual } = await novoModulo();
    aplicarIdioma("ar", false);
    expect(document.documentElement.getAttribute("lang")).toBe("ar");
    expect(document.documentElement.getAttribute("dir")).toBe("rtl");
    expect(localeAtual()).toBe("ar-u-nu-latn");
    aplicarIdioma("ja", false);
    expect(document.documentElement.getAttribute("lang")).toBe("ja");
    expect(document.documentElement.getAttribute("dir")).toBe("ltr");
  });
});

describe("traduzir", () => {
  it("returns an unknown id unchanged", async () => {
    const { traduzir } = await novoModulo();
    expect(traduzir("nao-existe-em-lugar-nenhum")).toBe("nao-existe-em-lugar-nenhum");
  });

  it("isolates each placeable of a longer pattern and leaves a lone placeable bare", async () => {
    const { traduzir } = await novoModulo();
    expect(traduzir("passo-n", { n: 1, total: 4 })).toBe(`Passo ${FSI}1${PDI} de ${FSI}4${PDI}`);
    expect(traduzir("x-de-y", { x: "3", y: "9" })).toBe(`${FSI}3${PDI} de ${FSI}9${PDI}`);
    expect(traduzir("trilho-arquivos", { n: 1, qtd: "1" })).toBe("1 arquivo");
  });

  it("follows the current language and falls back to pt-BR for a missing id", async () => {
    const modulo = await novoModulo();
    // Only the Japanese screen text is replaced: every id but one is missing there.
    modulo.TEXTOS_DO_IDIOMA.ja = ["so-em-japones = 日本語だけ\r\n", ""];
    modulo.aplicarIdioma("ja", false);
    expect(modulo.traduzir("so-em-japones")).toBe("日本語だけ");
    expect(modulo.traduzir("voltar")).toBe("Voltar");
  });

  it("reports an id repeated across a language's two files and keeps the first", async () => {
    const modulo = await novoModulo();
    const erro = vi.spyOn(console, "error").mockImplementation(() => {});
    modulo.TEXTOS_DO_IDIOMA.de = ["doppelt = erste\r\n", "doppelt = zweite\r\n"];
    modulo.aplicarIdioma("de", false);
    expect(modulo.traduzir("doppelt")).toBe("erste");
    expect(erro).toHaveBeenCalledTimes(1);
    expect(erro.mock.calls[0][0]).toBe("locales/de");
  });

  it("skips an entry that does not parse and keeps the rest", async () => {
    const modulo = await novoModulo();
    modulo.TEXTOS_DO_IDIOMA.it = ["rotto = { $\r\nbuono = sì\r\n", ""];
    modulo.aplicarIdioma("it", false);
    expect(modulo.traduzir("buono")).toBe("sì");
    expect(modulo.traduzir("rotto")).toBe("rotto");
  });

  it("raises when a variable the phrase uses is not passed", async () => {
    const { traduzir } = await novoModulo();
    expect(() => traduzir("passo-n", { n: 1 })).toThrow();
  });

  it("builds each bundle once", async () => {
    const modulo = await novoModulo();
    modulo.aplicarIdioma("es", false);
    const primeiro = modulo.pacoteDoIdioma("es");
    modulo.aplicarIdioma("fr", false);
    modulo.traduzir("voltar");
    modulo.aplicarIdioma("es", false);
    expect(modulo.pacoteDoIdioma("es")).toBe(primeiro);
  });
});

describe("formatarNumero and formatarTamanho", () => {
  const umDecimal = (locale, valor) =>
    new Intl.NumberFormat(locale, { minimumFractionDigits: 1, maximumFractionDigits: 1 }).format(
      valor,
    );

  it("writes numbers with the current locale", async () => {
    const { aplicarIdioma, formatarNumero, LOCALE_INTL } = await novoModulo();
    for (const codigo of ["pt-BR", "en", "fr", "ar"]) {
      aplicarIdioma(codigo, false);
      expect(formatarNumero(1234567)).toBe(new Intl.NumberFormat(LOCALE_INTL[codigo]).format(1234567));
    }
    aplicarIdioma("ar", false);
    expect(formatarNumero(18432)).toMatch(/^[0-9]{2}[^0-9]?[0-9]{3}$/);
  });

  it.each([
    [0, "pt-BR", "0 B"],
    [1023, "pt-BR", "1023 B"],
    [1023, "en", "1023 B"],
  ])("%d bytes in %s → %s", async (bytes, codigo, esperado) => {
    const { aplicarIdioma, formatarTamanho } = await novoModulo();
    aplicarIdioma(codigo, false);
    expect(formatarTamanho(bytes)).toBe(esperado);
  });

  it.each([
    [1024, 1, "KB"],
    [1536, 1.5, "KB"],
    [1280, 1.25, "KB"], // a half rounds away from zero: 1.3
    [1024 * 1024 - 1, 1023.9990234375, "KB"], // no carry into MB
    [1024 * 1024, 1, "MB"],
    [61400000000, 61400000000 / 1024 ** 3, "GB"],
    [1024 ** 5, 1024, "TB"], // past TB the value just grows
  ])("%d bytes → %d %s", async (bytes, valor, unidade) => {
    const { aplicarIdioma, formatarTamanho } = await novoModulo();
    for (const [codigo, locale] of [
      ["pt-BR", "pt-BR"],
      ["en", "en-US"],
    ]) {
      aplicarIdioma(codigo, false);
      expect(formatarTamanho(bytes)).toBe(`${umDecimal(locale, valor)} ${unidade}`);
    }
  });

  it("writes the documented sample sizes", async () => {
    const { aplicarIdioma, formatarTamanho } = await novoModulo();
    aplicarIdioma("pt-BR", false);
    expect(formatarTamanho(1024)).toBe("1,0 KB");
    expect(formatarTamanho(1280)).toBe("1,3 KB");
    expect(formatarTamanho(1024 * 1024 - 1)).toBe("1.024,0 KB");
    aplicarIdioma("en", false);
    expect(formatarTamanho(1024)).toBe("1.0 KB");
  });
});

describe("formatarDataHora", () => {
  const zonaOriginal = process.env.TZ;
  beforeEach(() => {
    // Brazil's clocks skipped from 00:00 to 01:00 on 4 November 2018.
    process.env.TZ = "America/Sao_Paulo";
  });
  afterEach(() => {
    process.env.TZ = zonaOriginal;
  });

  it("shows the no-date phrase for null and empty", async () => {
    const { formatarDataHora, traduzir } = await novoModulo();
    expect(formatarDataHora(null)).toBe(traduzir("fonte-nenhuma"));
    expect(formatarDataHora("")).toBe(traduzir("fonte-nenhuma"));
  });

  it("shows the recorded wall-clock time, also inside a daylight-saving gap", async () => {
    const { aplicarIdioma, formatarDataHora } = await novoModulo();
    aplicarIdioma("pt-BR", false);
    const texto = formatarDataHora("2018-11-04T00:30:59");
    expect(texto).toContain("04/11/2018");
    expect(texto).toContain("00:30");
  });

  it("keeps hour 23 in 24- and 12-hour locales", async () => {
    const { aplicarIdioma, formatarDataHora } = await novoModulo();
    aplicarIdioma("de", false);
    expect(formatarDataHora("2019-05-14T23:24:00")).toContain("23:24");
    aplicarIdioma("en", false);
    const ingles = formatarDataHora("2019-05-14T23:24:00");
    expect(ingles).toContain("05/14/2019");
    expect(ingles).toMatch(/11:24\s?PM/);
  });

  it("orders the fields as the locale does", async () => {
    const { aplicarIdioma, formatarDataHora } = await novoModulo();
    aplicarIdioma("ja", false);
    expect(formatarDataHora("2019-01-10T10:20:00")).toContain("2019/01/10");
  });

  it.each([
    "não é data",
    "2019-13-01T10:00:00",
    "2019-02-30T10:00:00",
    "2019-00-10T10:00:00",
    "2019-01-10T24:00:00",
    "2019-01-10T10:60:00",
    "2019-1-10T10:20:00",
  ])("shows a malformed date %j as received", async (data) => {
    const { formatarDataHora } = await novoModulo();
    expect(formatarDataHora(data)).toBe(data);
  });

  it("accepts 29 February of a leap year only", async () => {
    const { aplicarIdioma, formatarDataHora } = await novoModulo();
    aplicarIdioma("pt-BR", false);
    expect(formatarDataHora("2020-02-29T08:00:00")).toContain("29/02/2020");
    expect(formatarDataHora("2019-02-29T08:00:00")).toBe("2019-02-29T08:00:00");
  });
});

describe("porcentagem", () => {
  it.each([
    [1, 3, 33],
    [2, 3, 67],
    [1, 8, 13], // 12.5 goes up
    [23, 40, 58], // 57.5 exactly; 23 / 40 * 100 is 57.49999… in floating point
    [0, 5, 0],
    [5, 5, 100],
    [18432, 18432, 100],
  ])("%d of %d → %d", async (feitos, total, esperado) => {
    const { porcentagem } = await novoModulo();
    expect(porcentagem(feitos, total)).toBe(esperado);
  });

  it("has no value while the total is unknown", async () => {
    const { porcentagem } = await novoModulo();
    expect(porcentagem(10, 0)).toBeNull();
  });
});

describe("nomeDoCaminho and linkDoGuia", () => {
  it.each([
    ["C:\\Users\\veluno\\Pictures", "Pictures"],
    ["C:\\Users\\veluno\\Pictures\\", "Pictures"],
    ["D:\\", "D:"],
    ["/home/veluno/fotos/", "fotos"],
    ["C:\\Downloads\\takeout-001.zip", "takeout-001.zip"],
    ["\\/\\", "\\/\\"],
    ["", ""],
    ["sozinho", "sozinho"],
    ["/fotos/caf\udce9/", "caf\ufffd"],
  ])("%j → %j", async (caminho, esperado) => {
    const { nomeDoCaminho } = await novoModulo();
    expect(nomeDoCaminho(caminho)).toBe(esperado);
  });

  it.each([
    ["/fotos/caf\udce9", "/fotos/caf\ufffd"], // a Latin-1 byte
    ["\udc80\udcff", "\ufffd\ufffd"], // each escaped byte, the first and the last
    ["/fotos/café 😀", "/fotos/café 😀"], // real text, a pair of surrogates included, unchanged
    ["\udc7f\ud800", "\udc7f\ud800"], // other lone surrogates are not bytes of a path
  ])("caminhoParaMostrar(%j) → %j", async (caminho, esperado) => {
    const { caminhoParaMostrar } = await novoModulo();
    expect(caminhoParaMostrar(caminho)).toBe(esperado);
  });

  it("puts the language's prefix between the site and /guias/", async () => {
    const { aplicarIdioma, linkDoGuia } = await novoModulo();
    const { ENDERECO_DO_SITE } = await import("../../src/config.js");
    aplicarIdioma("pt-BR", false);
    expect(linkDoGuia("google-takeout-fotos-sem-data")).toBe(
      `${ENDERECO_DO_SITE}/guias/google-takeout-fotos-sem-data`,
    );
    aplicarIdioma("pt-PT", false);
    expect(linkDoGuia("x")).toBe(`${ENDERECO_DO_SITE}/pt-pt/guias/x`);
    aplicarIdioma("xx", false);
    expect(linkDoGuia("x")).toBe(`${ENDERECO_DO_SITE}/en/guias/x`);
    expect(ENDERECO_DO_SITE).toMatch(/^https?:\/\/[^/]+$/);
  });
});
