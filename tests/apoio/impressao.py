"""What the test suites written in Python (the drives suite, the window's road) look at on disk: the sources before
a run and after it (nothing at a source may change), and the files a library holds."""

import hashlib
import os


def sha256(caminho):
    h = hashlib.sha256()
    with open(caminho, "rb") as f:
        for bloco in iter(lambda: f.read(1 << 20), b""):
            h.update(bloco)
    return h.hexdigest()


def impressao_das_origens(raizes):
    """Every file and folder under the sources (folders or single files): kind, size, mode, times and content
    fingerprint."""
    r = {}
    for raiz in raizes:
        if os.path.isfile(raiz):
            st = os.stat(raiz)
            r[raiz] = (st.st_size, st.st_mode, st.st_mtime_ns, st.st_ctime_ns, sha256(raiz))
            continue
        for pasta, _, arquivos in os.walk(raiz):
            st = os.stat(pasta)
            r[pasta] = ("pasta", st.st_mode, st.st_mtime_ns, st.st_ctime_ns)
            for n in arquivos:
                p = os.path.join(pasta, n)
                st = os.stat(p)
                r[p] = (st.st_size, st.st_mode, st.st_mtime_ns, st.st_ctime_ns, sha256(p))
    return r


def arquivos_sob(raiz):
    """The files under `raiz`, as paths relative to it, sorted."""
    lista = []
    for pasta, _, arquivos in os.walk(raiz):
        for n in arquivos:
            lista.append(os.path.relpath(os.path.join(pasta, n), raiz))
    return sorted(lista)
