import { useEffect, useId, useRef, useState } from "react";
import { ponte } from "../ponte.js";
import {
  FRASE_DA_FONTE,
  formatarDataHora,
  formatarNumero,
  formatarTamanho,
  traduzir,
} from "../idiomas.js";
import Icone, { GIRANDO, ICONES } from "./Icone.jsx";
import TextoLtr from "./TextoLtr.jsx";
import LinkDoGuia from "./LinkDoGuia.jsx";
import { ehMiniatura, textoDaExtensao, textoDasMedidas } from "./regras.js";

export const PAGINA_PREVIA = 24;

export const ABAS_DA_PREVIA = {
  iguais: { grupos: true, titulo: "aba-iguais", explica: "aba-iguais-explica", outra: "marca-copia" },
  parecidas: {
    grupos: true,
    titulo: "aba-parecidas",
    explica: "aba-parecidas-explica",
    outra: "marca-revisar",
  },
  datas: { grupos: false, titulo: "aba-datas", explica: "aba-datas-explica" },
  sem_data: { grupos: false, titulo: "aba-sem-data", explica: "aba-sem-data-explica" },
};

const GUIA_SEM_DATA = "google-takeout-fotos-sem-data";
const ignorar = () => {};

// The tooltip's date line: the date and where it came from in one phrase, or only that there is none (the date and
// its source would both say so).
export function linhaDaDataDaDica(f) {
  const fonte = FRASE_DA_FONTE[f.fonte_data];
  if (f.data === null || f.data === undefined || f.data === "" || fonte === undefined || fonte === FRASE_DA_FONTE.nenhuma)
    return traduzir("mini-sem-data");
  return traduzir("mini-data", { data: formatarDataHora(f.data), fonte: traduzir(fonte) });
}

export function FotoPrevia({ f, marca, fraca = false }) {
  const [miniatura, setMiniatura] = useState(null);
  const caixa = useRef(null);
  const idDaDica = useId();

  // Ask for the thumbnail once, the first time the picture box shows; a tile that never shows asks nothing.
  useEffect(() => {
    const alvo = caixa.current;
    if (!alvo || typeof IntersectionObserver === "undefined") return undefined;
    let vivo = true;
    const observador = new IntersectionObserver((entradas) => {
      if (!entradas.some((e) => e.isIntersecting)) return;
      observador.disconnect();
      ponte.miniatura(f.indice).then((url) => {
        if (vivo && ehMiniatura(url)) setMiniatura(url);
      }, ignorar);
    });
    observador.observe(alvo);
    return () => {
      vivo = false;
      observador.disconnect();
    };
  }, [f.indice]);

  const medidas = textoDasMedidas(f.largura, f.altura);
  const tamanho = formatarTamanho(f.tamanho);
  const data = formatarDataHora(f.data);
  const linhaDaData = linhaDaDataDaDica(f);
  const dica = [f.onde, medidas + tamanho, linhaDaData].join("\n");

  // A stop of the Tab key: focused, the tile shows over its picture what the pointer's tooltip shows.
  return (
    <figure className={fraca ? "foto fraca" : "foto"} title={dica} tabIndex={0} aria-describedby={idDaDica}>
      <div className="mini-foto" ref={caixa}>
        {miniatura !== null ? (
          <img src={miniatura} alt={f.nome} />
        ) : (
          <span className="mini-ext">{textoDaExtensao(f.nome)}</span>
        )}
        {typeof marca === "string" && marca !== "" && (
          <span className={fraca ? "mini-marca" : "mini-marca fica"}>{marca}</span>
        )}
        <span className="mini-dica" id={idDaDica}>
          <TextoLtr>{f.onde}</TextoLtr>
          <small>
            <TextoLtr>{medidas + tamanho}</TextoLtr>
          </small>
          <small>{linhaDaData}</small>
        </span>
      </div>
      <figcaption>
        <b>{f.nome}</b>
        <small>{data}</small>
        <small>
          <TextoLtr>{medidas + tamanho}</TextoLtr>
        </small>
      </figcaption>
    </figure>
  );
}

export default function PainelPrevia({ aba }) {
  const def = ABAS_DA_PREVIA[aba];
  const [grupos, setGrupos] = useState([]);
  const [total, setTotal] = useState(0);
  // The first page is asked for as the panel is created, so the panel starts loading.
  const [carregando, setCarregando] = useState(true);
  const vivo = useRef(true);

  // Asks for the page that starts at `inicio`; the caller has set loading.
  const pedir = (inicio) => {
    ponte
      .previa(aba, inicio, PAGINA_PREVIA)
      .then((pagina) => {
        if (!vivo.current) return;
        // A reply without a list of groups counts as a failed call: nothing changes.
        if (!Array.isArray(pagina?.grupos)) return;
        setTotal(pagina.total);
        setGrupos((atuais) => (inicio === 0 ? pagina.grupos : [...atuais, ...pagina.grupos]));
      })
      .catch(ignorar)
      .finally(() => {
        if (vivo.current) setCarregando(false);
      });
  };

  useEffect(() => {
    vivo.current = true;
    pedir(0);
    return () => {
      vivo.current = false;
    };
    // the panel fetches its first page once; a new tab gets a new panel
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const x = formatarNumero(Math.min(grupos.length, total));
  const y = formatarNumero(total);
  const cabeca = def.grupos
    ? traduzir("previa-x-de-y-grupos", { x, y, n: total })
    : traduzir("x-de-y", { x, y, n: total });

  return (
    <div className="previa-cat card">
      <div className="previa-cab">
        <b>{traduzir(def.titulo)}</b>
        {total > 0 && <span className="muted small">{cabeca}</span>}
      </div>
      <p className="muted small" style={{ margin: "0 0 12px" }}>
        {traduzir(def.explica, { pasta: traduzir("pasta-parecidas") })}
      </p>
      {total === 0 && !carregando && <p className="muted small">{traduzir("previa-vazio")}</p>}
      {def.grupos ? (
        <ul className="itens">
          {grupos.map((g) => (
            <li className="grupo" key={g.fica.indice}>
              <FotoPrevia f={g.fica} marca={traduzir("marca-fica")} />
              {g.outras.map((o) => (
                <FotoPrevia key={o.indice} f={o} marca={traduzir(def.outra)} fraca />
              ))}
            </li>
          ))}
        </ul>
      ) : (
        <div className="grade">
          {grupos.map((g) => (
            <FotoPrevia key={g.fica.indice} f={g.fica} />
          ))}
        </div>
      )}
      {grupos.length < total && (
        <button
          type="button"
          className="btn btn-outline"
          style={{ margin: "12px auto 0", display: "flex" }}
          disabled={carregando}
          onClick={() => {
            setCarregando(true);
            pedir(grupos.length);
          }}
        >
          {carregando && <Icone i={ICONES.carregando} s={16} style={GIRANDO} />}
          {traduzir("previa-mais")}
        </button>
      )}
      {aba === "sem_data" && total > 0 && (
        <LinkDoGuia guia={GUIA_SEM_DATA} frase="previa-por-que" style={{ marginTop: 10 }} />
      )}
    </div>
  );
}
