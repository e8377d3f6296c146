import { ponte } from "../ponte.js";
import { linkDoGuia, nomeDoCaminho, traduzir } from "../idiomas.js";
import Icone, { ICONES } from "../componentes/Icone.jsx";
import TextoLtr from "../componentes/TextoLtr.jsx";

const GUIA_TAKEOUT = "baixar-todas-as-fotos-do-google-fotos";

const ehZip = (caminho) => caminho.toLowerCase().endsWith(".zip");

// The current list followed by every picked path not listed yet, in the picker's order.
export function juntarOrigens(atual, escolhidos) {
  const nova = [...atual];
  for (const c of escolhidos) if (!nova.includes(c)) nova.push(c);
  return nova;
}

const ignorar = () => {};

export default function TelaOrigens({ origens, onOrigens, onLer }) {
  const adicionar = (escolher, frase) => {
    escolher(traduzir(frase)).then((lista) => onOrigens(juntarOrigens(origens, lista)), ignorar);
  };
  const tirar = (caminho) => onOrigens(origens.filter((c) => c !== caminho));

  return (
    <section className="screen active">
      <div className="scroll">
        <div className="wrap" style={{ position: "relative" }}>
          <div className="welcome-glow" />
          <div className="eyebrow">{traduzir("passo-n", { n: 1, total: 4 })}</div>
          <h1 className="h1">{traduzir("origens-titulo")}</h1>
          <p className="lead">{traduzir("origens-lead")}</p>
          <div className="disks">
            <button
              type="button"
              className="disk"
              onClick={() => adicionar(ponte.escolherPastas, "origens-dialogo-pastas")}
            >
              <div className="disk-top">
                <span className="disk-ic">
                  <Icone i={ICONES.pastaMais} s={22} />
                </span>
                <div>
                  <div className="disk-name">{traduzir("origens-pastas")}</div>
                  <div className="disk-sub">{traduzir("origens-pastas-sub")}</div>
                </div>
              </div>
            </button>
            <button
              type="button"
              className="disk"
              onClick={() => adicionar(ponte.escolherZips, "origens-dialogo-zips")}
            >
              <div className="disk-top">
                <span className="disk-ic">
                  <Icone i={ICONES.arquivoZip} s={22} />
                </span>
                <div>
                  <div className="disk-name">{traduzir("origens-takeout")}</div>
                  <div className="disk-sub">{traduzir("origens-takeout-sub")}</div>
                </div>
              </div>
            </button>
          </div>
          <div className="fonte-painel">
            {origens.length === 0 ? (
              <div className="vazio card">
                <Icone i={ICONES.info} s={20} />
                <div>
                  <b>{traduzir("origens-dica-titulo")}</b>
                  <p>{traduzir("origens-dica")}</p>
                  <button
                    type="button"
                    className="link"
                    onClick={() => ponte.abrir(linkDoGuia(GUIA_TAKEOUT)).catch(ignorar)}
                  >
                    {traduzir("origens-guia-takeout")} <Icone i={ICONES.setaDireita} s={14} flip />
                  </button>
                </div>
              </div>
            ) : (
              <div className="lista card">
                {origens.map((caminho) => {
                  const nome = nomeDoCaminho(caminho);
                  return (
                    <div className="linha" key={caminho}>
                      <span className="linha-ic">
                        <Icone i={ehZip(caminho) ? ICONES.arquivoZip : ICONES.pastaAberta} s={18} />
                      </span>
                      <span className="linha-t">
                        <b>{nome}</b>
                        <small className="mono">
                          <TextoLtr>{caminho}</TextoLtr>
                        </small>
                      </span>
                      <button
                        type="button"
                        className="xbtn"
                        aria-label={traduzir("origens-tirar-nome", { nome })}
                        title={traduzir("origens-tirar")}
                        onClick={() => tirar(caminho)}
                      >
                        <Icone i={ICONES.fechar} s={14} />
                      </button>
                    </div>
                  );
                })}
              </div>
            )}
          </div>
        </div>
      </div>
      <footer className="foot">
        <span className="foot-note">
          <Icone i={ICONES.escudo} s={15} />
          {traduzir("origens-rodape")}
        </span>
        <div className="end">
          <button
            type="button"
            className="btn btn-primary btn-lg"
            disabled={origens.length === 0}
            onClick={onLer}
          >
            {traduzir("origens-procurar")} <Icone i={ICONES.setaDireita} s={16} flip />
          </button>
        </div>
      </footer>
    </section>
  );
}
