import { useState } from "react";
import { ponte } from "../ponte.js";
import { linkDoGuia, traduzir } from "../idiomas.js";
import Icone, { ICONES } from "./Icone.jsx";
import { AvisoDeCaminhos } from "./Blocos.jsx";
import { useTrazerAoSurgir } from "./vista.js";

// A link to one of the site's guides, opened in the desktop's browser. Where none opens it (no browser set), the
// address is shown whole and selectable, for the person to open by hand, as the done screen does for the library, and
// brought into view (the link sits low in its card); the next click that opens clears it.
export default function LinkDoGuia({ guia, frase, style }) {
  const [naoAberto, setNaoAberto] = useState(null);
  const aviso = useTrazerAoSurgir(naoAberto !== null);
  const abrir = () => {
    const endereco = linkDoGuia(guia);
    ponte.abrir(endereco).then(
      () => setNaoAberto(null),
      () => setNaoAberto(endereco),
    );
  };
  return (
    <>
      <button type="button" className="link" style={style} onClick={abrir}>
        {traduzir(frase)} <Icone i={ICONES.setaDireita} s={14} flip />
      </button>
      {naoAberto && <AvisoDeCaminhos texto={traduzir("guia-abrir-falhou")} caminhos={[naoAberto]} ref={aviso} />}
    </>
  );
}
