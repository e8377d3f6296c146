import { ponte } from "../ponte.js";
import { formatarNumero, formatarTamanho, traduzir } from "../idiomas.js";
import Icone, { ICONES } from "../componentes/Icone.jsx";
import TextoLtr from "../componentes/TextoLtr.jsx";

export const PROBLEMAS_VISIVEIS = 50;

const ignorar = () => {};

function contagem(frase, n) {
  return traduzir(frase, { n, qtd: formatarNumero(n) });
}

function linhas(r) {
  return [
    {
      icone: ICONES.fotos,
      titulo: contagem("pronto-copiadas", r.copiadas),
      sub: traduzir("pronto-copiadas-sub", { tamanho: formatarTamanho(r.bytes) }),
    },
    {
      icone: ICONES.copia,
      titulo: contagem("pronto-iguais", r.iguais_deixadas),
      sub: traduzir("a-menos", { tamanho: formatarTamanho(r.bytes_economizados) }),
    },
    {
      icone: ICONES.camadas,
      titulo: contagem("pronto-parecidas", r.para_revisar),
      sub: traduzir("pronto-parecidas-sub", { pasta: traduzir("pasta-parecidas") }),
    },
    {
      icone: ICONES.calendarioRelogio,
      titulo: contagem("pronto-gravadas", r.datas_gravadas),
      sub: contagem("pronto-gravadas-sub", r.datas_ajustadas),
    },
    {
      icone: ICONES.calendarioX,
      titulo: contagem("pronto-sem-data", r.sem_data),
      sub: traduzir("na-pasta", { pasta: traduzir("pasta-sem-data") }),
    },
    {
      icone: ICONES.arvore,
      titulo: contagem("pronto-albuns", r.albuns),
      sub: traduzir("pronto-albuns-sub", { pasta: traduzir("pasta-albuns") }),
    },
  ];
}

export default function TelaPronto({ r, onRecomecar }) {
  const comProblemas = r.problemas.length > 0;
  return (
    <section className="screen active">
      <div className="scroll">
        <div className="wrap">
          <div className="eyebrow">{traduzir("passo-n", { n: 4, total: 4 })}</div>
          <div className="pronto-cab">
            <span className={comProblemas ? "pronto-ic aviso" : "pronto-ic"}>
              <Icone i={comProblemas ? ICONES.aviso : ICONES.checkCirculo} s={28} />
            </span>
            <div>
              <h1 className="h1">{traduzir(comProblemas ? "pronto-titulo-avisos" : "pronto-titulo")}</h1>
              <p className="lead">{traduzir("pronto-lead")}</p>
            </div>
          </div>
          <div className="card bloco">
            <label className="lic-l">{traduzir("pronto-pasta")}</label>
            <div className="acoes" style={{ marginTop: 6 }}>
              <span className="mono pathbox" style={{ flex: 1, marginTop: 0 }}>
                <TextoLtr>{r.pasta}</TextoLtr>
              </span>
              <button
                type="button"
                className="btn btn-primary"
                onClick={() => ponte.abrir(r.pasta).catch(ignorar)}
              >
                <Icone i={ICONES.pastaAberta} s={16} />
                {traduzir("pronto-abrir")}
              </button>
              <button
                type="button"
                className="btn btn-outline"
                onClick={() => ponte.abrir(r.relatorio).catch(ignorar)}
              >
                <Icone i={ICONES.documento} s={16} />
                {traduzir("pronto-relatorio")}
              </button>
            </div>
          </div>
          <div className="card bloco">
            <ul className="itens">
              {linhas(r).map((l) => (
                <li key={l.titulo}>
                  <div className="item">
                    <span className="item-ic">
                      <Icone i={l.icone} s={16} />
                    </span>
                    <span className="item-t">
                      <b>{l.titulo}</b>
                      <small>{l.sub}</small>
                    </span>
                  </div>
                </li>
              ))}
            </ul>
          </div>
          {comProblemas && (
            <div className="card bloco">
              <h2 className="h3">{traduzir("pronto-atencao")}</h2>
              <ul className="itens">
                {r.problemas.slice(0, PROBLEMAS_VISIVEIS).map((pr, i) => (
                  <li key={i}>
                    <div className="item">
                      <span className="item-ic">
                        <Icone i={ICONES.aviso} s={16} />
                      </span>
                      <span className="item-t">
                        <b>
                          <TextoLtr>{pr.item}</TextoLtr>
                        </b>
                        <small>{pr.motivo}</small>
                      </span>
                    </div>
                  </li>
                ))}
              </ul>
            </div>
          )}
          <div className="freeopt" style={{ margin: "16px 0 0" }}>
            <Icone i={ICONES.info} s={16} />
            <span>{traduzir("pronto-conselho")}</span>
          </div>
        </div>
      </div>
      <footer className="foot">
        <div className="end">
          <button type="button" className="btn btn-outline" onClick={onRecomecar}>
            <Icone i={ICONES.fotos} s={16} />
            {traduzir("pronto-outras")}
          </button>
        </div>
      </footer>
    </section>
  );
}
