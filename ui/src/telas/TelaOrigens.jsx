import { useState } from "react";
import { caminhosEncontrados, caminhosNaoEncontrados, ponte } from "../ponte.js";
import { caminhoParaMostrar, nomeDoCaminho, traduzir } from "../idiomas.js";
import Icone, { ICONES } from "../componentes/Icone.jsx";
import TextoLtr from "../componentes/TextoLtr.jsx";
import LinkDoGuia from "../componentes/LinkDoGuia.jsx";
import { AvisoNaoEncontrado } from "../componentes/Blocos.jsx";
import { BotaoSeguir, Rodape, Tela } from "../componentes/Moldura.jsx";
import { textoDoPasso } from "./telas.js";

const GUIA_TAKEOUT = "baixar-todas-as-fotos-do-google-fotos";

const ehZip = (caminho) => caminho.toLowerCase().endsWith(".zip");

// The current list followed by every picked path not listed yet, in the picker's order.
export function juntarOrigens(atual, escolhidos) {
  const nova = [...atual];
  for (const c of escolhidos) if (!nova.includes(c)) nova.push(c);
  return nova;
}

// One of the two source buttons: a picker with its icon, name and sub-line.
function Disco({ icone, nome, sub, onClick }) {
  return (
    <button type="button" className="disk" onClick={onClick}>
      <div className="disk-top">
        <span className="disk-ic">
          <Icone i={icone} s={22} />
        </span>
        <div>
          <div className="disk-name">{traduzir(nome)}</div>
          <div className="disk-sub">{traduzir(sub)}</div>
        </div>
      </div>
    </button>
  );
}

function LinhaDaOrigem({ caminho, onTirar }) {
  const nome = nomeDoCaminho(caminho);
  return (
    <div className="linha">
      <span className="linha-ic">
        <Icone i={ehZip(caminho) ? ICONES.arquivoZip : ICONES.pastaAberta} s={18} />
      </span>
      <span className="linha-t">
        <b>{nome}</b>
        <small className="mono">
          <TextoLtr>{caminhoParaMostrar(caminho)}</TextoLtr>
        </small>
      </span>
      <button
        type="button"
        className="xbtn"
        aria-label={traduzir("origens-tirar-nome", { nome })}
        title={traduzir("origens-tirar")}
        onClick={onTirar}
      >
        <Icone i={ICONES.fechar} s={14} />
      </button>
    </div>
  );
}

export default function TelaOrigens({ origens, leituraInterrompida = false, organizacaoFalhou = null, onOrigens, onLer }) {
  // The paths of the last pick that named nothing, until the next pick.
  const [naoEncontrados, setNaoEncontrados] = useState(null);
  const adicionar = (escolher, frase) => {
    escolher(traduzir(frase)).then(
      (lista) => {
        setNaoEncontrados(null);
        onOrigens(juntarOrigens(origens, lista));
      },
      (motivo) => {
        // Some of a pick named nothing: those are said, the others listed all the same.
        setNaoEncontrados(caminhosNaoEncontrados(motivo));
        const encontrados = caminhosEncontrados(motivo);
        if (encontrados.length > 0) onOrigens(juntarOrigens(origens, encontrados));
      },
    );
  };
  const tirar = (caminho) => onOrigens(origens.filter((c) => c !== caminho));

  const rodape = (
    <Rodape
      nota={
        <>
          <Icone i={ICONES.escudo} s={15} />
          {traduzir("origens-rodape")}
        </>
      }
    >
      <BotaoSeguir frase="origens-procurar" disabled={origens.length === 0} onClick={onLer} />
    </Rodape>
  );

  return (
    <Tela fundo={<div className="welcome-glow" />} rodape={rodape}>
      <div className="eyebrow">{textoDoPasso("origens")}</div>
      <h1 className="h1" tabIndex={-1}>
        {traduzir("origens-titulo")}
      </h1>
      <p className="lead">{traduzir("origens-lead")}</p>
      {leituraInterrompida && (
        <div className="freeopt parada" role="status">
          <Icone i={ICONES.aviso} s={16} />
          <span>{traduzir("origens-leitura-interrompida")}</span>
        </div>
      )}
      {organizacaoFalhou && (
        <div className="erro-box organizacao-falhou" role="alert">
          <Icone i={ICONES.alerta} s={16} />
          <div>
            <span>{traduzir("origens-organizacao-falhou")}</span>
            {organizacaoFalhou.erro && <span className="motivo">{organizacaoFalhou.erro}</span>}
          </div>
        </div>
      )}
      <div className="disks">
        <Disco
          icone={ICONES.pastaMais}
          nome="origens-pastas"
          sub="origens-pastas-sub"
          onClick={() => adicionar(ponte.escolherPastas, "origens-dialogo-pastas")}
        />
        <Disco
          icone={ICONES.arquivoZip}
          nome="origens-takeout"
          sub="origens-takeout-sub"
          onClick={() => adicionar(ponte.escolherZips, "origens-dialogo-zips")}
        />
      </div>
      {naoEncontrados && <AvisoNaoEncontrado caminhos={naoEncontrados} />}
      <div className="fonte-painel">
        {origens.length === 0 ? (
          <div className="vazio card">
            <Icone i={ICONES.info} s={20} />
            <div>
              <b>{traduzir("origens-dica-titulo")}</b>
              <p>{traduzir("origens-dica")}</p>
              <LinkDoGuia guia={GUIA_TAKEOUT} frase="origens-guia-takeout" />
            </div>
          </div>
        ) : (
          <div className="lista card">
            {origens.map((caminho) => (
              <LinhaDaOrigem key={caminho} caminho={caminho} onTirar={() => tirar(caminho)} />
            ))}
          </div>
        )}
      </div>
    </Tela>
  );
}
