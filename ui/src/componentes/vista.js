import { useEffect, useRef } from "react";

// An element that appears below the fold of a short window (the copy progress, an error) is
// brought into view the moment it appears; the scroll area moves no further than needed.
// Give the returned ref to the element; `presente` tells whether it is on screen.
export function useTrazerAoSurgir(presente) {
  const ref = useRef(null);
  useEffect(() => {
    if (presente) ref.current?.scrollIntoView?.({ block: "nearest" });
  }, [presente]);
  return ref;
}

// While `ativo`, the Escape key calls `acao` (the stop of a run, as its stop button does), wherever the focus is.
// A key another control has used already (a list closing its popup) is left to it.
export function useEsc(ativo, acao) {
  useEffect(() => {
    if (!ativo) return undefined;
    const aoTeclar = (e) => {
      if (e.key === "Escape" && !e.defaultPrevented) acao();
    };
    document.addEventListener("keydown", aoTeclar);
    return () => document.removeEventListener("keydown", aoTeclar);
  }, [ativo, acao]);
}
