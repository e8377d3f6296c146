// The page's languages: which one is current, one Fluent bundle per language, phrase lookup
// with fallback to pt-BR, and the small formatters every screen shares (numbers, sizes,
// photo dates, date sources, path names, guide addresses).
//
// Nothing here talks to the native side: the root component forwards the language with
// `definir_idioma`, the screens open guide addresses through `ponte.abrir`.

import { FluentBundle, FluentResource } from "@fluent/bundle";
import { ENDERECO_DO_SITE } from "./config.js";

export const IDIOMA_PADRAO = "pt-BR";

// Offered in the title bar in this order: code and the language's name in itself.
export const NOMES_DOS_IDIOMAS = [
  ["pt-BR", "Português (Brasil)"],
  ["pt-PT", "Português (Portugal)"],
  ["en", "English"],
  ["es", "Español"],
  ["fr", "Français"],
  ["de", "Deutsch"],
  ["it", "Italiano"],
  ["ja", "日本語"],
  ["ar", "العربية"],
];

export const CODIGOS_DOS_IDIOMAS = NOMES_DOS_IDIOMAS.map(([codigo]) => codigo);

// Locale of each language's bundle and of all number and date formatting. Arabic keeps
// Latin digits, as the engine's texts and reports do.
export const LOCALE_INTL = {
  "pt-BR": "pt-BR",
  "pt-PT": "pt-PT",
  en: "en-US",
  es: "es",
  fr: "fr",
  de: "de",
  it: "it",
  ja: "ja",
  ar: "ar-u-nu-latn",
};

// Path prefix of each language on the product's site; pt-BR is the site's root.
export const PREFIXO_DO_SITE = {
  "pt-BR": "",
  "pt-PT": "/pt-pt",
  en: "/en",
  es: "/es",
  fr: "/fr",
  de: "/de",
  it: "/it",
  ja: "/ja",
  ar: "/ar",
};
const PREFIXO_DESCONHECIDO = "/en";

// Date source (`fonte_data` of a preview item) → engine phrase id.
export const FRASE_DA_FONTE = {
  exif: "fonte-exif",
  google_fotos: "fonte-google",
  nome: "fonte-nome",
  arquivo: "fonte-arquivo",
  nenhuma: "fonte-nenhuma",
};

// Never translated; the factor between neighbours is 1024.
export const UNIDADES_DA_TELA = ["B", "KB", "MB", "GB", "TB"];
const FATOR_DA_UNIDADE = 1024;

export const CHAVE_IDIOMA = "idioma";

// Portuguese regions that write as Portugal does (pt-AO, pt-MZ, ...).
const REGIOES_PT_PT = new Set(["pt", "ao", "mz", "cv", "gw", "st", "tl"]);
const PRIMARIOS_PROPRIOS = new Set(["en", "es", "fr", "de", "it", "ja", "ar"]);

// ---------------------------------------------------------------------------------------
// Phrase texts. Both files of every language are part of the script (nothing is fetched at
// run time); the engine files are the very bytes the native side embeds, so both sides word
// folder names and date sources alike. The glob tolerates a language whose file is missing:
// its lookups then fall back to pt-BR.

const ARQUIVOS_DE_TELA = import.meta.glob("../../locales/*/fotos-telas.ftl", {
  query: "?raw",
  import: "default",
  eager: true,
});
const ARQUIVOS_DO_MOTOR = import.meta.glob("../../locales/*/fotos.ftl", {
  query: "?raw",
  import: "default",
  eager: true,
});

function textoDoArquivo(arquivos, codigo, nome) {
  const texto = arquivos[`../../locales/${codigo}/${nome}`];
  return typeof texto === "string" ? texto : "";
}

// For each code, the two texts in the order they are added to the bundle: screen file first.
export const TEXTOS_DO_IDIOMA = Object.fromEntries(
  CODIGOS_DOS_IDIOMAS.map((codigo) => [
    codigo,
    [
      textoDoArquivo(ARQUIVOS_DE_TELA, codigo, "fotos-telas.ftl"),
      textoDoArquivo(ARQUIVOS_DO_MOTOR, codigo, "fotos.ftl"),
    ],
  ]),
);

// ---------------------------------------------------------------------------------------
// Current language.

let atual = IDIOMA_PADRAO;

export function idiomaAtual() {
  return atual;
}

export function localeAtual() {
  return LOCALE_INTL[atual] ?? LOCALE_INTL[IDIOMA_PADRAO];
}

// Any language tag → one of the nine codes. Applied to its own result it gives that result.
export function normalizarIdioma(tag) {
  const texto = String(tag ?? "").trim().replace(/_/g, "-").toLowerCase();
  const [primario = "", segundo = ""] = texto.split("-");
  if (primario === "") return IDIOMA_PADRAO;
  if (primario === "pt") return REGIOES_PT_PT.has(segundo) ? "pt-PT" : "pt-BR";
  if (PRIMARIOS_PROPRIOS.has(primario)) return primario;
  return "en";
}

function lerArmazenado(chave) {
  try {
    return globalThis.localStorage?.getItem(chave) ?? null;
  } catch {
    return null;
  }
}

function gravarArmazenado(chave, valor) {
  try {
    globalThis.localStorage?.setItem(chave, valor);
  } catch {
    // Storage turned off or full: the choice holds for this page only.
  }
}

// The start-up language: the stored choice, else the web view's language. Not stored.
export function idiomaInicial() {
  const guardado = lerArmazenado(CHAVE_IDIOMA);
  if (guardado) return normalizarIdioma(guardado);
  const navegador = globalThis.navigator?.language;
  return normalizarIdioma(navegador ?? "");
}

// Makes `codigo` current and marks the document for the style sheet; a language the user
// picked is remembered for later starts.
export function aplicarIdioma(codigo, escolhido) {
  atual = codigo;
  const raiz = globalThis.document?.documentElement;
  if (raiz) {
    raiz.setAttribute("lang", codigo);
    raiz.setAttribute("dir", codigo === "ar" ? "rtl" : "ltr");
  }
  if (escolhido) gravarArmazenado(CHAVE_IDIOMA, codigo);
}

// ---------------------------------------------------------------------------------------
// Bundles and lookup.

const pacotes = new Map();

export function pacoteDoIdioma(codigo) {
  const pronto = pacotes.get(codigo);
  if (pronto) return pronto;
  const pacote = new FluentBundle(LOCALE_INTL[codigo] ?? LOCALE_INTL[IDIOMA_PADRAO]);
  for (const texto of TEXTOS_DO_IDIOMA[codigo] ?? []) {
    if (!texto) continue;
    // Entries that do not parse become junk and are skipped; their ids read as missing.
    const erros = pacote.addResource(new FluentResource(texto), { allowOverrides: false });
    if (erros.length > 0) console.error(`locales/${codigo}`, erros);
  }
  pacotes.set(codigo, pacote);
  return pacote;
}

// The text of a phrase id in the current language, else in pt-BR, else the id itself.
// A variable the phrase uses but `argumentos` lacks throws: the screens pass them all.
export function traduzir(id, argumentos) {
  const ordem = atual === IDIOMA_PADRAO ? [atual] : [atual, IDIOMA_PADRAO];
  for (const codigo of ordem) {
    const pacote = pacoteDoIdioma(codigo);
    const mensagem = pacote.getMessage(id);
    if (mensagem && mensagem.value) return pacote.formatPattern(mensagem.value, argumentos);
  }
  return id;
}

// ---------------------------------------------------------------------------------------
// Formatters.

export function formatarNumero(numero) {
  return new Intl.NumberFormat(localeAtual()).format(numero);
}

// Bytes → "0 B", "1023 B", "1,5 KB", ... The unit is chosen first and the value rounded
// after, so 1024 × 1024 − 1 bytes read 1024,0 KB rather than jumping to MB.
export function formatarTamanho(bytes) {
  let valor = bytes;
  let unidade = 0;
  while (valor >= FATOR_DA_UNIDADE && unidade < UNIDADES_DA_TELA.length - 1) {
    valor /= FATOR_DA_UNIDADE;
    unidade += 1;
  }
  if (unidade === 0) return `${bytes} B`;
  const texto = new Intl.NumberFormat(localeAtual(), {
    minimumFractionDigits: 1,
    maximumFractionDigits: 1,
  }).format(valor);
  return `${texto} ${UNIDADES_DA_TELA[unidade]}`;
}

const DATA_DO_ITEM = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})/;

// Reads "YYYY-MM-DDTHH:MM:SS" into its wall-clock fields, or null when the text is not such
// a date (a field out of range, a day the month does not have).
function camposDaData(data) {
  const partes = DATA_DO_ITEM.exec(data);
  if (!partes) return null;
  const [ano, mes, dia, hora, minuto] = partes.slice(1).map(Number);
  if (mes < 1 || mes > 12 || dia < 1 || hora > 23 || minuto > 59) return null;
  const instante = new Date(0);
  instante.setUTCFullYear(ano, mes - 1, dia);
  instante.setUTCHours(hora, minuto, 0, 0);
  if (instante.getUTCMonth() !== mes - 1 || instante.getUTCDate() !== dia) return null;
  return instante;
}

// An item's date as the current language writes it. The fields are formatted in UTC on both
// ends, so the photo's wall-clock time is shown as recorded whatever the machine's zone
// (a local Date would move times that fall into a daylight-saving gap). A text that is not
// a date is shown as received rather than as "Invalid Date".
export function formatarDataHora(data) {
  if (data === null || data === undefined || data === "") return traduzir("fonte-nenhuma");
  const instante = camposDaData(String(data));
  if (!instante) return String(data);
  return new Intl.DateTimeFormat(localeAtual(), {
    year: "numeric",
    month: "2-digit",
    day: "2-digit",
    hour: "2-digit",
    minute: "2-digit",
    timeZone: "UTC",
  }).format(instante);
}

// Share of work done, 0 to 100, rounded to the nearest whole number with halves going up;
// null when the total is not known (0). Integer arithmetic, so 1 of 8 is exactly 13 and no
// binary fraction tips a half the wrong way.
export function porcentagem(feitos, total) {
  if (!total) return null;
  return Math.floor((200 * feitos + total) / (2 * total));
}

// A path as shown. A byte of a file name that is not UTF-8 reaches the page as a lone surrogate
// U+DC80 + byte (docs/ponte.md): it shows as U+FFFD, while the path itself, sent back to the
// program, keeps it.
export function caminhoParaMostrar(caminho) {
  return String(caminho).replace(/[\uDC80-\uDCFF]/g, "\uFFFD");
}

// Last segment of a Windows or POSIX path, as shown; "D:\" gives "D:". A path with no segment at
// all (only slashes) is returned unchanged.
export function nomeDoCaminho(caminho) {
  const pedacos = caminhoParaMostrar(caminho)
    .split(/[\\/]/)
    .filter((pedaco) => pedaco !== "");
  return pedacos.length > 0 ? pedacos[pedacos.length - 1] : caminhoParaMostrar(caminho);
}

export function linkDoGuia(slug) {
  const prefixo = PREFIXO_DO_SITE[idiomaAtual()] ?? PREFIXO_DESCONHECIDO;
  return `${ENDERECO_DO_SITE}${prefixo}/guias/${slug}`;
}
