import { useEffect, useState } from "react";
import { aplicarIdioma, idiomaInicial, traduzir } from "./idiomas.js";
import BarraDeTitulo from "./componentes/BarraDeTitulo.jsx";
import Trilho from "./componentes/Trilho.jsx";
import TelaOrigens from "./telas/TelaOrigens.jsx";
import TelaAnalise from "./telas/TelaAnalise.jsx";
import TelaOrganizar from "./telas/TelaOrganizar.jsx";
import TelaPronto from "./telas/TelaPronto.jsx";
import { ponte, textoDaRejeicao } from "./ponte.js";
import { erroDaAnalise } from "./componentes/regras.js";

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

export default function Aplicativo() {
  const [tela, setTela] = useState("origens");
  const [origens, setOrigens] = useState([]);
  const [analise, setAnalise] = useState(null);
  const [feito, setFeito] = useState({ estado: "escolhendo" });
  const [tema, setTema] = useState(lerTema);
  const [sobre, setSobre] = useState(null);
  const [destino, setDestino] = useState("");
  const [separar, setSeparar] = useState(true);
  const [usarArquivo, setUsarArquivo] = useState(false);
  const [idioma, setIdioma] = useState(() => {
    const codigo = idiomaInicial();
    aplicarIdioma(codigo, false);
    return codigo;
  });

  const visao = analise && analise.estado === "ok" ? analise.v : null;
  const modoEscuro = tema === "escuro" || (tema === null && sistemaEscuro());

  // The native side words its texts (errors, folder names, reports) in the page's language.
  useEffect(() => {
    ponte.definirIdioma(idioma).catch(ignorar);
  }, [idioma]);

  useEffect(() => {
    ponte.sobre().then((s) => {
      setSobre(s);
      setDestino((atual) =>
        typeof atual === "string" && atual !== "" ? atual : (s?.pasta_sugerida ?? atual),
      );
    }, ignorar);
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

  // Reports are applied to the state current when they arrive: one that comes after its run ended
  // (a late report, a cancel, a start over) changes nothing.
  useEffect(() => {
    const lendo = ponte.ouvirLendo((p) =>
      setAnalise((a) => (a && a.estado === "lendo" ? { estado: "lendo", p } : a)),
    );
    const organizando = ponte.ouvirOrganizando((p) =>
      setFeito((f) => (f.estado === "copiando" ? { estado: "copiando", p } : f)),
    );
    return () => {
      lendo.then((soltar) => soltar(), ignorar);
      organizando.then((soltar) => soltar(), ignorar);
    };
  }, []);

  const iniciarAnalise = (lista) => {
    setTela("analise");
    setAnalise({ estado: "lendo", p: null });
    ponte.analisar(lista).then(
      (v) => setAnalise({ estado: "ok", v }),
      (motivo) => {
        const erro = erroDaAnalise(motivo);
        if (erro.codigo === "cancelado") {
          setTela("origens");
          setAnalise(null);
        } else {
          setAnalise({ estado: "erro", erro });
        }
      },
    );
  };

  const iniciarOrganizacao = () => {
    setFeito({ estado: "copiando", p: null });
    ponte.organizar(destino, separar, usarArquivo).then(
      (r) => {
        setFeito({ estado: "ok", r });
        setTela("pronto");
      },
      (motivo) => setFeito({ estado: "erro", erro: textoDaRejeicao(motivo) }),
    );
  };

  const recomecar = () => {
    ponte.fechar().catch(ignorar);
    setAnalise(null);
    setFeito({ estado: "escolhendo" });
    setTela("origens");
  };

  const onIdioma = (codigo) => {
    aplicarIdioma(codigo, true);
    setIdioma(codigo);
  };

  const onTema = () => setTema(modoEscuro ? "claro" : "escuro");

  let conteudo = null;
  if (tela === "origens") {
    conteudo = (
      <TelaOrigens origens={origens} onOrigens={setOrigens} onLer={() => iniciarAnalise(origens)} />
    );
  } else if (tela === "analise") {
    conteudo = (
      <TelaAnalise
        analise={analise}
        onVoltar={recomecar}
        onTentar={() => iniciarAnalise(origens)}
        onSeguir={() => {
          setFeito({ estado: "escolhendo" });
          setTela("organizar");
        }}
      />
    );
  } else if (tela === "organizar" && visao !== null) {
    conteudo = (
      <TelaOrganizar
        visao={visao}
        destino={destino}
        onDestino={setDestino}
        separar={separar}
        onSeparar={setSeparar}
        usarArquivo={usarArquivo}
        onUsarArquivo={setUsarArquivo}
        feito={feito}
        onVoltar={() => setTela("analise")}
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
        <main className="stage">{conteudo}</main>
      </div>
    </div>
  );
}
