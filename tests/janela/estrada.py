"""The road of one analysis and one organisation, through the real program, as a person goes it.

Registered with rodar.py's runner (same driver, same options, same closing line). Each road starts the program, picks
a generated collection through the scripted pickers, clicks the page's own buttons, and then checks what was written
on disk: the new library, its reports and journal, and the sources, which must not have changed.

The collection (written by the helper gerar_arquivos, built with the program) is known file by file: `colecao()` says,
for every source file, what it holds and where its copy must end up.
"""

import datetime
import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import time
import sys
import zipfile

import rodar
from rodar import capturar, escolhas, esperar_pagina, igual, sessao, teste
from webdriver import ErroWebDriver

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "apoio"))
from impressao import arquivos_sob, impressao_das_origens, sha256  # noqa: E402  (shared by the suites)

RAIZ_DO_PROJETO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PREFIXO_MINIATURA = "data:image/jpeg;base64,"
SEPARADOR_ZIP = " \u203a "
MTIME_PADRAO = (2024, 5, 1, 12, 0, 0)
NOME_DO_ZIP = "takeout-20240601T101010Z-001.zip"


# ---- the collection

def epoca(y, m, d, hh=12, mm=0, ss=0):
    """Seconds since the epoch of a local date and time (the program and this test share TZ)."""
    return int(time.mktime((y, m, d, hh, mm, ss, 0, 0, -1)))


def jpeg(largura, altura, semente, exif=None, comentario=None):
    j = {"largura": largura, "altura": altura, "semente": semente}
    if exif:
        j["exif"] = exif
    if comentario:
        j["comentario"] = comentario
    return {"jpeg": j}


def png(largura, altura, semente):
    return {"png": {"largura": largura, "altura": altura, "semente": semente}}


def video(tamanho, semente):
    return {"bytes": {"tamanho": tamanho, "semente": semente}}


def lateral(quando, titulo=None):
    """A Takeout side file: when the photo was taken (a local time here), as a UTC Unix time."""
    t = epoca(quando.year, quando.month, quando.day, quando.hour, quando.minute, quando.second)
    j = {"photoTakenTime": {"timestamp": str(t), "formatted": quando.isoformat()}}
    if titulo:
        j["title"] = titulo
    return {"texto": json.dumps(j)}


class Arq:
    """One source file (or one entry of the Takeout zip) and what the road expects of it.

    `destino`: where its copy goes: ("mes", datetime), ("sem_data",), ("grupo", n); None when it is left out as an
    exact copy of `copia_de` or cannot be read (`erro`). `data`/`fonte`: the item's date and date source after the
    organisation (file dates used). `gravada`: the copy gets the date written in. `miniatura`: the preview shows a
    decoded thumbnail of it.
    """

    def __init__(self, onde, conteudo, destino=None, data=None, fonte="nenhuma", gravada=False, albuns=(),
                 mtime=MTIME_PADRAO, miniatura=True, copia_de=None, erro=False, aba_datas=False, sem_data=False,
                 estragar=False):
        self.onde = onde
        self.conteudo = conteudo
        self.destino = destino
        self.data = data
        self.fonte = fonte
        self.gravada = gravada
        self.albuns = list(albuns)
        self.mtime = mtime
        self.miniatura = miniatura
        self.copia_de = copia_de
        self.erro = erro
        self.aba_datas = aba_datas  # a kept item in the preview's dates tab
        self.sem_data = sem_data    # a kept item without date in the analysis
        self.estragar = estragar

    @property
    def no_zip(self):
        return self.onde.startswith("Takeout/")

    @property
    def nome(self):
        return self.onde.rsplit("/", 1)[-1]


def dt(*a):
    return datetime.datetime(*a)


def mes(d):
    return ("mes", d)


T1 = dt(2019, 8, 10, 11, 0, 0)
T2 = dt(2019, 8, 11, 16, 20, 0)
T3 = dt(2020, 1, 15, 9, 5, 0)
CAMERA = "Câmera"
CELULAR = "Celular antigo"


def colecao():
    c = [
        Arq(f"{CAMERA}/DSC_0001.JPG", jpeg(640, 480, 1, exif="2018:07:14 09:30:00"),
            mes(dt(2018, 7, 14, 9, 30)), dt(2018, 7, 14, 9, 30), "exif", mtime=(2018, 7, 14, 9, 30, 0)),
        Arq(f"{CAMERA}/IMG_20190102_123045.jpg", jpeg(480, 360, 2),
            mes(dt(2019, 1, 2, 12, 30, 45)), dt(2019, 1, 2, 12, 30, 45), "nome", gravada=True, aba_datas=True),
        Arq(f"{CAMERA}/Screenshot_2019-03-05-08-15-00.png", png(400, 300, 3),
            mes(dt(2019, 3, 5, 8, 15)), dt(2019, 3, 5, 8, 15), "nome", aba_datas=True),
        Arq(f"{CAMERA}/praia.jpg", jpeg(480, 360, 4),
            mes(dt(2020, 2, 10, 15, 0)), dt(2020, 2, 10, 15, 0), "arquivo", gravada=True,
            mtime=(2020, 2, 10, 15, 0, 0), sem_data=True),
        Arq(f"{CAMERA}/familia.jpg", jpeg(800, 600, 5, exif="2017:12:25 18:00:00"),
            mes(dt(2017, 12, 25, 18, 0)), dt(2017, 12, 25, 18, 0), "exif", mtime=(2017, 12, 25, 18, 0, 0)),
        Arq(f"{CAMERA}/clipe_20190704_101010.mp4", video(30000, 6),
            mes(dt(2019, 7, 4, 10, 10, 10)), dt(2019, 7, 4, 10, 10, 10), "nome", miniatura=False, aba_datas=True),
        # Cut off in the middle of its scan: read and copied, but never decoded.
        Arq(f"{CAMERA}/estragada.jpg", {"cortar": {"conteudo": jpeg(640, 480, 7), "fracao": 0.5}},
            mes(dt(*MTIME_PADRAO)), dt(*MTIME_PADRAO), "arquivo", gravada=True, miniatura=False, sem_data=True),
        # The other folder: exact copies, a smaller copy of a photo, a video without a date in its name.
        Arq(f"{CELULAR}/backup/DSC_0001.JPG", jpeg(640, 480, 1, exif="2018:07:14 09:30:00"),
            copia_de=f"{CAMERA}/DSC_0001.JPG", mtime=(2018, 7, 14, 9, 30, 0)),
        Arq(f"{CELULAR}/IMG_20190102_123045 (1).jpg", jpeg(480, 360, 2), copia_de=f"{CAMERA}/IMG_20190102_123045.jpg"),
        # Dated by its name, but the bigger photo it resembles passes its camera date on.
        Arq(f"{CELULAR}/WhatsApp/IMG-20171226-WA0001.jpg", jpeg(400, 300, 5), ("grupo", 1),
            dt(2017, 12, 25, 18, 0), "exif"),
        Arq(f"{CELULAR}/video.mov", video(50000, 11),
            mes(dt(2021, 8, 20, 20, 0)), dt(2021, 8, 20, 20, 0), "arquivo", miniatura=False,
            mtime=(2021, 8, 20, 20, 0, 0), sem_data=True),
        # The Takeout export: the same photo in a year folder and in an album, side files, an undated photo, a
        # damaged entry, an album's own metadata and a page that is neither photo nor video.
        Arq("Takeout/Google Fotos/Photos from 2019/IMG_5001.jpg", jpeg(480, 360, 13), mes(T1), T1, "google_fotos",
            gravada=True, albuns=["Viagem"], aba_datas=True),
        Arq("Takeout/Google Fotos/Viagem/IMG_5001.jpg", jpeg(480, 360, 13),
            copia_de="Takeout/Google Fotos/Photos from 2019/IMG_5001.jpg"),
        Arq("Takeout/Google Fotos/Viagem/IMG_5002.jpg", jpeg(360, 480, 15), mes(T2), T2, "google_fotos",
            gravada=True, albuns=["Viagem"], aba_datas=True),
        Arq("Takeout/Google Fotos/Praia 2020/IMG_5003.png", png(300, 300, 16), mes(T3), T3, "google_fotos",
            albuns=["Praia 2020"], aba_datas=True),
        Arq("Takeout/Google Fotos/Photos from 2019/sem_nada.jpg", jpeg(320, 240, 17), ("sem_data",), None,
            sem_data=True),
        Arq("Takeout/Google Fotos/Photos from 2019/quebrada.jpg", jpeg(320, 240, 18), erro=True, estragar=True,
            miniatura=False),
    ]
    # A month of photos dated by their names: more than one page of the dates tab.
    for i in range(30):
        d = dt(2019, 5, 1 + i, 8 + i % 12, i, 2 * i)
        c.append(Arq(f"{CAMERA}/2019/IMG_{d:%Y%m%d_%H%M%S}.jpg", jpeg(160, 120, 100 + i), mes(d), d, "nome",
                     gravada=True, aba_datas=True))
    return c


# Side files of the Takeout export: name, date, title. The last one is found by its title alone.
LATERAIS = [
    ("Takeout/Google Fotos/Photos from 2019/IMG_5001.jpg.supplemental-metadata.json", T1, None),
    ("Takeout/Google Fotos/Viagem/IMG_5001.jpg.supplemental-metadata.json", T1, None),
    ("Takeout/Google Fotos/Viagem/IMG_5002.jpg.json", T2, None),
    ("Takeout/Google Fotos/Praia 2020/metadados.json", T3, "IMG_5003.png"),
]

# What the analysis of the whole collection shows on its cards.
ANALISE = {
    "arquivos": 47, "fotos": 45, "videos": 2, "unicas": 43, "copias_iguais": 3, "parecidas": 1,
    "grupos_parecidas": 1, "datas_corrigidas": 36, "sem_data": 4, "albuns": 2, "zips": 1, "com_problema": 1,
}
# What the organisation (both options on) reports on the done screen.
RESULTADO = {
    "copiadas": 42, "iguais_deixadas": 3, "para_revisar": 1, "datas_gravadas": 35, "datas_ajustadas": 42,
    "sem_data": 1, "albuns": 2,
}


def roteiro_da_colecao(raiz):
    arquivos = []
    zip_entradas = []
    for a in colecao():
        if a.no_zip:
            zip_entradas.append({"nome": a.onde, "conteudo": a.conteudo, "estragar": a.estragar})
        else:
            arquivos.append({"caminho": a.onde, "conteudo": a.conteudo, "mtime": epoca(*a.mtime)})
    for nome, quando, titulo in reversed(LATERAIS):
        zip_entradas.insert(0, {"nome": nome, "conteudo": lateral(quando, titulo)})
    zip_entradas.append({"nome": "Takeout/Google Fotos/Viagem/metadata.json",
                         "conteudo": {"texto": json.dumps({"title": "Viagem", "description": ""})}})
    zip_entradas.append({"nome": "Takeout/arquivo_de_navegador.html", "conteudo": {"texto": "<!doctype html>"}})
    arquivos.append({"caminho": NOME_DO_ZIP, "conteudo": {"zip": zip_entradas}, "mtime": epoca(*MTIME_PADRAO)})
    return {"pasta": raiz, "arquivos": arquivos}


def gerar(roteiro):
    programa = os.path.join(os.path.dirname(rodar.ARGS.programa), "..", "..", "tests", "janela", "gerar_arquivos")
    arquivo = os.path.join(rodar.ARGS.pasta, "roteiro.json")
    with open(arquivo, "w", encoding="utf-8") as f:
        json.dump(roteiro, f)
    subprocess.run([programa, arquivo], check=True, timeout=300)


_COLECAO = {}


def pasta_da_colecao():
    """Written once per run of the window tests; every road reads the same sources."""
    if "raiz" not in _COLECAO:
        raiz = os.path.join(rodar.ARGS.pasta, "estrada", "colecao")
        shutil.rmtree(raiz, ignore_errors=True)
        gerar(roteiro_da_colecao(raiz))
        _COLECAO["raiz"] = raiz
    return _COLECAO["raiz"]


# Bigger folders, only for the cancelled runs. Reading a photo decodes it whole, so a few big pictures keep the
# analysis busy for seconds; the organiser's time goes by the number of files, so that folder holds many.
GRANDES_FOTOS = 640  # several seconds of reading, so that the cancel lands in it
MUITOS_ARQUIVOS = 20000  # copying threads take 5,000 small files in well under a second


def pasta_grande(nome):
    if nome not in _COLECAO:
        raiz = os.path.join(rodar.ARGS.pasta, "estrada", nome)
        shutil.rmtree(raiz, ignore_errors=True)
        if nome == "fotos-grandes":
            arquivos = [{"caminho": f"IMG_{i:04d}.jpg",
                         "conteudo": jpeg(4000, 3000, 900 + i % 4, comentario=f"foto {i}")}
                        for i in range(GRANDES_FOTOS)]
        else:
            arquivos = [{"caminho": f"pasta-{i // 500}/VID_2019{1 + i % 12:02d}{1 + i % 28:02d}_{i:06d}.mp4",
                         "conteudo": video(2000 + i % 7, 5000 + i)} for i in range(MUITOS_ARQUIVOS)]
        gerar({"pasta": raiz, "arquivos": arquivos})
        _COLECAO[nome] = raiz
    return _COLECAO[nome]


# ---- phrases of the engine (folder names, journal), read from its phrase files

_FRASES = {}


def frase(idioma, chave, arquivo="fotos.ftl", **args):
    """A one-line phrase of the engine's file, or of the screens' (`arquivo="fotos-telas.ftl"`)."""
    if (idioma, arquivo) not in _FRASES:
        tabela = {}
        with open(os.path.join(RAIZ_DO_PROJETO, "locales", idioma, arquivo), encoding="utf-8") as f:
            for linha in f:
                m = re.match(r"^([a-z0-9-]+) = (.*)$", linha.rstrip("\r\n"))
                if m:
                    tabela[m.group(1)] = m.group(2)
        _FRASES[(idioma, arquivo)] = tabela
    texto = _FRASES[(idioma, arquivo)][chave]
    for k, v in args.items():
        texto = texto.replace("{ $" + k + " }", str(v))
    assert "{" not in texto, (chave, texto)
    return texto


# ---- the page, as a person works it

def escolher_idioma(s, codigo):
    """Through the title bar's language list: a click on the language's option (WebDriver picks an option without
    opening the list's popup, which would stay open over the window)."""
    s.clicar(f".tb-lang select option[value='{codigo}']")
    s.esperar("return document.documentElement.lang === arguments[0]", codigo)


def texto(s, css):
    return s.executar("const e = document.querySelector(arguments[0]); return e ? e.textContent : null;", css)


def textos(s, css):
    return s.executar("return [...document.querySelectorAll(arguments[0])].map((e) => e.textContent);", css)


def passo_atual(s):
    return s.executar("const li = [...document.querySelectorAll('.rail .steps li')];"
                      "return li.findIndex((e) => e.classList.contains('current'));")


def escolher_origens(s, n_pastas, n_zips):
    s.clicar(".disks .disk:nth-child(1)")
    s.esperar("return document.querySelectorAll('.lista .linha').length === arguments[0]", n_pastas)
    if n_zips:
        s.clicar(".disks .disk:nth-child(2)")
        s.esperar("return document.querySelectorAll('.lista .linha').length === arguments[0]", n_pastas + n_zips)


def esperar_resultado(s, limite=120):
    s.esperar("return document.querySelectorAll('.cat.card').length === 6", limite=limite)


def comecar_a_organizar(s, destino, intervalo=None):
    """From the result view: the organise screen, the destination picked (the scripted picker's answer), and the run
    started, until the page counts its first copy or the run has already ended."""
    s.clicar(".foot .btn-primary")
    s.esperar("return document.querySelector('.pathbox') !== null")
    s.clicar(".acoes .btn-outline")
    s.esperar("return document.querySelector('.pathbox').textContent === arguments[0]", destino)
    s.clicar(".foot .btn-primary")
    extra = {} if intervalo is None else {"intervalo": intervalo}
    s.esperar("return document.querySelector('.bar + p .num') !== null"
              " && document.querySelector('.bar + p .num').textContent !== ''"
              " || document.querySelector('.pronto-cab') !== null", limite=60, **extra)


def numeros_dos_cartoes(s):
    return [int(re.sub(r"\D", "", t)) for t in textos(s, ".cat.card .cat-n")]


def abrir_aba(s, posicao):
    """Clicks the result card at `posicao` (1-based) and waits for its panel's first page."""
    s.clicar(f".cats .cat.card:nth-child({posicao})")
    s.esperar("return document.querySelector(`.cats .cat.card:nth-child(${arguments[0]})`).classList.contains('foco')",
              posicao)
    s.esperar("const b = document.querySelector('.previa-cat > button.btn');"
              " return document.querySelectorAll('.previa-cat .foto').length > 0 && !(b && b.disabled)")


def ver_todas_as_paginas(s):
    paginas = 1
    while s.executar("return document.querySelector('.previa-cat > button.btn') !== null"):
        antes = s.executar("return document.querySelectorAll('.previa-cat .foto').length")
        s.clicar(".previa-cat > button.btn")
        s.esperar("return document.querySelectorAll('.previa-cat .foto').length > arguments[0]", antes)
        s.esperar("const b = document.querySelector('.previa-cat > button.btn'); return !b || !b.disabled")
        paginas += 1
    return paginas


def ler_ladrilhos(s, por_nome):
    """Brings every tile of the open panel into view, one by one, as scrolling does, and reads them."""
    nomes = textos(s, ".previa-cat .foto figcaption b")
    for i, nome in enumerate(nomes):
        s.executar("document.querySelectorAll('.previa-cat .foto')[arguments[0]].scrollIntoView({block: 'center',"
                   " inline: 'center'});", i)
        if por_nome[nome].miniatura:
            s.esperar("const img = document.querySelectorAll('.previa-cat .foto')[arguments[0]].querySelector('img');"
                      " return img !== null && img.complete && img.naturalWidth > 0", i, limite=15)
    # The replies for tiles without a picture (null) have had time to come and change nothing.
    time.sleep(0.3)
    return s.executar("""
        return [...document.querySelectorAll('.previa-cat .foto')].map((f) => {
          const img = f.querySelector('.mini-foto img');
          const ext = f.querySelector('.mini-ext');
          const marca = f.querySelector('.mini-marca');
          const li = f.closest('li.grupo');
          return {
            nome: f.querySelector('figcaption b').textContent,
            fraca: f.classList.contains('fraca'),
            marca: marca ? marca.textContent : null,
            marcaFica: marca ? marca.classList.contains('fica') : false,
            src: img ? img.src.slice(0, 30) : null,
            largura: img ? img.naturalWidth : 0,
            altura: img ? img.naturalHeight : 0,
            ext: ext ? ext.textContent : null,
            grupo: li ? [...li.parentElement.children].indexOf(li) : -1,
          };
        });
    """)


def conferir_ladrilhos(ladrilhos, por_nome, o_que):
    for l in ladrilhos:
        a = por_nome[l["nome"]]
        if a.miniatura:
            assert l["src"] and l["src"].startswith(PREFIXO_MINIATURA), (o_que, l)
            assert l["largura"] > 0 and l["altura"] > 0, (o_que, "the thumbnail did not decode", l)
            # The thumbnail keeps the photo's proportions.
            w, h = dimensoes(a)
            assert abs(l["largura"] / l["altura"] - w / h) < 0.05, (o_que, l, (w, h))
        else:
            igual(l["src"], None, f"{o_que}: {l['nome']} has no picture to show")
            igual(l["ext"], a.nome.rsplit(".", 1)[-1].upper(), f"{o_que}: the box shows the extension")


def dimensoes(a):
    c = a.conteudo
    c = c.get("cortar", {}).get("conteudo", c)
    j = c.get("jpeg") or c.get("png")
    return j["largura"], j["altura"]


# ---- what is on disk

def bytes_da_origem(raiz, a):
    if not a.no_zip:
        with open(os.path.join(raiz, a.onde), "rb") as f:
            return f.read()
    with zipfile.ZipFile(os.path.join(raiz, NOME_DO_ZIP)) as z:
        return z.read(a.onde)


def segmento_exif(d):
    """The Exif segment the organiser writes into a JPEG copy that had no date inside."""
    data = d.strftime("%Y:%m:%d %H:%M:%S").encode() + b"\0"
    tiff = (b"II" + struct.pack("<HI", 42, 8) + struct.pack("<H", 1) + struct.pack("<HHII", 0x8769, 4, 1, 26)
            + struct.pack("<I", 0) + struct.pack("<H", 2) + struct.pack("<HHII", 0x9003, 2, 20, 56)
            + struct.pack("<HHII", 0x9004, 2, 20, 76) + struct.pack("<I", 0) + data + data)
    return b"\xff\xe1" + struct.pack(">H", len(tiff) + 8) + b"Exif\0\0" + tiff


def com_data_gravada(origem, d):
    """The source bytes with the Exif segment after the run of APP0 segments that follows SOI."""
    p = 2
    while origem[p:p + 2] == b"\xff\xe0":
        p += 2 + struct.unpack(">H", origem[p + 2:p + 4])[0]
    return origem[:p] + segmento_exif(d) + origem[p:]


def nome_do_mes(idioma, d):
    return os.path.join(str(d.year), f"{d.month:02d} - {frase(idioma, f'mes-{d.month}')}")


def pasta_esperada(idioma, a):
    if a.destino[0] == "mes":
        return nome_do_mes(idioma, a.destino[1])
    if a.destino[0] == "sem_data":
        return frase(idioma, "pasta-sem-data")
    return os.path.join(frase(idioma, "pasta-parecidas"), frase(idioma, "pasta-grupo", n=f"{a.destino[1]:03d}"))


def local(raiz, a):
    """The location text the program shows for a source file."""
    if a.no_zip:
        return os.path.join(raiz, NOME_DO_ZIP) + SEPARADOR_ZIP + a.onde
    return os.path.join(raiz, a.onde)


def conferir_biblioteca(idioma, raiz, biblioteca, resultado_na_tela):
    """The library on disk against the collection: every kept item copied where its date puts it."""
    itens = colecao()
    guardados = [a for a in itens if a.destino is not None]
    esperado = set()
    for a in guardados:
        esperado.add(os.path.join(pasta_esperada(idioma, a), a.nome))
    albuns = {}
    for a in guardados:
        for al in a.albuns:
            albuns.setdefault(al, []).append(a)
            esperado.add(os.path.join(frase(idioma, "pasta-albuns"), al, a.nome))
    nome_relatorio = frase(idioma, "relatorio-arquivo") + ".html"
    esperado |= {"relatorio.json", "diario.txt", nome_relatorio}
    igual(set(arquivos_sob(biblioteca)), esperado, "the files of the library")

    for a in guardados:
        copia = os.path.join(biblioteca, pasta_esperada(idioma, a), a.nome)
        st = os.stat(copia)  # before reading it, which moves its access time
        origem = bytes_da_origem(raiz, a)
        with open(copia, "rb") as f:
            feita = f.read()
        if a.gravada:
            igual(feita, com_data_gravada(origem, a.data), f"{a.onde}: the source with its date written in")
        else:
            igual(hashlib.sha256(feita).hexdigest(), hashlib.sha256(origem).hexdigest(), f"{a.onde}: the copy's SHA-256")
        if a.data is not None:
            igual(datetime.datetime.fromtimestamp(st.st_mtime), a.data, f"{a.onde}: the copy's modification time")
            igual(datetime.datetime.fromtimestamp(st.st_atime), a.data, f"{a.onde}: the copy's access time")
        for al in a.albuns:
            ligacao = os.stat(os.path.join(biblioteca, frase(idioma, "pasta-albuns"), al, a.nome))
            igual((ligacao.st_ino, ligacao.st_dev), (st.st_ino, st.st_dev), f"{a.onde}: album {al} links the copy")
    igual([n for n in arquivos_sob(biblioteca) if n.endswith(".parcial")], [], "no partial file is left")

    with open(os.path.join(biblioteca, "relatorio.json"), encoding="utf-8") as f:
        texto_json = f.read()
    rel = json.loads(texto_json)
    igual(texto_json, json.dumps(rel, indent=2, ensure_ascii=False, sort_keys=True), "relatorio.json's layout")
    igual(rel["programa"], "Qorvel Photos")
    igual(rel["versao"], "0.1.1")
    igual(rel["resultado"]["pasta"], biblioteca)
    igual(rel["resultado"]["relatorio"], os.path.join(biblioteca, nome_relatorio))
    for chave, valor in resultado_na_tela.items():
        igual(rel["resultado"][chave], valor, f"relatorio.json: resultado.{chave}")
    tamanho = lambda lista: sum(len(bytes_da_origem(raiz, a)) for a in lista)  # noqa: E731
    igual(rel["resultado"]["bytes"], tamanho(guardados), "relatorio.json: the bytes copied")
    igual(rel["resultado"]["bytes_economizados"], tamanho([a for a in itens if a.copia_de]),
          "relatorio.json: the bytes of the copies left out")
    igual(len(rel["fotos"]), len(guardados), "relatorio.json lists every kept item")
    por_local = {f["origem"]: f for f in rel["fotos"]}
    for a in guardados:
        f = por_local[local(raiz, a)]
        igual(f["copia"], os.path.join(biblioteca, pasta_esperada(idioma, a), a.nome),
              f"relatorio.json: where {a.onde} went")
        igual(f["data"], a.data.isoformat() if a.data else None, f"relatorio.json: the date of {a.onde}")
        igual(f["fonte_data"], a.fonte, f"relatorio.json: the date source of {a.onde}")
        igual(f["albuns"], sorted(a.albuns), f"relatorio.json: the albums of {a.onde}")
        igual(f["sha256"], hashlib.sha256(bytes_da_origem(raiz, a)).hexdigest(), f"relatorio.json: {a.onde}")
    iguais = {g["manter"]: sorted(g["copias"]) for g in rel["iguais"]}
    esperado_iguais = {}
    for a in itens:
        if a.copia_de:
            dono = next(x for x in itens if x.onde == a.copia_de)
            esperado_iguais.setdefault(local(raiz, dono), []).append(local(raiz, a))
    igual(iguais, {k: sorted(v) for k, v in esperado_iguais.items()}, "relatorio.json: the identical groups")

    with open(os.path.join(biblioteca, nome_relatorio), encoding="utf-8") as f:
        html = f.read()
    assert html.startswith(f'<!doctype html><html lang="{idioma}" dir="{"rtl" if idioma == "ar" else "ltr"}">'), html[:80]
    assert html.endswith("</table></main></body></html>"), html[-60:]
    titulo = frase(idioma, "rel-titulo").replace("&", "&amp;")
    assert f"<title>{titulo}</title>" in html, titulo
    cartoes = re.findall(r'<div class="c"><b>(\d+)</b>', html)
    # Six cards, and a seventh with the number of problems when there are any.
    problemas = len(rel["resultado"]["problemas"])
    igual([int(n) for n in cartoes],
          [ANALISE["arquivos"], resultado_na_tela["copiadas"], resultado_na_tela["iguais_deixadas"],
           resultado_na_tela["para_revisar"], ANALISE["datas_corrigidas"], resultado_na_tela["sem_data"]]
          + ([problemas] if problemas else []),
          "the report's cards")
    for a in guardados:
        assert a.nome in html, f"the report names {a.nome}"
    return rel


def conferir_diario(idioma, biblioteca, cancelado, nao_lidos=()):
    """`nao_lidos`: the location texts of the items the analysis could not read, listed as not copied."""
    with open(os.path.join(biblioteca, "diario.txt"), encoding="utf-8") as f:
        linhas = f.read().split("\n")
    igual(linhas[-1], "", "the journal ends with a line feed")
    linhas = linhas[:-1]
    quando = r"\d{4}-\d\d-\d\d \d\d:\d\d:\d\d"
    esperadas = [("    ", "início", re.escape(frase(idioma, "diario-inicio", pasta=biblioteca)))]
    if cancelado:
        esperadas.append(("[!] ", "cancelado", re.escape(frase(idioma, "diario-cancelado"))))
    for local_ in nao_lidos:
        esperadas.append(("[X] ", "cópia", re.escape(local_ + ": ") + ".+"))
    esperadas.append(("[OK]", "fim", ".+"))
    igual(len(linhas), len(esperadas), f"the journal's lines: {linhas}")
    for linha, (marca, tag, resto) in zip(linhas, esperadas):
        assert re.fullmatch(f"{quando} {re.escape(marca)} {re.escape(tag.ljust(14))} {resto}", linha), linha


# ---- the road

def linhas_do_pronto(s):
    return textos(s, ".pronto-cab ~ .card > .itens:first-child > li .item-t > b")


def numero_em(texto_):
    """The one number in a phrase, written with the language's group separator or not."""
    achados = re.findall(r"\d+(?:[.,\u202f\u00a0]\d{3})*", texto_)
    assert len(achados) == 1, texto_
    return int(re.sub(r"\D", "", achados[0]))


def estrada(idioma, nome, cancelar_analise=False):
    """Sources → analysis → preview → organise → done → open → start over → close, then the disk."""
    raiz = pasta_da_colecao()
    camera, celular, zip_ = (os.path.join(raiz, CAMERA), os.path.join(raiz, CELULAR), os.path.join(raiz, NOME_DO_ZIP))
    destino = os.path.join(rodar.ARGS.pasta, "estrada", f"destino-{nome}")
    shutil.rmtree(destino, ignore_errors=True)
    os.makedirs(destino)
    abertos = os.path.join(rodar.ARGS.pasta, "abertos.txt")
    if os.path.exists(abertos):
        os.remove(abertos)
    antes = impressao_das_origens([camera, celular, zip_])
    grande = pasta_grande("fotos-grandes") if cancelar_analise else None
    pastas = [camera, celular] + ([grande] if grande else [])
    escolhas([pastas, [zip_], destino])

    with sessao() as s:
        esperar_pagina(s)
        escolher_idioma(s, idioma)
        capturar(s, f"estrada-{nome}-1-origens")
        escolher_origens(s, len(pastas), 1)
        igual(textos(s, ".lista .linha small"), pastas + [zip_], "the sources, as the pickers gave them")
        capturar(s, f"estrada-{nome}-2-origens-escolhidas")

        if cancelar_analise:
            s.clicar(".foot .btn-primary")
            # Cancel as soon as the first report shows on the reading view (no screenshot before: it takes time).
            # The click is made inside the page, and only while the reading view is still there: a click by
            # position lands on whatever is there when it arrives, and the next screen has its own button at that
            # place (the analysis may end first on a fast machine).
            s.esperar("return document.querySelector('.wrap.lendo .bar') !== null"
                      " || document.querySelector('.cats') !== null", limite=60, intervalo=0.01)
            s.executar("const b = document.querySelector('.wrap.lendo') && document.querySelector('.foot .btn-outline');"
                       " if (b) b.click();")
            capturar_rapido(s, f"estrada-{nome}-3-cancelando")
            try:
                s.esperar("return document.querySelector('.disks') !== null"
                          " || document.querySelector('.cats') !== null", limite=120)
            except AssertionError:
                # What the page shows instead tells what the cancel came to.
                print("    the page shows: " + repr(s.executar("return document.body.innerText")), flush=True)
                raise
            if s.executar("return document.querySelector('.cats') !== null"):
                print("    (the analysis ended before the cancel reached it)", flush=True)
                s.clicar(".foot .btn-ghost")  # back to the sources
                s.esperar("return document.querySelector('.disks') !== null")
            # Back on the first screen with every source still listed.
            igual(passo_atual(s), 0, "the rail's current step")
            igual(textos(s, ".lista .linha small"), pastas + [zip_], "the sources after the cancel")
            # The big folder goes, through its row's remove button.
            s.clicar(f".lista .linha:nth-child({len(pastas)}) .xbtn")
            s.esperar("return document.querySelectorAll('.lista .linha').length === 3")
            igual(textos(s, ".lista .linha small"), [camera, celular, zip_], "the sources for the second try")

        inicio = time.monotonic()
        s.clicar(".foot .btn-primary")
        esperar_resultado(s)
        tempo_analise = time.monotonic() - inicio
        igual(passo_atual(s), 1, "the rail's current step")
        esperado_cartoes = [ANALISE["unicas"], ANALISE["copias_iguais"], ANALISE["parecidas"],
                            ANALISE["datas_corrigidas"], ANALISE["sem_data"], ANALISE["albuns"]]
        igual(numeros_dos_cartoes(s), esperado_cartoes, "the six cards")
        igual(texto(s, ".cats .cat.card:nth-child(6) .cat-s"), "Praia 2020, Viagem", "the albums card")
        sobrancelha = texto(s, ".wrap.wide .eyebrow")
        for n in (ANALISE["fotos"], ANALISE["videos"]):
            assert re.search(rf"(?<!\d){n}(?!\d)", sobrancelha), sobrancelha
        assert sobrancelha.count(" · ") == 2, f"the eyebrow names the zip: {sobrancelha}"
        assert re.search(r"(?<!\d)1(?!\d)", texto(s, ".avisos .freeopt span")), "one file could not be read"
        igual(numero_em(texto(s, ".foot .foot-note")), ANALISE["unicas"], "the footer's count")
        capturar(s, f"estrada-{nome}-3-resultado")

        # Every tab, every page, every tile in view.
        itens = colecao()
        por_nome = {a.nome: a for a in itens}
        vistas = {}
        for posicao, aba in [(2, "iguais"), (3, "parecidas"), (4, "datas"), (5, "sem_data")]:
            abrir_aba(s, posicao)
            paginas = ver_todas_as_paginas(s)
            ladrilhos = ler_ladrilhos(s, por_nome)
            conferir_ladrilhos(ladrilhos, por_nome, aba)
            vistas[aba] = (paginas, ladrilhos)
            if aba == "datas":
                capturar(s, f"estrada-{nome}-4-aba-datas")
        # Identical copies: three groups, the kept file first and marked, its copies faded.
        _, l = vistas["iguais"]
        grupos = {}
        for t in l:
            grupos.setdefault(t["grupo"], []).append(t)
        esperado_grupos = {}
        for a in itens:
            if a.copia_de:
                esperado_grupos.setdefault(a.copia_de.rsplit("/", 1)[-1], []).append(a.nome)
        igual({g[0]["nome"]: sorted(t["nome"] for t in g[1:]) for g in grupos.values()},
              {k: sorted(v) for k, v in esperado_grupos.items()}, "the identical groups")
        for g in grupos.values():
            igual([(t["fraca"], t["marcaFica"]) for t in g], [(False, True)] + [(True, False)] * (len(g) - 1),
                  "kept tile first, copies faded")
        _, l = vistas["parecidas"]
        igual([t["nome"] for t in l], ["familia.jpg", "IMG-20171226-WA0001.jpg"], "the similar group")
        paginas, l = vistas["datas"]
        igual(paginas, 2, "the dates tab has two pages of 24")
        igual(sorted(t["nome"] for t in l), sorted(a.nome for a in itens if a.aba_datas), "the dates tab")
        _, l = vistas["sem_data"]
        igual(sorted(t["nome"] for t in l), sorted(a.nome for a in itens if a.sem_data), "the undated tab")

        # Organise: a fresh destination through the picker, both options on.
        s.clicar(".foot .btn-primary")
        s.esperar("return document.querySelector('.pathbox') !== null")
        igual(passo_atual(s), 2, "the rail's current step")
        s.clicar(".acoes .btn-outline")
        s.esperar("return document.querySelector('.pathbox').textContent === arguments[0]", destino)
        opcoes = "return [...document.querySelectorAll('.consent')].map((e) => e.getAttribute('aria-checked'))"
        igual(s.executar(opcoes), ["true", "false"], "the options as the page starts them")
        s.clicar(".consent:nth-of-type(2)")
        s.esperar(opcoes + ".join() === 'true,true'")
        capturar(s, f"estrada-{nome}-5-organizar")
        inicio = time.monotonic()
        s.clicar(".foot .btn-primary")
        s.esperar("return document.querySelector('.pronto-cab') !== null", limite=120)
        tempo_organizar = time.monotonic() - inicio
        igual(passo_atual(s), 3, "the rail's current step")
        biblioteca = texto(s, ".pronto-cab ~ .card .pathbox")
        igual(biblioteca, os.path.join(destino, frase(idioma, "pasta-biblioteca")), "the new library's folder")
        numeros = [numero_em(t) for t in linhas_do_pronto(s)]
        igual(numeros, [RESULTADO["copiadas"], RESULTADO["iguais_deixadas"], RESULTADO["para_revisar"],
                        RESULTADO["datas_gravadas"], RESULTADO["sem_data"], RESULTADO["albuns"]], "the six lines")
        assert s.executar("return document.querySelector('.pronto-ic').classList.contains('aviso')"), "warning icon"
        quebrada = next(a for a in itens if a.erro)
        problemas = s.executar("return [...document.querySelectorAll('.pronto-cab ~ .card .h3 + .itens li')].map("
                               "(li) => [li.querySelector('b').textContent, li.querySelector('small').textContent])")
        igual(len(problemas), 1, f"one problem: {problemas}")
        igual(problemas[0][0], local(raiz, quebrada), "the problem's file")
        assert problemas[0][1].startswith(frase(idioma, "problema-ler", erro="")), problemas[0][1]
        capturar(s, f"estrada-{nome}-6-pronto")

        # Open the folder, then the report: recorded, not launched.
        s.clicar(".pronto-cab ~ .card .acoes .btn-primary")
        s.clicar(".pronto-cab ~ .card .acoes .btn-outline")
        relatorio = os.path.join(biblioteca, frase(idioma, "relatorio-arquivo") + ".html")
        esperar_arquivo(abertos, biblioteca + "\n" + relatorio + "\n")

        # Start over: the sources are still listed; then the window's close button.
        s.clicar(".foot .btn-outline")
        s.esperar("return document.querySelector('.disks') !== null")
        igual(passo_atual(s), 0, "the rail's current step")
        igual(textos(s, ".lista .linha small"), [camera, celular, zip_], "the sources after starting over")
        fechar_janela(s)

    rel = conferir_biblioteca(idioma, raiz, biblioteca, RESULTADO)
    igual(rel["resultado"]["problemas"][0]["item"], local(raiz, quebrada), "relatorio.json: the problem")
    conferir_diario(idioma, biblioteca, cancelado=False, nao_lidos=[local(raiz, quebrada)])
    igual(impressao_das_origens([camera, celular, zip_]), antes, "the sources after the road")
    print(f"    analysis {tempo_analise:.1f} s, organisation {tempo_organizar:.1f} s", flush=True)


def capturar_rapido(s, nome):
    """A screenshot of a moment that does not wait (a run in progress)."""
    if rodar.ARGS.capturas:
        os.makedirs(rodar.ARGS.capturas, exist_ok=True)
        s.captura(os.path.join(rodar.ARGS.capturas, nome + ".png"))


def esperar_arquivo(caminho, conteudo, limite=10.0):
    fim = time.monotonic() + limite
    atual = None
    while time.monotonic() < fim:
        if os.path.exists(caminho):
            with open(caminho, encoding="utf-8") as f:
                atual = f.read()
            if atual == conteudo:
                return
        time.sleep(0.05)
    igual(atual, conteudo, f"the contents of {caminho}")


def fechar_janela(s):
    """The title bar's close button: the window goes and the program ends."""
    try:
        s.clicar(".winctl button.close")
    except ErroWebDriver:
        # The window may go before the driver has answered the click; whether it went is checked below.
        pass
    fim = time.monotonic() + 15
    while time.monotonic() < fim:
        try:
            s.executar("return 1", tempo=5)
        except (ErroWebDriver, OSError):
            return
        time.sleep(0.1)
    raise AssertionError("the window is still there after its close button")


@teste
def estrada_completa_em_portugues():
    estrada("pt-BR", "pt-BR")


@teste
def estrada_com_a_analise_cancelada():
    estrada("pt-BR", "analise-cancelada", cancelar_analise=True)


@teste
def estrada_em_arabe():
    estrada("ar", "ar")


@teste
def estrada_em_japones():
    estrada("ja", "ja")


def foco_no_titulo(s):
    """The text of the stage's heading when it holds the focus, else what does."""
    return s.executar("const e = document.activeElement;"
                      " return e && e.matches('.stage h1') ? e.textContent : 'focus on ' + (e ? e.outerHTML.slice(0, 60) : e);")


@teste
def estrada_com_a_organizacao_cancelada():
    organizacao_cancelada("pt-BR")


@teste
def estrada_com_a_organizacao_cancelada_em_arabe():
    organizacao_cancelada("ar")


def organizacao_cancelada(idioma):
    """Cancel as soon as the copy's first report shows. The run stops before its next file, writes its reports and
    the done screen says it was stopped, shows what was copied and how many kept items were not; should the run have
    ended first, everything was copied instead."""
    raiz = pasta_grande("muitos-arquivos")
    destino = os.path.join(rodar.ARGS.pasta, "estrada", f"destino-organizacao-cancelada-{idioma}")
    shutil.rmtree(destino, ignore_errors=True)
    os.makedirs(destino)
    antes = impressao_das_origens([raiz])
    escolhas([[raiz], destino])
    with sessao() as s:
        esperar_pagina(s)
        escolher_idioma(s, idioma)
        escolher_origens(s, 1, 0)
        s.clicar(".foot .btn-primary")
        esperar_resultado(s)
        igual(numeros_dos_cartoes(s)[0], MUITOS_ARQUIVOS, "every file is distinct")
        comecar_a_organizar(s, destino)
        capturar_rapido(s, f"estrada-organizacao-cancelada-{idioma}-1-copiando")
        if s.executar("return document.querySelector('.pronto-cab') === null"):
            s.clicar(".foot .end .btn-outline")
        s.esperar("return document.querySelector('.pronto-cab') !== null", limite=120)
        capturar(s, f"estrada-organizacao-cancelada-{idioma}-2-pronto")
        numeros = [numero_em(t) for t in linhas_do_pronto(s)]
        biblioteca = texto(s, ".pronto-cab ~ .card .pathbox")
        cabeca = s.executar("""
            const ic = document.querySelector('.pronto-ic'), h1 = document.querySelector('.pronto-cab h1');
            const aviso = document.querySelector('.freeopt.parada span');
            return {classe: ic.className, titulo: h1.textContent, aviso: aviso && aviso.textContent,
                    icone_no_inicio: document.documentElement.dir === 'rtl'
                      ? ic.getBoundingClientRect().left > h1.getBoundingClientRect().left
                      : ic.getBoundingClientRect().left < h1.getBoundingClientRect().left};""")
        igual(foco_no_titulo(s), cabeca["titulo"], "the focus on the done screen's heading")
        fechar_janela(s)

    copiadas = numeros[0]
    parou = copiadas < MUITOS_ARQUIVOS
    # A stopped run says so, with the kept items left uncopied (none of these files is similar, none fails).
    if parou:
        igual(cabeca["classe"], "pronto-ic parada", "the head of a stopped run: no success check")
        igual(cabeca["titulo"], frase(idioma, "pronto-titulo-interrompida", "fotos-telas.ftl"), "the stopped heading")
        assert cabeca["aviso"] is not None, "the notice of what was not copied"
        igual(numero_em(cabeca["aviso"]), MUITOS_ARQUIVOS - copiadas, f"the items not copied: {cabeca['aviso']}")
    else:
        igual(cabeca["classe"], "pronto-ic", "a whole run keeps its check")
        igual(cabeca["aviso"], None, "no notice after a whole run")
    igual(cabeca["icone_no_inicio"], True, "the icon box at the heading's start")
    print(f"    {copiadas} of {MUITOS_ARQUIVOS} copied before the stop" if parou
          else "    (the organisation ended before the cancel reached it)", flush=True)
    # Nothing identical, similar, undated or in albums: those lines are left out; the dates line stays only for the
    # copies whose file date was set, and counts them (none had its date written inside, and a line says nothing
    # about 0 items).
    assert numeros[1:] == [] or (len(numeros) == 2 and 0 < numeros[1] <= copiadas), \
        f"only the copies and the dates lines: {numeros}"
    # Every copy is a proven copy of one source; nothing else is in the library but the reports.
    por_sha = {}
    for p in arquivos_sob(raiz):
        por_sha[sha256(os.path.join(raiz, p))] = p
    nomes = arquivos_sob(biblioteca)
    relatorios = {"relatorio.json", "diario.txt", frase(idioma, "relatorio-arquivo") + ".html"}
    copias = [n for n in nomes if n not in relatorios]
    igual(set(nomes) & relatorios, relatorios, "the reports are written also after a stop")
    igual(len(copias), copiadas, "one file in the library per copy counted")
    for n in copias:
        assert not n.endswith(".parcial"), n
        origem = por_sha.get(sha256(os.path.join(biblioteca, n)))
        assert origem is not None and os.path.basename(origem) == os.path.basename(n), n
    with open(os.path.join(biblioteca, "relatorio.json"), encoding="utf-8") as f:
        rel = json.load(f)
    igual(len(rel["fotos"]), MUITOS_ARQUIVOS, "relatorio.json lists every kept item, copied or not")
    igual(sum(1 for f in rel["fotos"] if f["copia"] is None), MUITOS_ARQUIVOS - copiadas, "items left uncopied")
    for f in rel["fotos"]:
        if f["copia"] is not None:
            assert os.path.isfile(f["copia"]), f
    igual(rel["resultado"]["copiadas"], copiadas, "relatorio.json: copiadas")
    igual(rel["resultado"]["interrompida"], parou, "relatorio.json: interrompida")
    igual(rel["resultado"]["nao_copiadas"], MUITOS_ARQUIVOS - copiadas, "relatorio.json: nao_copiadas")
    with open(os.path.join(biblioteca, frase(idioma, "relatorio-arquivo") + ".html"), encoding="utf-8") as f:
        igual('<div class="parada">' in f.read(), parou, "the HTML report says the run was stopped")
    conferir_diario(idioma, biblioteca, cancelado=parou)
    igual(impressao_das_origens([raiz]), antes, "the sources after the road")


@teste
def foco_no_titulo_a_cada_tela():
    """After each change of screen the keyboard's focus is on the new screen's heading (pt-BR, Japanese, Arabic;
    each screen captured in the light theme, the done screen in the dark one too)."""
    pasta = rodar.pasta_de_fotos("fotos-foco", quantas=12, copias=2)
    for idioma in ["pt-BR", "ja", "ar"]:
        destino = os.path.join(rodar.ARGS.pasta, "estrada", f"destino-foco-{idioma}")
        shutil.rmtree(destino, ignore_errors=True)
        os.makedirs(destino)
        escolhas([[pasta], destino])
        with sessao() as s:
            esperar_pagina(s)
            escolher_idioma(s, idioma)
            s.executar("document.documentElement.classList.replace('dark', 'light')")
            escolher_origens(s, 1, 0)
            vistas = []

            def mudar(css, espera, nome):
                s.clicar(css)
                s.esperar(espera, limite=60)
                s.esperar("return document.activeElement === document.querySelector('.stage h1')", limite=10)
                vistas.append(foco_no_titulo(s))
                capturar(s, f"foco-{idioma}-{nome}")

            mudar(".foot .btn-primary", "return document.querySelectorAll('.cat.card').length === 6", "1-resultado")
            mudar(".foot .btn-primary", "return document.querySelector('.acoes .btn-outline') !== null", "2-organizar")
            s.clicar(".acoes .btn-outline")
            s.esperar("return document.querySelector('.pathbox').textContent === arguments[0]", destino)
            mudar(".foot .btn-primary", "return document.querySelector('.pronto-cab') !== null", "3-pronto")
            s.executar("document.documentElement.classList.replace('light', 'dark')")
            capturar(s, f"foco-{idioma}-4-pronto-escuro")
            # The language list opens the page's own popup, dark like the page (the web view's would follow the
            # desktop's light theme).
            s.clicar(".tb-lang select")
            s.esperar("return document.querySelector('.tb-lang-lista') !== null")
            igual(s.executar("return getComputedStyle(document.querySelector('.tb-lang-lista')).backgroundColor"),
                  "rgb(19, 19, 27)", "the language popup in the dark theme")
            capturar(s, f"foco-{idioma}-4-lista-de-idiomas")
            s.clicar(".pronto-cab h1")
            s.esperar("return document.querySelector('.tb-lang-lista') === null")
            mudar(".foot .btn-outline", "return document.querySelector('.disks') !== null", "5-origens")
            telas = "fotos-telas.ftl"
            igual(vistas, [frase(idioma, "analise-titulo", telas), frase(idioma, "organizar-titulo", telas),
                           frase(idioma, "pronto-titulo", telas), frase(idioma, "origens-titulo", telas)],
                  f"the focused headings in {idioma}")
            fechar_janela(s)
