// Blocks that several screens share: a card block, a folder path with its buttons, the error box and an
// item of a list.
import { caminhoParaMostrar } from "../idiomas.js";
import Icone, { ICONES } from "./Icone.jsx";
import TextoLtr from "./TextoLtr.jsx";

// A card of a screen, headed by `titulo` (a label) when it has one.
export function Bloco({ titulo, ref, children }) {
  return (
    <div className="card bloco" ref={ref}>
      {titulo !== undefined && <label className="lic-l">{titulo}</label>}
      {children}
    </div>
  );
}

// A folder path, as received (bytes that are not UTF-8 shown as U+FFFD), followed by the buttons
// that act on it.
export function CaixaDeCaminho({ caminho, children }) {
  return (
    <div className="acoes" style={{ marginTop: 6 }}>
      <span className="mono pathbox" style={{ flex: 1, marginTop: 0 }}>
        <TextoLtr>{caminhoParaMostrar(caminho)}</TextoLtr>
      </span>
      {children}
    </div>
  );
}

// A failure, its text exactly as received.
export function CaixaDeErro({ texto, ref }) {
  return (
    <div className="erro-box" ref={ref}>
      <Icone i={ICONES.alerta} s={16} />
      <span>{texto}</span>
    </div>
  );
}

// One line of an `itens` list: an icon, a title and a smaller line under it.
export function ItemDaLista({ icone, titulo, sub }) {
  return (
    <li>
      <div className="item">
        <span className="item-ic">
          <Icone i={icone} s={16} />
        </span>
        <span className="item-t">
          <b>{titulo}</b>
          <small>{sub}</small>
        </span>
      </div>
    </li>
  );
}
