// Small rules the screens share, kept apart so the unit tests can pin them.

// Share of the work done, in whole per cent, halves going up. Worked in integers:
// feitos / total * 100 in floating point gives 17.499999999999996 for 7 of 40, which would round down.
export function porcentagem(feitos, total) {
  if (!total) return null;
  return Math.floor((200 * feitos + total) / (2 * total));
}

// The text form of a rejection. A native command rejects with a text; anything else that reaches
// the page (an Error from the transport, a record) shows its message rather than "[object Object]".
export function textoDoErro(valor) {
  if (typeof valor === "string") return valor;
  if (valor !== null && typeof valor === "object") {
    if (typeof valor.mensagem === "string") return valor.mensagem;
    if (typeof valor.message === "string") return valor.message;
    try {
      const json = JSON.stringify(valor);
      if (typeof json === "string") return json;
    } catch {
      // a record that cannot be written as JSON falls through to its plain text form
    }
  }
  return String(valor);
}

// The rejection of `analisar` as an ErroComando: a record with `codigo` is taken as it is.
export function erroDaAnalise(valor) {
  if (valor !== null && typeof valor === "object" && "codigo" in valor) {
    return { codigo: valor.codigo, mensagem: textoDoErro(valor.mensagem ?? "") };
  }
  return { codigo: "outro", mensagem: textoDoErro(valor) };
}

// Only a JPEG data address may become an image source; anything else keeps the placeholder.
export const PREFIXO_MINIATURA = "data:image/jpeg;base64,";
export function ehMiniatura(valor) {
  return typeof valor === "string" && valor.startsWith(PREFIXO_MINIATURA);
}

// The extension shown in an empty picture box.
export function textoDaExtensao(nome) {
  const i = nome.lastIndexOf(".");
  return (i < 0 ? nome : nome.slice(i + 1)).toUpperCase();
}

// "4032 x 3024 · " when both sides are known and not 0, else empty.
export function textoDasMedidas(largura, altura) {
  if (largura && altura) return `${largura} x ${altura} · `;
  return "";
}
