// A checkbox drawn by the page: the whole element toggles on a click or on the space key.
export default function CaixaOpcao({ marcada, onMarcar, children }) {
  return (
    <div
      className="consent"
      role="checkbox"
      aria-checked={marcada ? "true" : "false"}
      tabIndex={0}
      onClick={() => onMarcar(!marcada)}
      onKeyDown={(e) => {
        if (e.key === " ") {
          e.preventDefault();
          onMarcar(!marcada);
        }
      }}
    >
      <span className="cbox">
        <svg viewBox="0 0 24 24" fill="none" stroke="currentColor" aria-hidden="true">
          <path d="M5 12l5 5L20 7" />
        </svg>
      </span>
      <p>{children}</p>
    </div>
  );
}
