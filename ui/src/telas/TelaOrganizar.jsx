import { useId, useState } from "react";
import { caminhosNaoEncontrados, ponte } from "../ponte.js";
import { formatarNumero, formatarTamanho, porcentagem, traduzir } from "../idiomas.js";
import Icone, { ICONES } from "../componentes/Icone.jsx";
import CaixaOpcao from "../componentes/CaixaOpcao.jsx";
import {
  AvisoNaoEncontrado,
  Bloco,
  BarraDeProgresso,
  CaixaDeCaminho,
  CaixaDeErro,
} from "../componentes/Blocos.jsx";
import { BotaoSeguir, BotaoVoltar, Rodape, Tela } from "../componentes/Moldura.jsx";
import { useEsc, useTrazerAoSurgir } from "../componentes/vista.js";
import { textoDoPasso } from "./telas.js";

const ignorar = () => {};

// The copy progress: the bar, then the file being copied (or that the run is stopping) and the counts beside it.
function Progresso({ p, parando, rotulo, ref }) {
  const pct = (p && porcentagem(p.feitos, p.total)) ?? 0;
  const contas = p ? traduzir("x-de-y", { x: formatarNumero(p.feitos), y: formatarNumero(p.total) }) : "";
  return (
    <Bloco ref={ref}>
      <BarraDeProgresso pct={pct} rotulo={rotulo} texto={contas} />
      <p
        className="muted small"
        style={{ marginTop: 8, display: "flex", justifyContent: "space-between", gap: 12 }}
      >
        <span className="mono" style={{ overflow: "hidden", textOverflow: "ellipsis", whiteSpace: "nowrap" }}>
          {parando ? traduzir("organizar-parando") : p && p.atual ? p.atual : traduzir("organizar-comecando")}
        </span>
        <span className="num" aria-live="polite">
          {contas}
        </span>
      </p>
    </Bloco>
  );
}

export default function TelaOrganizar({
  visao,
  destino,
  onDestino,
  separar,
  onSeparar,
  usarArquivo,
  onUsarArquivo,
  feito,
  onParar,
  onVoltar,
  onOrganizar,
}) {
  const copiando = feito.estado === "copiando";
  const parando = copiando && feito.parando === true;
  const parar = () => {
    if (parando) return;
    onParar?.();
    ponte.cancelar().catch(ignorar);
  };
  const r = visao.resumo;
  const espaco = Math.max(0, r.bytes - r.bytes_iguais);
  // An option about no photo at all is left out: "use the file date on 0 photos" offers nothing.
  const haParecidas = r.parecidas > 0;
  const haSemData = visao.sem_data > 0;
  const biblioteca = traduzir("pasta-biblioteca");
  const progresso = useTrazerAoSurgir(copiando);
  const caixaDeErro = useTrazerAoSurgir(feito.estado === "erro");
  const titulo = useId();
  useEsc(copiando, parar);

  // The path of the last pick that named nothing, until the next pick.
  const [naoEncontrados, setNaoEncontrados] = useState(null);
  const trocar = () => {
    ponte.escolherDestino(traduzir("organizar-dialogo")).then(
      (caminho) => {
        setNaoEncontrados(null);
        if (typeof caminho === "string") onDestino(caminho);
      },
      (motivo) => setNaoEncontrados(caminhosNaoEncontrados(motivo)),
    );
  };

  const rodape = (
    <Rodape voltar={<BotaoVoltar frase="voltar" disabled={copiando} onClick={onVoltar} />}>
      {copiando ? (
        <button type="button" className="btn btn-outline" disabled={parando} onClick={parar}>
          {traduzir("cancelar")}
        </button>
      ) : (
        <BotaoSeguir frase="organizar-tudo" disabled={destino === ""} onClick={onOrganizar} />
      )}
    </Rodape>
  );

  return (
    <Tela rodape={rodape}>
      <div className="eyebrow">{textoDoPasso("organizar")}</div>
      <h1 className="h1" tabIndex={-1} id={titulo}>
        {traduzir(copiando ? "organizar-titulo-copiando" : "organizar-titulo")}
      </h1>
      <p className="lead">{traduzir("organizar-lead", { pasta: biblioteca })}</p>
      <Bloco titulo={traduzir("organizar-criar-em", { pasta: biblioteca })}>
        <CaixaDeCaminho caminho={destino}>
          <button type="button" className="btn btn-outline" disabled={copiando} onClick={trocar}>
            <Icone i={ICONES.pastaAberta} s={16} />
            {traduzir("organizar-trocar")}
          </button>
        </CaixaDeCaminho>
        <p className="muted small" style={{ marginTop: 8 }}>
          {traduzir("organizar-espaco", { tamanho: formatarTamanho(espaco) })}
        </p>
        {naoEncontrados && <AvisoNaoEncontrado caminhos={naoEncontrados} />}
      </Bloco>
      {(haParecidas || haSemData) && (
        <Bloco>
          {haParecidas && (
            <CaixaOpcao marcada={separar} onMarcar={onSeparar}>
              <b>{traduzir("opcao-separar")}</b>{" "}
              {traduzir("opcao-separar-resto", {
                n: r.parecidas,
                qtd: formatarNumero(r.parecidas),
                pasta: traduzir("pasta-parecidas"),
              })}
            </CaixaOpcao>
          )}
          {haSemData && (
            <CaixaOpcao marcada={usarArquivo} onMarcar={onUsarArquivo}>
              <b>{traduzir("opcao-data-arquivo")}</b>{" "}
              {traduzir("opcao-data-arquivo-resto", {
                n: visao.sem_data,
                qtd: formatarNumero(visao.sem_data),
              })}
            </CaixaOpcao>
          )}
        </Bloco>
      )}
      {copiando && <Progresso p={feito.p} parando={parando} rotulo={titulo} ref={progresso} />}
      {feito.estado === "erro" && <CaixaDeErro texto={feito.erro} ref={caixaDeErro} />}
    </Tela>
  );
}
