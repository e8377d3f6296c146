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
