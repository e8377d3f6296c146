// The page's icons: line drawings on a 24-unit grid, stroked in the current text colour.
// Each entry of ICONES is one drawing; `Icone` wraps it in the SVG element with the page's look.

export const ICONES = {
  // several pictures: a photo with a second one behind it
  fotos: (
    <>
      <rect x="7" y="3" width="14" height="14" rx="2" />
      <path d="M3 7v12a2 2 0 0 0 2 2h12" />
      <circle cx="11.5" cy="7.5" r="1.5" />
      <path d="M21 13l-3.5-3.5L10 17" />
    </>
  ),
  // two overlapping sheets
  copia: (
    <>
      <rect x="8" y="8" width="13" height="13" rx="2" />
      <path d="M16 8V5a2 2 0 0 0-2-2H5a2 2 0 0 0-2 2v9a2 2 0 0 0 2 2h3" />
    </>
  ),
  // stacked squares
  camadas: (
    <>
      <rect x="3" y="3" width="11" height="11" rx="2" />
      <rect x="10" y="10" width="11" height="11" rx="2" />
    </>
  ),
  // calendar with a clock
  calendarioRelogio: (
    <>
      <path d="M21 10V6a2 2 0 0 0-2-2H5a2 2 0 0 0-2 2v13a2 2 0 0 0 2 2h5" />
      <path d="M16 2v4M8 2v4M3 10h18" />
      <circle cx="17" cy="17" r="4.5" />
      <path d="M17 15v2l1.3 1" />
    </>
  ),
  // calendar with a cross
  calendarioX: (
    <>
      <rect x="3" y="4" width="18" height="17" rx="2" />
      <path d="M16 2v4M8 2v4M3 10h18M10 13.5l4 4M14 13.5l-4 4" />
    </>
  ),
  // folder tree
  arvore: (
    <>
      <path d="M4 3v14a2 2 0 0 0 2 2h3" />
      <path d="M4 8h5" />
      <rect x="10" y="5" width="11" height="6" rx="1.5" />
      <rect x="10" y="15" width="11" height="6" rx="1.5" />
    </>
  ),
  // loader: three quarters of a ring
  carregando: <path d="M21 12a9 9 0 1 1-6.2-8.56" />,
  // octagon with an exclamation mark
  alerta: (
    <>
      <path d="M7.86 2h8.28L22 7.86v8.28L16.14 22H7.86L2 16.14V7.86z" />
      <path d="M12 8v4M12 16h.01" />
    </>
  ),
  // triangle with an exclamation mark
  aviso: (
    <>
      <path d="M10.3 3.9L1.8 18a2 2 0 0 0 1.7 3h17a2 2 0 0 0 1.7-3L13.7 3.9a2 2 0 0 0-3.4 0z" />
      <path d="M12 9v4M12 17h.01" />
    </>
  ),
  setaEsquerda: <path d="M19 12H5M12 19l-7-7 7-7" />,
  setaDireita: <path d="M5 12h14M12 5l7 7-7 7" />,
  // two circling arrows
  atualizar: (
    <>
      <path d="M21 12a9 9 0 0 0-15.5-6.2L3 8.3" />
      <path d="M3 3v5.3h5.3" />
      <path d="M3 12a9 9 0 0 0 15.5 6.2l2.5-2.5" />
      <path d="M21 21v-5.3h-5.3" />
    </>
  ),
  pastaAberta: (
    <>
      <path d="M6 14l1.5-2.9A2 2 0 0 1 9.2 10H20a2 2 0 0 1 1.9 2.5l-1.6 6A2 2 0 0 1 18.4 20H4a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2h3.9a2 2 0 0 1 1.7.9l.8 1.2a2 2 0 0 0 1.7.9H18a2 2 0 0 1 2 2v2" />
    </>
  ),
  pastaMais: (
    <>
      <path d="M20 20a2 2 0 0 0 2-2V8a2 2 0 0 0-2-2h-7.9a2 2 0 0 1-1.7-.9l-.8-1.2A2 2 0 0 0 7.9 3H4a2 2 0 0 0-2 2v13a2 2 0 0 0 2 2z" />
      <path d="M12 10v6M9 13h6" />
    </>
  ),
  // a file with a zipper down its middle
  arquivoZip: (
    <>
      <path d="M14 2H6a2 2 0 0 0-2 2v16a2 2 0 0 0 2 2h12a2 2 0 0 0 2-2V8z" />
      <path d="M14 2v6h6" />
      <path d="M10 4h1M10 7h1M10 10h1M10 13h1" />
      <rect x="9" y="15" width="3" height="4" rx="1" />
    </>
  ),
  // a page with lines of text
  documento: (
    <>
      <path d="M14 2H6a2 2 0 0 0-2 2v16a2 2 0 0 0 2 2h12a2 2 0 0 0 2-2V8z" />
      <path d="M14 2v6h6M8 13h8M8 17h8M8 9h2" />
    </>
  ),
  checkCirculo: (
    <>
      <circle cx="12" cy="12" r="10" />
      <path d="M8 12.5l2.7 2.7L16.5 9.5" />
    </>
  ),
  check: <path d="M5 12l5 5L20 7" />,
  // a square inside a circle: a run stopped before its end
  pararCirculo: (
    <>
      <circle cx="12" cy="12" r="9" />
      <rect x="9" y="9" width="6" height="6" rx="1" />
    </>
  ),
  info: (
    <>
      <circle cx="12" cy="12" r="10" />
      <path d="M12 16v-5M12 8h.01" />
    </>
  ),
  escudo: (
    <>
      <path d="M12 22s8-4 8-10V5l-8-3-8 3v7c0 6 8 10 8 10z" />
      <path d="M9 12l2 2 4-4" />
    </>
  ),
  // the language symbol: a character beside a letter A
  idioma: (
    <>
      <path d="M4 5h8M8 3v2M10 5c-1 4-3.5 7-6 8.5M6 9c1.2 2 3 3.4 5 4" />
      <path d="M13 21l4-9 4 9M14.5 18h5" />
    </>
  ),
  sol: (
    <>
      <circle cx="12" cy="12" r="4" />
      <path d="M12 2v2M12 20v2M4.9 4.9l1.4 1.4M17.7 17.7l1.4 1.4M2 12h2M20 12h2M4.9 19.1l1.4-1.4M17.7 6.3l1.4-1.4" />
    </>
  ),
  lua: <path d="M21 12.8A9 9 0 1 1 11.2 3a7 7 0 0 0 9.8 9.8z" />,
  // a stack of pictures
  pilha: (
    <>
      <rect x="3" y="7" width="14" height="14" rx="2" />
      <path d="M7 3h12a2 2 0 0 1 2 2v12" />
      <path d="M3 17l4-4 4 4 2-2 4 4" />
    </>
  ),
  cadeado: (
    <>
      <rect x="4" y="11" width="16" height="10" rx="2" />
      <path d="M8 11V7a4 4 0 0 1 8 0v4" />
    </>
  ),
  fechar: <path d="M18 6L6 18M6 6l12 12" />,
};

export default function Icone({ i, s = 16, style, w = 2, flip = false }) {
  return (
    <svg
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={w}
      strokeLinecap="round"
      strokeLinejoin="round"
      className={flip ? "flip" : undefined}
      aria-hidden="true"
      style={{ width: s, height: s, flex: "none", ...style }}
    >
      {i}
    </svg>
  );
}

// The turning loader: the style sheet's keyframes `spin`, one turn a second.
export const GIRANDO = { animation: "spin 1s linear infinite" };
