import { useEffect, useReducer, useRef, useState } from "react";
import { aplicarIdioma, idiomaInicial, traduzir } from "./idiomas.js";
import BarraDeTitulo from "./componentes/BarraDeTitulo.jsx";
import Trilho from "./componentes/Trilho.jsx";
import TelaOrigens from "./telas/TelaOrigens.jsx";
import TelaAnalise from "./telas/TelaAnalise.jsx";
import TelaOrganizar from "./telas/TelaOrganizar.jsx";
import TelaPronto from "./telas/TelaPronto.jsx";
import { ponte, textoDaRejeicao } from "./ponte.js";
import { erroDaAnalise } from "./componentes/regras.js";
import { ESTADO_INICIAL, fluxo, vistaAtual } from "./fluxo.js";

export { TELAS } from "./telas/telas.js";

const CHAVE_TEMA = "tema";

function lerTema() {
  try {
    const v = window.localStorage.getItem(CHAVE_TEMA);
    return v === "claro" || v === "escuro" ? v : null;
  } catch {
    return null;
  }
}

function sistemaEscuro() {
  try {
    return window.matchMedia("(prefers-color-scheme: dark)").matches;
  } catch {
    return false;
  }
}

const ignorar = () => {};

// While the run of a page that was lost is still stopping, `sobre` is asked again this often, until it has ended.
const INTERVALO_DA_RETOMADA_MS = 300;

// The run of the lost page as `sobre` tells it (ended), in the form the screen flow takes up; null when there is
// nothing to take up.
function execucaoAnterior(anterior) {
  if (!anterior || typeof anterior !== "object" || anterior.terminada !== true) return null;
  const origens = Array.isArray(anterior.origens) ? anterior.origens.filter((o) => typeof o === "string") : [];
  const x = { comando: anterior.comando, origens, ok: anterior.ok === true };
  if (anterior.comando === "organizar") {
    if (x.ok) return { ...x, resposta: anterior.resposta };
    // A job that ended with no reply has no reason to give.
    return { ...x, erro: anterior.resposta == null ? "" : textoDaRejeicao(anterior.resposta) };
  }
  if (x.ok) return { ...x, v: anterior.resposta };
  return { ...x, erro: erroDaAnalise(anterior.resposta) };
}

export default function Aplicativo() {
  const [estado, despachar] = useReducer(fluxo, ESTADO_INICIAL);
  const { tela, origens, analise, feito, sobre, destino, separar, usarArquivo, leituraInterrompida, organizacaoFalhou } =
    estado;
  const [tema, setTema] = useState(lerTema);
  const [idioma, setIdioma] = useState(() => {
    const codigo = idiomaInicial();
    aplicarIdioma(codigo, false);
    return codigo;
  });

  const visao = analise && analise.estado === "ok" ? analise.v : null;
  const vista = vistaAtual(estado);
  const palco = useRef(null);
  const vistaAnterior = useRef(vista);
  const modoEscuro = tema === "escuro" || (tema === null && sistemaEscuro());

  // The native side words its texts (errors, folder names, reports) in the page's language.
  useEffect(() => {
    ponte.definirIdioma(idioma).catch(ignorar);
  }, [idioma]);

  // After each change of screen the focus goes to the new screen's heading, so the keyboard and a screen reader start
  // there and not from the top of the document; the page's first screen leaves the focus where it is.
  useEffect(() => {
    if (vistaAnterior.current === vista) return;
    vistaAnterior.current = vista;
    palco.current?.querySelector("h1")?.focus({ preventScroll: true });
  }, [vista]);

  // `sobre` once; again while the run of a page that was lost before this one is still stopping, so that its end
  // is taken up when it comes.
  useEffect(() => {
    let vivo = true;
    let espera = null;
    const perguntar = () =>
      ponte.sobre().then((s) => {
        if (!vivo) return;
        despachar({ tipo: "sobreRecebido", sobre: s });
        const anterior = s?.execucao_anterior;
        const x = execucaoAnterior(anterior);
        if (x) despachar({ tipo: "execucaoRetomada", x });
        else if (anterior?.terminada === false) espera = setTimeout(perguntar, INTERVALO_DA_RETOMADA_MS);
      }, ignorar);
    perguntar();
    return () => {
      vivo = false;
      clearTimeout(espera);
    };
  }, []);

  useEffect(() => {
    const raiz = document.documentElement;
    raiz.classList.toggle("dark", modoEscuro);
    raiz.classList.toggle("light", !modoEscuro);
    if (tema !== null) {
      try {
        window.localStorage.setItem(CHAVE_TEMA, tema);
      } catch {
        // storage turned off: the choice lasts for this page only
      }
    }
  }, [tema, modoEscuro]);

  useEffect(() => {
    const lendo = ponte.ouvirLendo((p) => despachar({ tipo: "analiseAndou", p }));
    const organizando = ponte.ouvirOrganizando((p) => despachar({ tipo: "organizacaoAndou", p }));
    return () => {
      lendo.then((soltar) => soltar(), ignorar);
      organizando.then((soltar) => soltar(), ignorar);
    };
  }, []);

  const iniciarAnalise = () => {
    despachar({ tipo: "analiseIniciada" });
    ponte.analisar(origens).then(
      (v) => despachar({ tipo: "analiseConcluida", v }),
      (motivo) => despachar({ tipo: "analiseRecusada", erro: erroDaAnalise(motivo) }),
    );
  };

  // The destination and the options as they are at the start.
  const iniciarOrganizacao = () => {
    despachar({ tipo: "organizacaoIniciada" });
    ponte.organizar(destino, separar, usarArquivo).then(
      (r) => despachar({ tipo: "organizacaoConcluida", r }),
      (motivo) => despachar({ tipo: "organizacaoRecusada", erro: textoDaRejeicao(motivo) }),
    );
  };

  const recomecar = () => {
    ponte.fechar().catch(ignorar);
    despachar({ tipo: "recomecou" });
  };

  const onIdioma = (codigo) => {
    aplicarIdioma(codigo, true);
    setIdioma(codigo);
  };

  const onTema = () => setTema(modoEscuro ? "claro" : "escuro");

  let conteudo = null;
  if (tela === "origens") {
    conteudo = (
      <TelaOrigens
        origens={origens}
        leituraInterrompida={leituraInterrompida}
        organizacaoFalhou={organizacaoFalhou}
        onOrigens={(lista) => despachar({ tipo: "origensMudaram", origens: lista })}
        onLer={iniciarAnalise}
      />
    );
  } else if (tela === "analise") {
    conteudo = (
      <TelaAnalise
        analise={analise}
        onVoltar={recomecar}
        onTentar={iniciarAnalise}
        onSeguir={() => despachar({ tipo: "paraOrganizar" })}
      />
    );
  } else if (tela === "organizar" && visao !== null) {
    conteudo = (
      <TelaOrganizar
        visao={visao}
        destino={destino}
        onDestino={(caminho) => despachar({ tipo: "destinoEscolhido", destino: caminho })}
        separar={separar}
        onSeparar={(valor) => despachar({ tipo: "separarMarcado", valor })}
        usarArquivo={usarArquivo}
        onUsarArquivo={(valor) => despachar({ tipo: "usarArquivoMarcado", valor })}
        feito={feito}
        onParar={() => despachar({ tipo: "organizacaoParando" })}
        onVoltar={() => despachar({ tipo: "voltouParaAnalise" })}
        onOrganizar={iniciarOrganizacao}
      />
    );
  } else if (tela === "pronto" && feito.estado === "ok") {
    conteudo = <TelaPronto r={feito.r} onRecomecar={recomecar} />;
  }

  return (
    <div className="app">
      <BarraDeTitulo idioma={idioma} onIdioma={onIdioma} modoEscuro={modoEscuro} onTema={onTema} />
      <div className="body">
        <Trilho tela={tela} analise={analise} feito={feito} origens={origens} visao={visao}>
          <div className="rail-foot">
            <div className="about">
              <b>{traduzir("sobre-versao", { versao: sobre?.versao ?? "" })}</b>
            </div>
          </div>
        </Trilho>
        <main className="stage" ref={palco}>
          {conteudo}
        </main>
      </div>
    </div>
  );
}
