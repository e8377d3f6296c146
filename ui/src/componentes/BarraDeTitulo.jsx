import { useEffect, useId, useRef, useState } from "react";
import { ATRIBUTO_DE_ARRASTE, ponte } from "../ponte.js";
import { NOMES_DOS_IDIOMAS, traduzir } from "../idiomas.js";
import Icone, { ICONES } from "./Icone.jsx";
import logo from "../assets/logo.png";

// Marks a drag area of the frameless window: only a press on the marked element itself moves
// the window, never one on its children (the logo, the chip, the buttons).
const ARRASTO = { [ATRIBUTO_DE_ARRASTE]: "" };

function parDoIdioma(par) {
  return Array.isArray(par) ? par : [par.codigo, par.nome];
}

const ignorar = () => {};

// Keys that open a list's popup when it is closed.
const ABREM_A_LISTA = new Set([" ", "Enter", "F4"]);

// The language list. The list itself stays a `select` (its value, its options, a pick by the keyboard's arrows), but
// its popup is drawn by the page: the web view's own popup is drawn by the desktop's theme, light over the page's
// dark theme.
function ListaDeIdiomas({ idioma, onIdioma }) {
  const [aberta, setAberta] = useState(false);
  const [ativo, setAtivo] = useState(0);
  const lista = useRef(null);
  const caixa = useRef(null);
  const ponteiro = useRef(null);
  const id = useId();
  const pares = NOMES_DOS_IDIOMAS.map(parDoIdioma);

  const abrir = () => {
    setAtivo(Math.max(0, pares.findIndex(([codigo]) => codigo === idioma)));
    setAberta(true);
  };
  const fechar = (devolverFoco) => {
    setAberta(false);
    if (devolverFoco) caixa.current?.querySelector("select")?.focus();
  };
  const escolher = (codigo) => {
    fechar(true);
    if (codigo !== idioma) onIdioma(codigo);
  };

  // Where the pointer was at the page's last pointer move. The document hears a move after the list's own handler
  // (the event bubbles up to it), so while the list handles a move this still holds the one before.
  useEffect(() => {
    const notar = (e) => {
      ponteiro.current = [e.clientX, e.clientY];
    };
    document.addEventListener("mousemove", notar);
    return () => document.removeEventListener("mousemove", notar);
  }, []);

  // Only a pointer that moves takes the active item. A list opened by the keyboard under a resting pointer gets the
  // pointer's enter (and, in some engines, a move at the same spot) a frame later: taking the item then would undo
  // the arrows pressed meanwhile, and Enter would pick the item under the pointer.
  const ponteiroMoveu = (e) => {
    const antes = ponteiro.current;
    return antes !== null && (antes[0] !== e.clientX || antes[1] !== e.clientY);
  };

  // Open, the list takes the focus; a press anywhere else closes it.
  useEffect(() => {
    if (!aberta) return undefined;
    lista.current?.focus();
    const fora = (e) => {
      if (!caixa.current?.contains(e.target)) setAberta(false);
    };
    document.addEventListener("mousedown", fora);
    return () => document.removeEventListener("mousedown", fora);
  }, [aberta]);

  const teclaNaLista = (e) => {
    const ultimo = pares.length - 1;
    const mover = { ArrowDown: ativo + 1, ArrowUp: ativo - 1, Home: 0, End: ultimo }[e.key];
    if (mover !== undefined) setAtivo(Math.min(ultimo, Math.max(0, mover)));
    else if (e.key === "Enter" || e.key === " ") escolher(pares[ativo][0]);
    else if (e.key === "Escape") fechar(true);
    else if (e.key === "Tab") fechar(false);
    else return;
    if (e.key !== "Tab") e.preventDefault();
  };

  return (
    <label className="tb-lang" title={traduzir("tb-idioma")} ref={caixa}>
      <Icone i={ICONES.idioma} s={15} />
      <select
        aria-label={traduzir("tb-idioma")}
        aria-haspopup="listbox"
        aria-expanded={aberta}
        value={idioma}
        onChange={(e) => {
          // A pick made on the list itself (its arrows, an automated pick of an option) closes the popup.
          setAberta(false);
          onIdioma(e.target.value);
        }}
        onMouseDown={(e) => {
          if (e.button !== 0) return;
          e.preventDefault();
          if (aberta) fechar(true);
          else abrir();
        }}
        onKeyDown={(e) => {
          if (ABREM_A_LISTA.has(e.key) || (e.altKey && e.key === "ArrowDown")) {
            e.preventDefault();
            abrir();
          }
        }}
      >
        {pares.map(([codigo, nome]) => (
          <option key={codigo} value={codigo} lang={codigo}>
            {nome}
          </option>
        ))}
      </select>
      {aberta && (
        <ul
          className="tb-lang-lista"
          role="listbox"
          aria-label={traduzir("tb-idioma")}
          aria-activedescendant={`${id}-${ativo}`}
          tabIndex={-1}
          ref={lista}
          onKeyDown={teclaNaLista}
          onBlur={(e) => {
            if (!caixa.current?.contains(e.relatedTarget)) setAberta(false);
          }}
        >
          {pares.map(([codigo, nome], i) => (
            <li
              key={codigo}
              id={`${id}-${i}`}
              role="option"
              lang={codigo}
              aria-selected={codigo === idioma}
              className={i === ativo ? "on" : undefined}
              onMouseMove={(e) => {
                if (ponteiroMoveu(e)) setAtivo(i);
              }}
              onMouseDown={(e) => e.preventDefault()}
              onClick={(e) => {
                e.preventDefault();
                escolher(codigo);
              }}
            >
              {nome}
            </li>
          ))}
        </ul>
      )}
    </label>
  );
}

export default function BarraDeTitulo({ idioma, onIdioma, modoEscuro, onTema }) {
  const janela = (acao) => ponte.controlarJanela(acao).catch(ignorar);
  // Maximised, the middle button restores: its drawing and its name say so.
  const [maximizada, setMaximizada] = useState(false);
  useEffect(() => {
    let vivo = true;
    const inscricao = ponte.ouvirJanela((m) => {
      if (vivo) setMaximizada(m);
    });
    return () => {
      vivo = false;
      inscricao.then((soltar) => soltar(), ignorar);
    };
  }, []);
  return (
    <header className="titlebar" {...ARRASTO}>
      <div className="lockup" {...ARRASTO}>
        <img className="logo" src={logo} alt="" />
        <span className="wordmark">
          Qorvel <b>Photos</b>
        </span>
      </div>
      <span className="tb-sep" />
      <span className="src-chip on">
        <Icone i={ICONES.escudo} s={13} />
        <span>{traduzir("tb-selo")}</span>
      </span>
      <div className="tb-actions" {...ARRASTO}>
        <ListaDeIdiomas idioma={idioma} onIdioma={onIdioma} />
        <button
          type="button"
          className="tb-btn"
          title={traduzir("tb-tema")}
          aria-label={traduzir("tb-tema")}
          onClick={onTema}
        >
          <Icone i={modoEscuro ? ICONES.sol : ICONES.lua} s={15} />
        </button>
      </div>
      <div className="winctl">
        <button type="button" aria-label={traduzir("tb-minimizar")} onClick={() => janela("minimizar")}>
          <svg viewBox="0 0 10 10">
            <path d="M0 5h10" />
          </svg>
        </button>
        <button
          type="button"
          aria-label={traduzir(maximizada ? "tb-restaurar" : "tb-maximizar")}
          onClick={() => janela("maximizar")}
        >
          {maximizada ? (
            <svg viewBox="0 0 10 10">
              <rect x=".5" y="2.5" width="7" height="7" />
              <path d="M2.5 2.5V.5h7v7h-2" />
            </svg>
          ) : (
            <svg viewBox="0 0 10 10">
              <rect x=".5" y=".5" width="9" height="9" />
            </svg>
          )}
        </button>
        <button
          type="button"
          className="close"
          aria-label={traduzir("tb-fechar")}
          onClick={() => janela("fechar")}
        >
          <svg viewBox="0 0 10 10">
            <path d="M0 0l10 10M10 0L0 10" />
          </svg>
        </button>
      </div>
    </header>
  );
}
