import { useId, useState } from "react";
import { ponte } from "../ponte.js";
import { formatarNumero, formatarTamanho, porcentagem, traduzir } from "../idiomas.js";
import Icone, { GIRANDO, ICONES } from "../componentes/Icone.jsx";
import PainelPrevia from "../componentes/PainelPrevia.jsx";
import TextoLtr from "../componentes/TextoLtr.jsx";
import { BarraDeProgresso, CaixaDeErro } from "../componentes/Blocos.jsx";
import { useEsc } from "../componentes/vista.js";
import { BotaoSeguir, BotaoVoltar, Rodape, Tela } from "../componentes/Moldura.jsx";
import { textoDoPasso } from "./telas.js";

const FRASES_DAS_ETAPAS = {
  listando: "etapa-listando",
  lendo: "etapa-lendo",
  comparando: "etapa-comparando",
  copiando: "etapa-copiando",
};

const SEPARADOR = " · ";
const ignorar = () => {};

const parar = () => ponte.cancelar().catch(ignorar);

function VisaoLendo({ p }) {
  const pct = p ? porcentagem(p.feitos, p.total) : null;
  const contas = pct !== null ? traduzir("x-de-y", { x: formatarNumero(p.feitos), y: formatarNumero(p.total) }) : "";
  const titulo = useId();
  useEsc(true, parar);
  const rodape = (
    <Rodape>
      <button type="button" className="btn btn-outline" onClick={parar}>
        {traduzir("cancelar")}
      </button>
    </Rodape>
  );
  return (
    <Tela wrap="wrap lendo" rodape={rodape}>
      <Icone i={ICONES.carregando} s={36} style={GIRANDO} />
      <h1 className="h2" tabIndex={-1} id={titulo}>
        {traduzir((p && FRASES_DAS_ETAPAS[p.etapa]) || "etapa-comecando")}
      </h1>
      {pct !== null && (
        <>
          <div style={{ width: "min(420px, 100%)" }}>
            <BarraDeProgresso pct={pct} rotulo={titulo} texto={contas} />
          </div>
          <p className="muted small num" style={{ marginTop: 6 }} aria-live="polite">
            {contas}
          </p>
        </>
      )}
      {/* the current item: a path while listing, a file name while reading */}
      <p className="muted mono">
        <TextoLtr>{p ? p.atual : ""}</TextoLtr>
      </p>
      <p className="muted small">{traduzir("lendo-nota")}</p>
    </Tela>
  );
}

function VisaoErro({ erro, onVoltar, onTentar }) {
  const vazio = erro.codigo === "vazio";
  const rodape = (
    <Rodape voltar={<BotaoVoltar frase="voltar" onClick={onVoltar} />}>
      <button type="button" className="btn btn-primary" onClick={onTentar}>
        <Icone i={ICONES.atualizar} s={16} />
        {traduzir("tentar-de-novo")}
      </button>
    </Rodape>
  );
  return (
    <Tela rodape={rodape}>
      <div className="eyebrow">{textoDoPasso("analise")}</div>
      <h1 className="h1" tabIndex={-1}>
        {traduzir(vazio ? "erro-vazio-titulo" : "erro-ler-titulo")}
      </h1>
      <CaixaDeErro texto={erro.mensagem} />
      {vazio && <p className="lead">{traduzir("erro-vazio-lead")}</p>}
    </Tela>
  );
}

// The six cards. A card about nothing says so in words, and opens no tab: there would be nothing to preview.
function cartoes(v) {
  const r = v.resumo;
  const albuns = v.albuns.slice(0, 3).join(", ");
  return [
    {
      icone: ICONES.fotos,
      titulo: "cartao-diferentes",
      n: v.unicas,
      sub: traduzir("cartao-diferentes-sub", {
        n: r.arquivos,
        qtd: formatarNumero(r.arquivos),
        tamanho: formatarTamanho(r.bytes),
      }),
      aba: null,
    },
    {
      icone: ICONES.copia,
      titulo: "cartao-iguais",
      n: r.copias_iguais,
      sub:
        r.copias_iguais > 0
          ? traduzir("a-menos", { tamanho: formatarTamanho(r.bytes_iguais) })
          : traduzir("cartao-iguais-nenhuma"),
      aba: "iguais",
    },
    {
      icone: ICONES.camadas,
      titulo: "cartao-parecidas",
      n: r.parecidas,
      sub:
        r.grupos_parecidas > 0
          ? traduzir("cartao-parecidas-sub", { n: r.grupos_parecidas, qtd: formatarNumero(r.grupos_parecidas) })
          : traduzir("cartao-parecidas-nenhuma"),
      aba: "parecidas",
    },
    {
      icone: ICONES.calendarioRelogio,
      titulo: "cartao-datas",
      n: r.datas_corrigidas,
      sub: r.datas_corrigidas > 0 ? traduzir("cartao-datas-sub") : traduzir("cartao-datas-nenhuma"),
      aba: "datas",
    },
    {
      icone: ICONES.calendarioX,
      titulo: "cartao-sem-data",
      n: v.sem_data,
      // with nothing undated, no folder of undated items is made: the card says so instead of naming it
      sub: v.sem_data > 0 ? traduzir("cartao-sem-data-sub", { pasta: traduzir("pasta-sem-data") }) : traduzir("cartao-sem-data-nenhuma"),
      aba: "sem_data",
    },
    {
      icone: ICONES.arvore,
      titulo: "cartao-albuns",
      n: r.albuns,
      sub: albuns !== "" ? albuns : traduzir("cartao-albuns-nenhum"),
      aba: null,
    },
  ];
}

// A card that opens a tab is a toggle button for the keyboard too: a stop of the Tab key, opened
// with Enter or Space (Space without scrolling the page). A card without a tab does nothing and is
// no stop.
function propsDoCartaoComAba(abaDoCartao, abaAberta, setAba) {
  return {
    role: "button",
    tabIndex: 0,
    "aria-pressed": abaDoCartao === abaAberta ? "true" : "false",
    onClick: () => setAba(abaDoCartao),
    onKeyDown: (e) => {
      if (e.key !== "Enter" && e.key !== " ") return;
      e.preventDefault();
      setAba(abaDoCartao);
    },
  };
}

const comAba = (c) => c.aba !== null && c.n > 0;

// The tab open when the result shows: the first card's that has something to preview; none when no card has.
export function abaInicial(v) {
  return cartoes(v).find(comAba)?.aba ?? null;
}

// One of the six cards: its icon, title, number and sub-line.
function Cartao({ c, aba, setAba }) {
  return (
    <div
      className={comAba(c) && c.aba === aba ? "cat card foco" : "cat card"}
      style={comAba(c) ? undefined : { cursor: "default" }}
      {...(comAba(c) ? propsDoCartaoComAba(c.aba, aba, setAba) : {})}
    >
      <span className="cat-ic">
        <Icone i={c.icone} s={20} />
      </span>
      <b>{traduzir(c.titulo)}</b>
      <span className="cat-n num">{formatarNumero(c.n)}</span>
      <span className="cat-s">{c.sub}</span>
    </div>
  );
}

// "5 fotos e 2 vídeos"; a kind with none is left out ("5 fotos").
export function textoDasFotosEVideos(r) {
  if (r.videos === 0) return traduzir("analise-fotos", { n: r.fotos, qtd: formatarNumero(r.fotos) });
  if (r.fotos === 0) return traduzir("analise-videos", { n: r.videos, qtd: formatarNumero(r.videos) });
  return traduzir("analise-fotos-videos", {
    fotos: r.fotos,
    videos: r.videos,
    qfotos: formatarNumero(r.fotos),
    qvideos: formatarNumero(r.videos),
  });
}

function VisaoResultado({ v, aba, setAba, onVoltar, onSeguir }) {
  const r = v.resumo;
  let sobrancelha = textoDoPasso("analise") + SEPARADOR + textoDasFotosEVideos(r);
  if (r.zips !== 0) sobrancelha += SEPARADOR + traduzir("analise-zips", { n: r.zips });

  const rodape = (
    <Rodape
      voltar={<BotaoVoltar frase="analise-outras" onClick={onVoltar} />}
      nota={traduzir("analise-vao", { n: v.unicas, qtd: formatarNumero(v.unicas) })}
    >
      <BotaoSeguir frase="analise-seguir" onClick={onSeguir} />
    </Rodape>
  );

  return (
    <Tela wrap="wrap wide" rodape={rodape}>
      <div className="eyebrow">{sobrancelha}</div>
      <h1 className="h1" tabIndex={-1}>
        {traduzir("analise-titulo")}
      </h1>
      <div className="cats">
        {cartoes(v).map((c) => (
          <Cartao key={c.titulo} c={c} aba={aba} setAba={setAba} />
        ))}
      </div>
      {r.com_problema > 0 && (
        <div className="avisos">
          <div className="freeopt">
            <Icone i={ICONES.aviso} s={16} />
            <span>
              {traduzir("analise-com-problema", {
                n: r.com_problema,
                qtd: formatarNumero(r.com_problema),
              })}
            </span>
          </div>
        </div>
      )}
      {aba !== null && <PainelPrevia key={aba} aba={aba} />}
    </Tela>
  );
}

export default function TelaAnalise({ analise, onVoltar, onTentar, onSeguir }) {
  // The open preview tab is the screen's own: until a card is picked, the first one with something to show.
  const [abaEscolhida, setAba] = useState(null);
  if (analise === null || analise.estado === "lendo") return <VisaoLendo p={analise?.p ?? null} />;
  if (analise.estado === "erro")
    return <VisaoErro erro={analise.erro} onVoltar={onVoltar} onTentar={onTentar} />;
  const aba = abaEscolhida ?? abaInicial(analise.v);
  return <VisaoResultado v={analise.v} aba={aba} setAba={setAba} onVoltar={onVoltar} onSeguir={onSeguir} />;
}
