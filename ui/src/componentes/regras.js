// Small rules the screens share, kept apart so the unit tests can pin them.
import { textoDaRejeicao } from "../ponte.js";

// The rejection of `analisar` as an ErroComando: a record with `codigo` is taken as it is
// (its message as a text), anything else is "outro" with the rejection's text.
export function erroDaAnalise(valor) {
  if (valor !== null && typeof valor === "object" && "codigo" in valor) {
    const mensagem = typeof valor.mensagem === "string" ? valor.mensagem : textoDaRejeicao(valor.mensagem ?? "");
    return { codigo: valor.codigo, mensagem };
  }
  return { codigo: "outro", mensagem: textoDaRejeicao(valor) };
}

// Only a JPEG data address may become an image source; anything else keeps the placeholder.
export const PREFIXO_MINIATURA = "data:image/jpeg;base64,";
export function ehMiniatura(valor) {
  return typeof valor === "string" && valor.startsWith(PREFIXO_MINIATURA);
}

// The extension shown in an empty picture box: what follows the last ".", in upper case.
export function textoDaExtensao(nome) {
  const i = nome.lastIndexOf(".");
  return (i < 0 ? nome : nome.slice(i + 1)).toUpperCase();
}

// "4032 x 3024 · " when both sides are known and not 0, else empty.
export function textoDasMedidas(largura, altura) {
  if (largura && altura) return `${largura} x ${altura} · `;
  return "";
}
