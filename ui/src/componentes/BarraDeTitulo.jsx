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

export default function BarraDeTitulo({ idioma, onIdioma, modoEscuro, onTema }) {
  const janela = (acao) => ponte.controlarJanela(acao).catch(ignorar);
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
        <label className="tb-lang" title={traduzir("tb-idioma")}>
          <Icone i={ICONES.idioma} s={15} />
          <select
            aria-label={traduzir("tb-idioma")}
            value={idioma}
            onChange={(e) => onIdioma(e.target.value)}
          >
            {NOMES_DOS_IDIOMAS.map((par) => {
              const [codigo, nome] = parDoIdioma(par);
              return (
                <option key={codigo} value={codigo} lang={codigo}>
                  {nome}
                </option>
              );
            })}
          </select>
        </label>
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
        <button type="button" aria-label={traduzir("tb-maximizar")} onClick={() => janela("maximizar")}>
          <svg viewBox="0 0 10 10">
            <rect x=".5" y=".5" width="9" height="9" />
          </svg>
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
