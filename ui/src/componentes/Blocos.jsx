// Blocks that several screens share: a card block, a folder path with its buttons, the error box and an
// item of a list.
import { caminhoParaMostrar, traduzir } from "../idiomas.js";
import Icone, { ICONES } from "./Icone.jsx";
import TextoLtr from "./TextoLtr.jsx";
import { textoDoMotor } from "../textoDoMotor.js";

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

// A failure, its text as received (an engine phrase worded again in the page's language); a screen reader says it as
// it appears.
export function CaixaDeErro({ texto, ref }) {
  return (
    <div className="erro-box" role="alert" ref={ref}>
      <Icone i={ICONES.alerta} s={16} />
      <span>{textoDoMotor(texto)}</span>
    </div>
  );
}

// A failure about paths that the person must see in full to act on by hand: the text, then each path on a line of
// its own, whole and selectable (one click selects it all, ready to copy).
export function AvisoDeCaminhos({ texto, caminhos, ref }) {
  return (
    <div className="erro-box aviso-caminhos" role="alert" ref={ref}>
      <Icone i={ICONES.alerta} s={16} />
      <div>
        <span>{texto}</span>
        {caminhos.map((c) => (
          <span key={c} className="mono caminho-livre">
            <TextoLtr>{caminhoParaMostrar(c)}</TextoLtr>
          </span>
        ))}
      </div>
    </div>
  );
}

// The notice of paths typed in a picker that name nothing.
export function AvisoNaoEncontrado({ caminhos }) {
  return (
    <AvisoDeCaminhos texto={traduzir("seletor-nao-encontrado", { n: caminhos.length })} caminhos={caminhos} />
  );
}

// A progress bar filled to `pct` per cent; assistive technology reads it as a progress bar named by the element
// whose id is `rotulo` (the screen's heading), with `texto` ("1.536 de 18.432") as its value.
export function BarraDeProgresso({ pct, rotulo, texto }) {
  return (
    <div
      className="bar"
      role="progressbar"
      aria-valuemin={0}
      aria-valuemax={100}
      aria-valuenow={pct}
      aria-valuetext={texto || undefined}
      aria-labelledby={rotulo}
    >
      <i style={{ width: `${pct}%` }} />
    </div>
  );
}

// One line of an `itens` list: an icon, a title and, when there is one, a smaller line under it.
export function ItemDaLista({ icone, titulo, sub }) {
  return (
    <li>
      <div className="item">
        <span className="item-ic">
          <Icone i={icone} s={16} />
        </span>
        <span className="item-t">
          <b>{titulo}</b>
          {sub !== undefined && <small>{sub}</small>}
        </span>
      </div>
    </li>
  );
}
