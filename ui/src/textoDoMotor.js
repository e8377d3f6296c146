// The engine's texts on the page: an error or a problem arrives worded in the language in force when it was made.
// Read back into its phrase and arguments, it is worded again in the page's language of now, so that a change of
// language reaches it as it reaches the page's own texts; and a path among its arguments is isolated left to right.
// A text that is no engine phrase (a system's message, a text of the bridge) is shown as it came.
import { FluentResource } from "@fluent/bundle";
import { CODIGOS_DOS_IDIOMAS, IDIOMA_PADRAO, TEXTOS_DO_IDIOMA, idiomaAtual, traduzir } from "./idiomas.js";

const LRI = "\u2066";
const PDI = "\u2069";
// A phrase's argument inside another's ("o destino fica dentro da origem ..." inside "Não foi possível gravar ...")
// is read back too, this deep.
const PROFUNDIDADE = 3;

const escapar = (texto) => texto.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");

// Each language's engine phrases made of text and variables only, as patterns, the most literal text first (the
// more a pattern says, the less it can match by chance). A phrase with no text of its own would match anything.
const moldes = new Map();
function moldesDe(codigo) {
  const prontos = moldes.get(codigo);
  if (prontos) return prontos;
  const lista = [];
  const recurso = new FluentResource(TEXTOS_DO_IDIOMA[codigo]?.[1] ?? "");
  for (const m of recurso.body) {
    if (m.id.startsWith("-") || m.value === null) continue;
    const partes = typeof m.value === "string" ? [m.value] : m.value;
    let fonte = "";
    let literal = 0;
    const nomes = [];
    if (!partes.every((p) => typeof p === "string" || p.type === "var")) continue;
    for (const p of partes) {
      if (typeof p === "string") {
        fonte += escapar(p);
        literal += p.length;
      } else {
        fonte += "([\\s\\S]+?)";
        nomes.push(p.name);
      }
    }
    if (literal > 0) lista.push({ id: m.id, molde: new RegExp(`^${fonte}$`), nomes, literal });
  }
  lista.sort((a, b) => b.literal - a.literal);
  moldes.set(codigo, lista);
  return lista;
}

// The phrase and arguments an engine text was made of, or null. The page's language is tried first, then pt-BR,
// then the others.
export function lerDoMotor(texto) {
  for (const codigo of new Set([idiomaAtual(), IDIOMA_PADRAO, ...CODIGOS_DOS_IDIOMAS])) {
    for (const { id, molde, nomes } of moldesDe(codigo)) {
      const achado = molde.exec(texto);
      if (!achado) continue;
      const argumentos = {};
      nomes.forEach((nome, i) => {
        argumentos[nome] = achado[i + 1];
      });
      return { id, argumentos };
    }
  }
  return null;
}

// A path (it holds a separator) that is not isolated yet is put between LRI and PDI.
function isolarCaminho(valor) {
  if (valor.startsWith(LRI) || !/[\\/]/.test(valor)) return valor;
  return LRI + valor + PDI;
}

const ARGUMENTOS_DE_CAMINHO = new Set(["origem", "pasta", "caminho"]);

function reescrever(texto, profundidade) {
  if (typeof texto !== "string" || profundidade > PROFUNDIDADE) return texto;
  const lido = lerDoMotor(texto);
  if (lido === null) return texto;
  const argumentos = {};
  for (const [nome, valor] of Object.entries(lido.argumentos)) {
    argumentos[nome] = ARGUMENTOS_DE_CAMINHO.has(nome) ? isolarCaminho(valor) : reescrever(valor, profundidade + 1);
  }
  return traduzir(lido.id, argumentos);
}

// An engine text in the page's language of now.
export function textoDoMotor(texto) {
  return reescrever(texto, 0);
}
