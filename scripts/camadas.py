#!/usr/bin/env python3
"""Checks that the includes of the libraries point one way: down.

Inside libs/fotos/src a folder includes its own headers and those of the folders below it in ORDEM, never one
above; the engine's public headers (libs/fotos/include/fotos) sit at the level of the folder that owns them.
libs/nucleo includes nothing of the engine; neither library includes the window layer (GTK, WebKit,
libs/plataforma) or the program (apps/).

A back-edge still waiting to be removed is listed in scripts/camadas_excecoes.txt, one per line:
    <file> <include>    # why it is still there
A listed edge that is gone fails too, so that the list only shrinks and stays true.

    python3 scripts/camadas.py        exit 0 when every include points the right way, 1 otherwise
"""
import pathlib
import re
import sys

RAIZ = pathlib.Path(__file__).resolve().parent.parent
FONTES = RAIZ / "libs/fotos/src"
PUBLICOS = RAIZ / "libs/fotos/include/fotos"
EXCECOES = RAIZ / "scripts/camadas_excecoes.txt"

# From the bottom up. base: model, time, bytes, threads; exif: the Exif block; datas: dates from Exif, names and
# side files; zip: archives; leitura: the content reader (a file or an archive entry); imagem: decoders, reduction,
# thumbnails; analise: scan, item reader, groups, orders; relatorio: journal and reports; organizar: the run that
# copies and writes them.
ORDEM = ["base", "exif", "datas", "zip", "leitura", "imagem", "analise", "relatorio", "organizar"]

# Each public header at the level of the folder that implements it (or, for plain types, of base).
NIVEL_PUBLICO = {
    "modelo.hpp": "base",
    "progresso.hpp": "base",
    "json.hpp": "base",
    "organizacao.hpp": "base",
    "diario.hpp": "base",
    "imagem.hpp": "imagem",
    "analise.hpp": "analise",
    "organizar.hpp": "organizar",
}

# What neither library may include: the window layer and the program.
PROIBIDOS = [
    (re.compile(r"^(gtk|gdk|gdk-pixbuf|webkit2?|webkitdomdefines|JavaScriptCore|jsc)/"), "GTK/WebKit"),
    (re.compile(r"^plataforma/"), "libs/plataforma"),
    (re.compile(r"^qorvel_photos_app/|^(\.\./)*apps/"), "apps/"),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
CPP = {".cpp", ".hpp", ".h", ".cc"}


def includes(arquivo):
    with open(arquivo, encoding="utf-8", errors="replace") as f:
        for numero, linha in enumerate(f, 1):
            m = INCLUDE.match(linha)
            if m:
                yield numero, m.group(2)


def relativo(p):
    return p.relative_to(RAIZ).as_posix()


def fontes(pasta):
    return sorted(p for p in pasta.rglob("*") if p.suffix in CPP and p.is_file())


def ler_excecoes():
    excecoes = {}
    if not EXCECOES.exists():
        return excecoes
    for numero, linha in enumerate(EXCECOES.read_text(encoding="utf-8").splitlines(), 1):
        texto = linha.split("#", 1)[0].split()
        if not texto:
            continue
        if len(texto) != 2 or "#" not in linha:
            sys.exit(f"camadas: {relativo(EXCECOES)}:{numero}: expected '<file> <include>  # why', got: {linha}")
        excecoes[(texto[0], texto[1])] = numero
    return excecoes


def main():
    erros = []
    usadas = set()
    excecoes = ler_excecoes()
    ordem = " < ".join(ORDEM)

    def quebra(arquivo, numero, incluido, motivo):
        chave = (relativo(arquivo), incluido)
        if chave in excecoes:
            usadas.add(chave)
            return
        erros.append(f'{relativo(arquivo)}:{numero}: #include "{incluido}": {motivo}')

    pastas = sorted(p.name for p in FONTES.iterdir() if p.is_dir())
    for pasta in pastas:
        if pasta not in ORDEM:
            erros.append(f"libs/fotos/src/{pasta}/: a folder with no place in the order ({ordem}): add it to "
                         "ORDEM in scripts/camadas.py")
    for h in sorted(PUBLICOS.glob("*.hpp")):
        if h.name not in NIVEL_PUBLICO:
            erros.append(f"{relativo(h)}: a public header with no level: add it to NIVEL_PUBLICO in "
                         "scripts/camadas.py")
    if erros:
        return erros, {}, usadas  # the rest would be checked against the wrong order

    def nivel(incluido, arquivo):
        """The folder an include of the engine belongs to, or None for anything else."""
        partes = incluido.split("/")
        if len(partes) == 2 and partes[0] == "fotos":
            return NIVEL_PUBLICO.get(partes[1])
        if len(partes) >= 2 and partes[0] in ORDEM and (FONTES / incluido).exists():
            return partes[0]
        if len(partes) == 1 and (arquivo.parent / incluido).exists():
            if arquivo.is_relative_to(FONTES):
                return arquivo.relative_to(FONTES).parts[0]
            if arquivo.is_relative_to(PUBLICOS):
                return NIVEL_PUBLICO.get(incluido)
        return None

    # The engine: sources by folder, public headers by their level.
    for arquivo in fontes(FONTES) + fontes(PUBLICOS):
        if arquivo.is_relative_to(FONTES):
            origem = arquivo.relative_to(FONTES).parts[0]
        else:
            origem = NIVEL_PUBLICO[arquivo.name]
        for numero, incluido in includes(arquivo):
            destino = nivel(incluido, arquivo)
            if destino is not None and ORDEM.index(destino) > ORDEM.index(origem):
                quebra(arquivo, numero, incluido, f"{origem} may not include {destino}, which lies above it ({ordem})")

    # Both libraries, tests included: nothing of the window or the program; the core nothing of the engine.
    for biblioteca in ("libs/nucleo", "libs/fotos"):
        for arquivo in fontes(RAIZ / biblioteca):
            for numero, incluido in includes(arquivo):
                for padrao, nome in PROIBIDOS:
                    if padrao.search(incluido):
                        quebra(arquivo, numero, incluido, f"{biblioteca} may not include {nome}")
                if biblioteca == "libs/nucleo" and (incluido.startswith("fotos/") or
                                                    incluido.split("/")[0] in ORDEM):
                    quebra(arquivo, numero, incluido, "libs/nucleo lies below the engine and may not include it")
    return erros, excecoes, usadas


if __name__ == "__main__":
    erros, excecoes, usadas = main()
    for chave, numero in sorted(excecoes.items(), key=lambda e: e[1]):
        if chave not in usadas:
            erros.append(f"{relativo(EXCECOES)}:{numero}: {chave[0]} no longer includes {chave[1]} against the "
                         "order: delete the line")
    for e in erros:
        print(f"camadas: {e}", file=sys.stderr)
    sys.exit(1 if erros else 0)
