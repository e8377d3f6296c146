import { ponte } from "../ponte.js";
import { formatarNumero, formatarTamanho, porcentagem, traduzir } from "../idiomas.js";
import Icone, { ICONES } from "../componentes/Icone.jsx";
import CaixaOpcao from "../componentes/CaixaOpcao.jsx";
import TextoLtr from "../componentes/TextoLtr.jsx";
import { useTrazerAoSurgir } from "../componentes/vista.js";

const ignorar = () => {};

export default function TelaOrganizar({
  visao,
  destino,
  onDestino,
  separar,
  onSeparar,
  usarArquivo,
  onUsarArquivo,
  feito,
  onVoltar,
  onOrganizar,
}) {
  const copiando = feito.estado === "copiando";
  const p = copiando ? feito.p : null;
  const pct = (p && porcentagem(p.feitos, p.total)) ?? 0;
  const r = visao.resumo;
  const espaco = Math.max(0, r.bytes - r.bytes_iguais);
  const biblioteca = traduzir("pasta-biblioteca");
  const progresso = useTrazerAoSurgir(copiando);
  const caixaDeErro = useTrazerAoSurgir(feito.estado === "erro");

  const trocar = () => {
    ponte.escolherDestino(traduzir("organizar-dialogo")).then((caminho) => {
      if (typeof caminho === "string") onDestino(caminho);
    }, ignorar);
  };

  return (
    <section className="screen active">
      <div className="scroll">
        <div className="wrap">
          <div className="eyebrow">{traduzir("passo-n", { n: 3, total: 4 })}</div>
          <h1 className="h1">
            {traduzir(copiando ? "organizar-titulo-copiando" : "organizar-titulo")}
          </h1>
          <p className="lead">{traduzir("organizar-lead", { pasta: biblioteca })}</p>
          <div className="card bloco">
            <label className="lic-l">{traduzir("organizar-criar-em", { pasta: biblioteca })}</label>
            <div className="acoes" style={{ marginTop: 6 }}>
              <span className="mono pathbox" style={{ flex: 1, marginTop: 0 }}>
                <TextoLtr>{destino}</TextoLtr>
              </span>
              <button type="button" className="btn btn-outline" disabled={copiando} onClick={trocar}>
                <Icone i={ICONES.pastaAberta} s={16} />
                {traduzir("organizar-trocar")}
              </button>
            </div>
            <p className="muted small" style={{ marginTop: 8 }}>
              {traduzir("organizar-espaco", { tamanho: formatarTamanho(espaco) })}
            </p>
          </div>
          <div className="card bloco">
            <CaixaOpcao marcada={separar} onMarcar={onSeparar}>
              <b>{traduzir("opcao-separar")}</b>{" "}
              {traduzir("opcao-separar-resto", {
                n: r.parecidas,
                qtd: formatarNumero(r.parecidas),
                pasta: traduzir("pasta-parecidas"),
              })}
            </CaixaOpcao>
            <CaixaOpcao marcada={usarArquivo} onMarcar={onUsarArquivo}>
              <b>{traduzir("opcao-data-arquivo")}</b>{" "}
              {traduzir("opcao-data-arquivo-resto", {
                n: visao.sem_data,
                qtd: formatarNumero(visao.sem_data),
              })}
            </CaixaOpcao>
          </div>
          {copiando && (
            <div className="card bloco" ref={progresso}>
              <div className="bar">
                <i style={{ width: `${pct}%` }} />
              </div>
              <p
                className="muted small"
                style={{ marginTop: 8, display: "flex", justifyContent: "space-between", gap: 12 }}
              >
                <span
                  className="mono"
                  style={{ overflow: "hidden", textOverflow: "ellipsis", whiteSpace: "nowrap" }}
                >
                  {p && p.atual ? p.atual : traduzir("organizar-comecando")}
                </span>
                <span className="num">
                  {p
                    ? traduzir("x-de-y", { x: formatarNumero(p.feitos), y: formatarNumero(p.total) })
                    : ""}
                </span>
              </p>
            </div>
          )}
          {feito.estado === "erro" && (
            <div className="erro-box" ref={caixaDeErro}>
              <Icone i={ICONES.alerta} s={16} />
              <span>{feito.erro}</span>
            </div>
          )}
        </div>
      </div>
      <footer className="foot">
        <button type="button" className="btn btn-ghost" disabled={copiando} onClick={onVoltar}>
          <Icone i={ICONES.setaEsquerda} s={16} flip />
          {traduzir("voltar")}
        </button>
        <div className="end">
          {copiando ? (
            <button
              type="button"
              className="btn btn-outline"
              onClick={() => ponte.cancelar().catch(ignorar)}
            >
              {traduzir("cancelar")}
            </button>
          ) : (
            <button
              type="button"
              className="btn btn-primary btn-lg"
              disabled={destino === ""}
              onClick={onOrganizar}
            >
              {traduzir("organizar-tudo")} <Icone i={ICONES.setaDireita} s={16} flip />
            </button>
          )}
        </div>
      </footer>
    </section>
  );
}
