// The frame every screen shares: the scroll area with its wrap, then the footer with the way back, a
// note and, at its end, the view's main action.
import { traduzir } from "../idiomas.js";
import Icone, { ICONES } from "./Icone.jsx";

// `wrap` is the wrap's class ("wrap", "wrap wide", "wrap lendo"); `rodape` is the screen's Rodape.
// `fundo`: a backdrop that scrolls with the content but is clipped at the scroll area's sides (it never widens what
// the area can scroll, so nothing, a script or the browser's own scrolling into view, moves the view sideways).
export function Tela({ wrap = "wrap", fundo, rodape, children }) {
  return (
    <section className="screen active">
      <div className="scroll">
        {fundo && (
          <div className="scroll-fundo" aria-hidden="true">
            {fundo}
          </div>
        )}
        <div className={wrap}>
          {children}
        </div>
      </div>
      {rodape}
    </section>
  );
}

// `voltar`: the ghost button back, when the view has one; `nota`: the footer note's content.
export function Rodape({ voltar, nota, children }) {
  return (
    <footer className="foot">
      {voltar}
      {nota !== undefined && <span className="foot-note">{nota}</span>}
      <div className="end">{children}</div>
    </footer>
  );
}

// The way back: a ghost button with an arrow that follows the writing direction.
export function BotaoVoltar({ frase, onClick, disabled }) {
  return (
    <button type="button" className="btn btn-ghost" disabled={disabled} onClick={onClick}>
      <Icone i={ICONES.setaEsquerda} s={16} flip />
      {traduzir(frase)}
    </button>
  );
}

// The way on: the large primary button, its arrow after the text.
export function BotaoSeguir({ frase, onClick, disabled }) {
  return (
    <button type="button" className="btn btn-primary btn-lg" disabled={disabled} onClick={onClick}>
      {traduzir(frase)} <Icone i={ICONES.setaDireita} s={16} flip />
    </button>
  );
}
