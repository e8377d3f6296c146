import { formatarNumero, nomeDoCaminho, traduzir } from "../idiomas.js";
import { TELAS } from "../telas/telas.js";
import Icone, { ICONES } from "./Icone.jsx";

const FRASE_DO_PASSO = {
  origens: "passo-origens",
  analise: "passo-analise",
  organizar: "passo-organizar",
  pronto: "passo-pronto",
};

// The one-line status under the current step; the first matching rule wins.
function linhaDoPasso(passo, { analise, feito, origens, visao }) {
  switch (passo) {
    case "origens":
      return origens.length > 0 ? traduzir("trilho-lugares", { n: origens.length }) : "";
    case "analise":
      if (analise?.estado === "lendo") return traduzir("trilho-lendo");
      if (analise?.estado === "erro") return traduzir("trilho-erro-ler");
      if (visao !== null) {
        const n = visao.resumo.arquivos;
        return traduzir("trilho-arquivos", { n, qtd: formatarNumero(n) });
      }
      return "";
    case "organizar":
      if (feito.estado === "copiando") return traduzir("trilho-andamento");
      if (feito.estado === "erro") return traduzir("trilho-erro");
      return traduzir("trilho-escolha");
    default:
      return "";
  }
}

export default function Trilho({ tela, analise, feito, origens, visao, children }) {
  const c = TELAS.indexOf(tela);
  return (
    <aside className="rail">
      <div className="rail-label">{traduzir("trilho-titulo")}</div>
      <ol className="steps">
        {TELAS.map((passo, k) => {
          const estado = k < c ? "done" : k === c ? "current" : "todo";
          return (
            <li
              key={passo}
              className={`step ${estado}`}
              aria-current={k === c ? "step" : undefined}
            >
              <span className="dot">
                {k < c ? <Icone i={ICONES.check} s={13} w={3} /> : k + 1}
              </span>
              <div>
                <div className="step-t">{traduzir(FRASE_DO_PASSO[passo])}</div>
                {k === c && (
                  <div className="step-s">
                    {linhaDoPasso(passo, { analise, feito, origens, visao })}
                  </div>
                )}
              </div>
            </li>
          );
        })}
      </ol>
      {origens.length > 0 && c > 0 && (
        <div className="srcbadge on" title={traduzir("origem-dica")}>
          <span className="bi">
            <Icone i={ICONES.pilha} s={18} />
          </span>
          <div style={{ minWidth: 0 }}>
            <span className="sb-l">
              <Icone i={ICONES.cadeado} s={11} />
              {traduzir("origem-rotulo")}
            </span>
            <b>
              {origens.length === 1
                ? nomeDoCaminho(origens[0])
                : traduzir("origem-varias", { n: origens.length })}
            </b>
            <small>{traduzir("origem-so-leitura")}</small>
          </div>
        </div>
      )}
      {children}
    </aside>
  );
}
