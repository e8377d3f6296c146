import { useState } from "react";
import { ponte } from "../ponte.js";
import { formatarNumero, formatarTamanho, traduzir } from "../idiomas.js";
import Icone, { ICONES } from "../componentes/Icone.jsx";
import TextoLtr from "../componentes/TextoLtr.jsx";
import { AvisoDeCaminhos, Bloco, CaixaDeCaminho, ItemDaLista } from "../componentes/Blocos.jsx";
import { Rodape, Tela } from "../componentes/Moldura.jsx";
import { textoDoPasso } from "./telas.js";
import { textoDoMotor } from "../textoDoMotor.js";

export const PROBLEMAS_VISIVEIS = 50;

function contagem(frase, n) {
  return traduzir(frase, { n, qtd: formatarNumero(n) });
}

// The result lines. A line only when it counts something: a line of 0 similar photos "in the folder ..." would point
// at a folder that was never made. With nothing copied, the first line says so in words.
export function linhas(r) {
  const gravadas = r.datas_gravadas > 0;
  const ajustadas = r.datas_ajustadas > 0;
  return [
    r.copiadas > 0
      ? {
          icone: ICONES.fotos,
          titulo: contagem("pronto-copiadas", r.copiadas),
          sub: traduzir("pronto-copiadas-sub", { tamanho: formatarTamanho(r.bytes) }),
        }
      : { icone: ICONES.fotos, titulo: traduzir("pronto-nenhuma-copiada") },
    r.iguais_deixadas > 0 && {
      icone: ICONES.copia,
      titulo: contagem("pronto-iguais", r.iguais_deixadas),
      sub: traduzir("a-menos", { tamanho: formatarTamanho(r.bytes_economizados) }),
    },
    r.para_revisar > 0 && {
      icone: ICONES.camadas,
      titulo: contagem("pronto-parecidas", r.para_revisar),
      sub: traduzir("pronto-parecidas-sub", { pasta: traduzir("pasta-parecidas") }),
    },
    // Dates written inside the JPEGs and file dates set on the copies are counted apart: the line is about the ones
    // that happened.
    gravadas && {
      icone: ICONES.calendarioRelogio,
      titulo: contagem("pronto-gravadas", r.datas_gravadas),
      sub: ajustadas ? contagem("pronto-gravadas-sub", r.datas_ajustadas) : traduzir("pronto-gravadas-motivo"),
    },
    !gravadas &&
      ajustadas && { icone: ICONES.calendarioRelogio, titulo: contagem("pronto-ajustadas", r.datas_ajustadas) },
    r.sem_data > 0 && {
      icone: ICONES.calendarioX,
      titulo: contagem("pronto-sem-data", r.sem_data),
      sub: traduzir("na-pasta", { pasta: traduzir("pasta-sem-data") }),
    },
    r.albuns > 0 && {
      icone: ICONES.arvore,
      titulo: contagem("pronto-albuns", r.albuns),
      sub: traduzir("pronto-albuns-sub", { pasta: traduzir("pasta-albuns") }),
    },
  ].filter(Boolean);
}

// The head of the screen: a run stopped before its end says so first, whatever else happened; then one with problems;
// the plain check mark only for a run that went through cleanly.
function cabecaDoPronto(interrompida, comProblemas) {
  if (interrompida) return { classe: "pronto-ic parada", icone: ICONES.pararCirculo, titulo: "pronto-titulo-interrompida" };
  if (comProblemas) return { classe: "pronto-ic aviso", icone: ICONES.aviso, titulo: "pronto-titulo-avisos" };
  return { classe: "pronto-ic", icone: ICONES.checkCirculo, titulo: "pronto-titulo" };
}

// The report files the run could not write (the disk filled up meanwhile): none in a reply that predates the member.
function relatoriosNaoGravados(r) {
  return Array.isArray(r.relatorios_nao_gravados) ? r.relatorios_nao_gravados : [];
}

export default function TelaPronto({ r, onRecomecar }) {
  const naoGravados = relatoriosNaoGravados(r);
  const semRelatorio = naoGravados.length > 0;
  // The HTML report is offered only where it was written.
  const relatorioGravado = !naoGravados.includes(r.relatorio);
  const comProblemas = r.problemas.length > 0 || semRelatorio;
  // A reply without the member (an older native side) is a run that went to its end.
  const interrompida = r.interrompida === true;
  const naoCopiadas = typeof r.nao_copiadas === "number" ? r.nao_copiadas : 0;
  const cabeca = cabecaDoPronto(interrompida, comProblemas);
  // What the desktop could not open (no program set for folders or for HTML pages), shown with its full path so
  // that the person can open it by hand; cleared by the next click that opens.
  const [naoAberto, setNaoAberto] = useState(null);
  const abrir = (caminho, frase) => {
    ponte.abrir(caminho).then(
      () => setNaoAberto(null),
      () => setNaoAberto({ caminho, frase }),
    );
  };
  const rodape = (
    <Rodape>
      <button type="button" className="btn btn-outline" onClick={onRecomecar}>
        <Icone i={ICONES.fotos} s={16} />
        {traduzir("pronto-outras")}
      </button>
    </Rodape>
  );
  return (
    <Tela rodape={rodape}>
      <div className="eyebrow">{textoDoPasso("pronto")}</div>
      <div className="pronto-cab">
        <span className={cabeca.classe}>
          <Icone i={cabeca.icone} s={28} />
        </span>
        <div>
          <h1 className="h1" tabIndex={-1}>
            {traduzir(cabeca.titulo)}
          </h1>
          <p className="lead">{traduzir("pronto-lead")}</p>
        </div>
      </div>
      {interrompida && naoCopiadas > 0 && (
        <div className="freeopt parada">
          <Icone i={ICONES.aviso} s={16} />
          <span>{contagem("pronto-interrompida", naoCopiadas)}</span>
        </div>
      )}
      {semRelatorio && (
        <div className="freeopt aviso sem-relatorio">
          <Icone i={ICONES.aviso} s={16} />
          <div>
            <span>{traduzir("pronto-relatorios-nao-gravados", { erro: r.erro_relatorios ?? "" })}</span>
            <ul className="nao-gravados">
              {naoGravados.map((c) => (
                <li key={c}>
                  <TextoLtr>{c}</TextoLtr>
                </li>
              ))}
            </ul>
          </div>
        </div>
      )}
      <Bloco titulo={traduzir("pronto-pasta")}>
        <CaixaDeCaminho caminho={r.pasta}>
          <button
            type="button"
            className="btn btn-primary"
            onClick={() => abrir(r.pasta, "pronto-abrir-falhou-pasta")}
          >
            <Icone i={ICONES.pastaAberta} s={16} />
            {traduzir("pronto-abrir")}
          </button>
          {relatorioGravado && (
            <button
              type="button"
              className="btn btn-outline"
              onClick={() => abrir(r.relatorio, "pronto-abrir-falhou-relatorio")}
            >
              <Icone i={ICONES.documento} s={16} />
              {traduzir("pronto-relatorio")}
            </button>
          )}
        </CaixaDeCaminho>
        {naoAberto && <AvisoDeCaminhos texto={traduzir(naoAberto.frase)} caminhos={[naoAberto.caminho]} />}
      </Bloco>
      <Bloco>
        <ul className="itens">
          {linhas(r).map((l) => (
            <ItemDaLista key={l.titulo} icone={l.icone} titulo={l.titulo} sub={l.sub} />
          ))}
        </ul>
      </Bloco>
      {comProblemas && (
        <Bloco>
          <h2 className="h3">{traduzir("pronto-atencao")}</h2>
          <ul className="itens">
            {r.problemas.slice(0, PROBLEMAS_VISIVEIS).map((pr, i) => (
              // a problem's location is a path: it reads left to right in every language
              <ItemDaLista
                key={i}
                icone={ICONES.aviso}
                titulo={<TextoLtr>{pr.item}</TextoLtr>}
                sub={textoDoMotor(pr.motivo)}
              />
            ))}
          </ul>
        </Bloco>
      )}
      <div className="freeopt" style={{ margin: "16px 0 0" }}>
        <Icone i={ICONES.info} s={16} />
        <span>{traduzir("pronto-conselho")}</span>
      </div>
    </Tela>
  );
}
