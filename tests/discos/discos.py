"""Organising onto the drives people plug in, through the real engine, and a power cut in the middle of it.

One run of this script is one CTest test (tests/discos/CMakeLists.txt), for one drive:

    discos.py --disco {ext4,ntfs,exfat,fat32,corte} --driver DRIVER --gerador GERADOR --saida FOLDER
    discos.py --tabela FOLDER     prints the table of the rows the runs left in FOLDER

A drive is a small loop image formatted and mounted as Debian 12 mounts it: ext4 by the kernel, NTFS through ntfs-3g,
exFAT through exfat-fuse, FAT32 through fusefat. A generated collection (case-only twins, album names that Windows
refuses or folds, two large videos) is analysed and organised onto it by driver_comandos; then the drive is
unmounted and mounted again, and the library is checked against the sources: every counted copy present and equal
to its source, no two counted entries one file (by the drive's own comparison of names), every album entry there,
every file left out a named problem, and the sources unchanged.

`corte` is a power cut on ext4 over a loop device with direct I/O: the kernel's periodic write-back is stopped, the
driver is stopped (SIGSTOP) at random moments and at its reply, and each time the image is copied. Each copy is then
mounted on its own: every final name in it must hold a complete, correct copy, and at the reply every counted copy
and relatorio.json must be there.

Needs root, loop devices, /dev/fuse and the drive tools; where they are missing the run says why and exits 77, which
CTest counts as skipped.
"""

import argparse
import json
import os
import queue
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import traceback
import unicodedata

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "apoio"))
from impressao import arquivos_sob, impressao_das_origens, sha256  # noqa: E402  (shared by the suites)

PULAR = 77
FUSO = "America/Argentina/Buenos_Aires"
IDIOMA = "pt-BR"
RAIZ_DO_PROJETO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
MIB = 1 << 20
ARQUIVOS_DO_RELATORIO = ("relatorio.json", "diario.txt")


class Pular(Exception):
    """The machine cannot run this drive: the reason is printed and the test counts as skipped."""


class Falha(Exception):
    pass


# ---- the collection

def jpeg(largura, altura, semente, exif):
    return {"jpeg": {"largura": largura, "altura": altura, "semente": semente, "exif": exif}}


def png(largura, altura, semente):
    return {"png": {"largura": largura, "altura": altura, "semente": semente}}


def video(tamanho, semente):
    return {"bytes": {"tamanho": tamanho, "semente": semente}}


def epoca(y, m, d, hh=12):
    return int(time.mktime((y, m, d, hh, 0, 0, 0, 0, -1)))


ALBUNS = "Takeout/Google Fotos"


def colecao(pequenas_extras=0):
    """(path under the sources, content, mtime or None). Every JPEG carries its date in Exif, so no date is written
    into a copy and each copy must hold its source's bytes. No month is March, whose Portuguese name has an accent
    (fusefat refuses accented names: only the files named so may be refused there)."""
    c = []
    # Case-only twins: different photos of one month whose names differ only by case.
    for i in range(1, 9):
        for j, nome in enumerate((f"IMG_{i}.JPG", f"img_{i}.jpg", f"Img_{i}.Jpg")):
            c.append((f"Câmera/{nome}", jpeg(320, 240, 10 * i + j, f"2019:05:{i:02d} 1{j}:00:00"), None))
    # An exact copy of one twin: left out, never copied.
    c.append(("Celular/IMG_1 (1).JPG", jpeg(320, 240, 10, "2019:05:01 10:00:00"), None))
    c.append(("Celular/Screenshot_2019-06-05-08-15-00.png", png(200, 150, 201), None))
    c.append(("Celular/Família na praia.png", png(200, 150, 202), epoca(2019, 7, 20)))
    c.append(("Celular/Festa: 2019?.jpg", jpeg(320, 240, 203, "2019:07:21 20:00:00"), None))
    for i, mes in enumerate((1, 2, 4, 6, 10, 12)):
        c.append((f"Câmera/2019/DSC_{i:04d}.JPG", jpeg(320, 240, 300 + i, f"2019:{mes:02d}:11 09:00:00"), None))
    # Albums of a Takeout export: names Windows refuses (":", "?"), one it folds (a final dot), and two that differ
    # only by case, holding files whose names also differ only by case.
    c += [
        (f"{ALBUNS}/Férias: Paris/DSC_0001.jpg", jpeg(320, 240, 401, "2019:07:01 10:00:00"), None),
        (f"{ALBUNS}/Férias: Paris/DSC_0002.jpg", jpeg(320, 240, 402, "2019:07:02 10:00:00"), None),
        (f"{ALBUNS}/What?/DSC_0003.jpg", jpeg(320, 240, 403, "2019:07:03 10:00:00"), None),
        (f"{ALBUNS}/Fim./DSC_0004.jpg", jpeg(320, 240, 404, "2019:07:04 10:00:00"), None),
        (f"{ALBUNS}/Praia/IMG_0100.jpg", jpeg(320, 240, 405, "2019:08:01 10:00:00"), None),
        (f"{ALBUNS}/praia/IMG_0100.jpg", jpeg(320, 240, 406, "2019:08:02 10:00:00"), None),
        (f"{ALBUNS}/Praia/IMG_0101.jpg", jpeg(320, 240, 407, "2019:08:03 10:00:00"), None),
        # The same photo in a second album: one kept item, two album entries.
        (f"{ALBUNS}/What?/IMG_0101.jpg", jpeg(320, 240, 407, "2019:08:03 10:00:00"), None),
        (f"{ALBUNS}/praia/IMG_0102.jpg", jpeg(320, 240, 408, "2019:08:04 10:00:00"), None),
        (f"{ALBUNS}/Praia/IMG_0103.jpg", jpeg(320, 240, 409, "2019:08:05 10:00:00"), None),
        (f"{ALBUNS}/praia/img_0103.jpg", jpeg(320, 240, 410, "2019:08:06 10:00:00"), None),
        (f"{ALBUNS}/Photos from 2019/IMG_0200.jpg", jpeg(320, 240, 411, "2019:09:01 10:00:00"), None),
    ]
    # Large files: copied in pieces, past the size where the organiser streams and flushes them on their own.
    c.append(("Vídeos/VID_20190610_101010.mp4", video(40 * MIB, 501), None))
    c.append(("Vídeos/VID_20190611_111111.mp4", video(40 * MIB, 502), None))
    for i in range(pequenas_extras):
        quando = f"2018:{(1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12)[i % 11]:02d}:{1 + i % 28:02d} 12:00:00"
        c.append((f"Muitas/IMG_{i:04d}.jpg", jpeg(160, 120, 1000 + i, quando), None))
    return c


def gerar(gerador, raiz, itens, pasta_temp):
    arquivos = []
    for caminho, conteudo, mtime in itens:
        a = {"caminho": caminho, "conteudo": conteudo}
        if mtime is not None:
            a["mtime"] = mtime
        arquivos.append(a)
    roteiro = os.path.join(pasta_temp, "roteiro.json")
    with open(roteiro, "w", encoding="utf-8") as f:
        json.dump({"pasta": raiz, "arquivos": arquivos}, f)
    for caminho, _, _ in itens:
        os.makedirs(os.path.dirname(os.path.join(raiz, caminho)), exist_ok=True)
    subprocess.run([gerador, roteiro], check=True, timeout=300)


# ---- files

def frase(chave):
    with open(os.path.join(RAIZ_DO_PROJETO, "locales", IDIOMA, "fotos.ftl"), encoding="utf-8") as f:
        for linha in f:
            m = re.match(r"^([a-z0-9-]+) = (.*)$", linha.rstrip("\n"))
            if m and m.group(1) == chave:
                return m.group(2)
    raise KeyError(chave)


def nome_seguro(texto):
    """A name as the organiser writes it on any drive: what Windows refuses becomes "_", no spaces around it, no
    final dots."""
    t = "".join("_" if c in '"*/:<>?\\|' or ord(c) <= 31 or 127 <= ord(c) <= 159 else c for c in texto)
    t = t.strip(" ").rstrip(". ")
    return t or "_"


def dobrar(nome):
    """Names as a drive that ignores case compares them."""
    return unicodedata.normalize("NFC", nome).casefold()


def so_ascii(texto):
    return all(ord(c) < 128 for c in texto)


# ---- drives

def rodar(*args, **kw):
    r = subprocess.run(list(args), stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=120, **kw)
    if r.returncode != 0:
        raise Falha(f"{' '.join(args)} exited {r.returncode}: {r.stdout.strip()}")
    return r.stdout


def ferramentas(*nomes):
    faltam = [n for n in nomes if shutil.which(n) is None]
    if faltam:
        raise Pular(f"{', '.join(faltam)} not installed (scripts/setup.sh installs them)")


def processos_com(texto):
    """Processes whose command line names `texto` (the unique mount point of a FUSE drive program)."""
    pids = []
    for p in os.listdir("/proc"):
        if not p.isdigit() or int(p) == os.getpid():
            continue
        try:
            with open(f"/proc/{p}/cmdline", "rb") as f:
                partes = f.read().split(b"\0")
        except OSError:
            continue
        if texto.encode() in partes:
            pids.append(int(p))
    return pids


def montado(ponto):
    with open("/proc/self/mountinfo", encoding="utf-8", errors="replace") as f:
        return any(l.split()[4] == ponto for l in f)


class Disco:
    """One loop image of `tamanho` MiB, formatted and mounted at a mount point of our own temporary folder."""

    dobra = False  # names equal whatever their case
    fuse = False

    def __init__(self, pasta, tamanho=256):
        self.imagem = os.path.join(pasta, f"{self.nome}.img")
        self.ponto = os.path.join(pasta, f"ponto-{self.nome}")
        os.makedirs(self.ponto)
        self.loop = None
        self.daemons = []
        with open(self.imagem, "wb") as f:
            f.truncate(tamanho * MIB)

    def preparar(self):
        raise NotImplementedError

    def montar(self):
        raise NotImplementedError

    def _montar_fuse(self, *comando):
        if not os.access("/dev/fuse", os.R_OK | os.W_OK):
            raise Pular("this machine has no usable /dev/fuse")
        rodar(*comando)
        for _ in range(100):
            if montado(self.ponto):
                break
            time.sleep(0.05)
        else:
            raise Falha(f"{comando[0]} did not mount {self.ponto}")
        self.daemons = processos_com(self.ponto)

    def desmontar(self):
        """Unmounts and, for a FUSE drive, waits for its program to end: it writes the drive's last changes after
        the kernel lets go of the mount point, and mounting the image again before that would read a stale disk.
        Then lets go of the loop device, if the drive was mounted through one."""
        if montado(self.ponto):
            r = subprocess.run(["umount", self.ponto], capture_output=True, text=True, timeout=120)
            if r.returncode != 0:
                subprocess.run(["umount", "-l", self.ponto], capture_output=True, timeout=60)
        limite = time.monotonic() + 60
        while self.daemons and time.monotonic() < limite:
            self.daemons = [p for p in self.daemons if os.path.exists(f"/proc/{p}") and not zumbi(p)]
            time.sleep(0.05)
        for p in self.daemons:  # only ours: found by our own mount point
            os.kill(p, signal.SIGKILL)
        self.daemons = []
        self.soltar_loop()

    def soltar_loop(self):
        if self.loop:
            subprocess.run(["losetup", "-d", self.loop], capture_output=True, timeout=60)
            self.loop = None

    def limpar(self):
        try:
            self.desmontar()
        finally:
            self.soltar_loop()


def zumbi(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] in ("Z", "X")
    except OSError:
        return True


def anexar_loop(imagem, *opcoes):
    if not os.path.exists("/dev/loop-control"):
        raise Pular("this machine has no loop devices (/dev/loop-control)")
    r = subprocess.run(["losetup", "-f", "--show", *opcoes, imagem], capture_output=True, text=True, timeout=60)
    if r.returncode != 0:
        raise Pular(f"loop devices cannot be attached here: {r.stderr.strip()}")
    return r.stdout.strip()


class Ext4(Disco):
    nome = "ext4"

    def preparar(self):
        ferramentas("mkfs.ext4", "losetup")
        rodar("mkfs.ext4", "-q", "-F", self.imagem)

    def montar(self):
        self.loop = anexar_loop(self.imagem)
        rodar("mount", "-t", "ext4", self.loop, self.ponto)


class Ntfs(Disco):
    nome = "ntfs"
    fuse = True

    def preparar(self):
        ferramentas("mkntfs", "ntfs-3g")
        rodar("mkntfs", "-F", "-Q", "-q", self.imagem)

    def montar(self):
        self._montar_fuse("ntfs-3g", self.imagem, self.ponto)


class Exfat(Disco):
    nome = "exfat"
    fuse = True
    dobra = True

    def preparar(self):
        ferramentas("mkfs.exfat", "mount.exfat-fuse", "losetup")
        rodar("mkfs.exfat", self.imagem)

    def montar(self):
        self.loop = anexar_loop(self.imagem)
        self._montar_fuse("mount.exfat-fuse", self.loop, self.ponto)


class Fat32(Disco):
    nome = "fat32"
    fuse = True
    dobra = True

    def preparar(self):
        ferramentas("mkfs.vfat", "fusefat")
        rodar("mkfs.vfat", "-F", "32", self.imagem)

    def montar(self):
        self._montar_fuse("fusefat", "-o", "rw+", self.imagem, self.ponto)


DISCOS = {d.nome: d for d in (Ext4, Ntfs, Exfat, Fat32)}


# ---- the driver

class Driver:
    """driver_comandos with a pipe on each side; its lines are read by a thread into a queue. `ao_responder` runs on
    that thread, at once, for every line (the power cut stops the driver there)."""

    def __init__(self, programa, casa, ao_responder=None):
        ambiente = {"PATH": "/usr/bin:/bin", "HOME": casa, "TZ": FUSO, "LANG": "C.UTF-8",
                    "QORVEL_PHOTOS_IDIOMA": IDIOMA}
        self.proc = subprocess.Popen([programa], stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=ambiente)
        self.linhas = queue.Queue()
        self.ao_responder = ao_responder
        threading.Thread(target=self._ler, daemon=True).start()

    def _ler(self):
        for linha in self.proc.stdout:
            j = json.loads(linha)
            if self.ao_responder:
                self.ao_responder(j)
            self.linhas.put(j)
        self.linhas.put(None)

    def enviar(self, cmd, args):
        self.proc.stdin.write((json.dumps({"cmd": cmd, "args": args}) + "\n").encode())
        self.proc.stdin.flush()

    def resposta(self, cmd, limite=300):
        fim = time.monotonic() + limite
        while True:
            try:
                j = self.linhas.get(timeout=max(0.0, fim - time.monotonic()))
            except queue.Empty:
                raise Falha(f"no reply to {cmd} in {limite} s") from None
            if j is None:
                raise Falha(f"the driver ended before replying to {cmd} (exit {self.proc.wait()})")
            if j.get("cmd") == cmd:
                if "erro" in j:
                    raise Falha(f"{cmd} failed: {j['erro']}")
                return j["ok"]

    def terminar(self):
        if self.proc.poll() is None:
            try:
                os.kill(self.proc.pid, signal.SIGCONT)
                self.proc.stdin.close()
                self.proc.wait(timeout=60)
            except (OSError, subprocess.TimeoutExpired):
                self.proc.kill()
                self.proc.wait()


def analisar(driver, origens, n_arquivos):
    driver.enviar("analisar", {"origens": origens})
    r = driver.resposta("analisar")
    if r["resumo"]["arquivos"] != n_arquivos:
        raise Falha(f"the analysis found {r['resumo']['arquivos']} files of {n_arquivos}: {r}")
    return r


def organizar(driver, destino):
    driver.enviar("organizar", {"destino": destino, "separarParecidas": False, "usarDataDoArquivo": True})


# ---- the checks

class Conferencia:
    """What one check found: `erros` fail the test; the numbers make the table's row."""

    def __init__(self):
        self.erros = []
        self.contadas = self.presentes = self.corretas = self.problemas = 0

    def erro(self, texto):
        self.erros.append(texto)


def chave_de_nome(rel, dobra):
    return dobra_caminho(rel) if dobra else rel


def dobra_caminho(rel):
    return "/".join(dobrar(p) for p in rel.split("/"))


def conferir_biblioteca(c, relatorio, resposta, esperadas, disco_dobra, pode_recusar, pasta):
    """The library after the run, against the sources. `relatorio`: relatorio.json as read from the drive;
    `resposta`: the organise reply (None for a snapshot without one); `esperadas`: the sources' SHA-256 by location;
    `pode_recusar(nome)`: whether this drive may refuse a name it is asked to write (the refusal named as a problem)."""
    res = relatorio["resultado"]
    problemas = res["problemas"]
    c.problemas = len(problemas)
    if resposta is not None:
        for chave in ("copiadas", "bytes", "albuns", "problemas", "nao_copiadas", "interrompida"):
            if resposta.get(chave) != res.get(chave):
                c.erro(f"the reply's {chave} ({resposta.get(chave)!r}) differs from relatorio.json's "
                       f"({res.get(chave)!r})")
    if res["interrompida"] or res["nao_copiadas"]:
        c.erro(f"the run says it was stopped (interrompida {res['interrompida']}, nao_copiadas {res['nao_copiadas']})")
    nomeados = {p["item"] for p in problemas}
    fotos = relatorio["fotos"]
    # One kept entry per distinct content of the sources, each from one of the files holding it.
    shas_esperados = set(esperadas.values())
    if sorted(f["sha256"] for f in fotos) != sorted(shas_esperados):
        c.erro(f"relatorio.json lists {len(fotos)} kept items for {len(shas_esperados)} distinct contents")
    for f in fotos:
        if esperadas.get(f["origem"]) != f["sha256"]:
            c.erro(f"{f['origem']}: relatorio.json's fingerprint {f['sha256']} is not the source's")

    contadas = [f for f in fotos if f["copia"] is not None]
    c.contadas = len(contadas)
    if len(contadas) != res["copiadas"] + res["para_revisar"]:
        c.erro(f"{len(contadas)} copies listed, {res['copiadas']} + {res['para_revisar']} counted")
    vistos = {}
    for f in contadas:
        copia = f["copia"]
        rel = os.path.relpath(copia, pasta)
        if rel.startswith(".."):
            c.erro(f"{f['origem']}: copy {copia} outside the library {pasta}")
            continue
        chave = chave_de_nome(rel, disco_dobra)
        if chave in vistos:
            c.erro(f"{f['origem']} and {vistos[chave]}: two counted copies at one file ({copia})")
        vistos[chave] = f["origem"]
        if not os.path.isfile(copia):
            c.erro(f"{f['origem']}: its counted copy {copia} is not on the drive")
            continue
        c.presentes += 1
        feita = sha256(copia)
        if feita != f["sha256"]:
            c.erro(f"{f['origem']}: its copy {copia} holds other bytes (SHA-256 {feita})")
            continue
        c.corretas += 1
        # In the month of its date, or among the undated.
        if f["data"]:
            ano, mes = f["data"][:4], f["data"][5:7]
            if not re.match(rf"^{ano}/{mes} - [^/]+/[^/]+$", rel):
                c.erro(f"{f['origem']} dated {f['data']} copied to {rel}")
    for f in fotos:
        if f["copia"] is None:
            if f["origem"] not in nomeados:
                c.erro(f"{f['origem']} was not copied and no problem names it")
            elif not pode_recusar(nome_seguro(os.path.basename(f["origem"]))):
                c.erro(f"{f['origem']} was refused, though this drive takes its name: "
                       + "; ".join(p["motivo"] for p in problemas if p["item"] == f["origem"]))

    # Album entries: a file with the item's content in the folder of each of its albums (found by the drive's own
    # comparison of names), or a problem naming the item and the album.
    pasta_albuns = os.path.join(pasta, frase("pasta-albuns"))
    esperado_albuns = {}
    nomes_por_chave = {}
    for f in contadas:
        for al in f["albuns"]:
            if any(p["item"] == f["origem"] and al in p["motivo"] for p in problemas):
                if not pode_recusar(os.path.join(frase("pasta-albuns"), nome_seguro(al))):
                    c.erro(f"{f['origem']}: album {al} refused, though this drive takes its name")
                continue
            chave = dobrar(nome_seguro(al)) if disco_dobra else nome_seguro(al)
            esperado_albuns.setdefault(chave, []).append(f["sha256"])
            nomes_por_chave.setdefault(chave, set()).add(nome_seguro(al))
    # Albums whose names differ only by case are kept apart on a drive that folds case: the later one takes the
    # next free folder name ("praia (2)"), and both are grouped here under their folded name.
    achado_albuns = {}
    pastas_por_chave = {}
    if os.path.isdir(pasta_albuns):
        for nome in os.listdir(pasta_albuns):
            chave = dobrar(re.sub(r" \(\d+\)$", "", nome)) if disco_dobra else nome
            pastas_por_chave.setdefault(chave, set()).add(nome)
            for n in arquivos_sob(os.path.join(pasta_albuns, nome)):
                achado_albuns.setdefault(chave, []).append(sha256(os.path.join(pasta_albuns, nome, n)))
    for chave in sorted(set(esperado_albuns) | set(achado_albuns)):
        e, a = sorted(esperado_albuns.get(chave, [])), sorted(achado_albuns.get(chave, []))
        if e != a:
            c.erro(f"album folder {chave}: {len(a)} entries with the contents of {len(set(a) & set(e))} of its "
                   f"{len(e)} photos")
        if disco_dobra and len(pastas_por_chave.get(chave, ())) < len(nomes_por_chave.get(chave, ())):
            c.erro(f"albums {sorted(nomes_por_chave[chave])} merged into the folders "
                   f"{sorted(pastas_por_chave.get(chave, ()))}")

    # Nothing else under a final name: every other file of the library is a report or a partial file.
    listadas = {os.path.relpath(f["copia"], pasta) for f in contadas}
    html = frase("relatorio-arquivo") + ".html"
    parciais = 0
    for rel in arquivos_sob(pasta):
        if rel.startswith(frase("pasta-albuns") + "/") or rel in listadas or rel in ARQUIVOS_DO_RELATORIO + (html,):
            continue
        if rel.endswith(".parcial"):
            parciais += 1
        else:
            c.erro(f"{rel}: a file in the library that relatorio.json does not list")
    if parciais > len(problemas):
        c.erro(f"{parciais} partial files left for {len(problemas)} problems")


def conferir_origens(c, antes, raiz):
    depois = impressao_das_origens([raiz])
    if depois != antes:
        mudou = sorted(k for k in set(antes) | set(depois) if antes.get(k) != depois.get(k))
        c.erro(f"the sources changed: {mudou[:5]}")


# ---- the table

def gravar_linha(saida, arquivo, nome, c, extra=""):
    os.makedirs(os.path.join(saida, "tabela"), exist_ok=True)
    linha = {"disco": nome, "contadas": c.contadas, "presentes": c.presentes, "corretas": c.corretas,
             "problemas": c.problemas, "extra": extra, "erros": len(c.erros)}
    with open(os.path.join(saida, "tabela", f"{arquivo}.json"), "w", encoding="utf-8") as f:
        json.dump(linha, f)


def imprimir_tabela(saida, so=None):
    """The rows the runs left in `saida` (only the row of drive `so`, when given)."""
    pasta = os.path.join(saida, "tabela")
    linhas = []
    ordem = list(DISCOS) + ["corte"]
    if os.path.isdir(pasta):
        for n in sorted(os.listdir(pasta), key=lambda n: (ordem.index(n[:-5]) if n[:-5] in ordem else len(ordem), n)):
            if so is not None and n != f"{so}.json":
                continue
            with open(os.path.join(pasta, n), encoding="utf-8") as f:
                linhas.append(json.load(f))
    if not linhas:
        return
    print(f"{'drive':<22} {'counted':>7} {'present':>7} {'correct':>7} {'problems':>8}  {'checks':<7} notes")
    for l in linhas:
        estado = "ok" if l["erros"] == 0 else f"{l['erros']} failed"
        print(f"{l['disco']:<22} {l['contadas']:>7} {l['presentes']:>7} {l['corretas']:>7} {l['problemas']:>8}  "
              f"{estado:<7} {l['extra']}")


# ---- one drive

def um_disco(args, temp):
    if os.geteuid() != 0:
        raise Pular("needs root (loop devices and mounts)")
    disco = DISCOS[args.disco](temp)
    disco.preparar()
    origens = os.path.join(temp, "origens")
    gerar(args.gerador, origens, colecao(), temp)
    esperadas = {os.path.join(origens, p): sha256(os.path.join(origens, p)) for p, _, _ in colecao()}
    antes = impressao_das_origens([origens])
    c = Conferencia()
    try:
        disco.montar()
        destino = os.path.join(disco.ponto, "Biblioteca")
        driver = Driver(args.driver, temp)
        try:
            inicio = time.monotonic()
            analisar(driver, [origens], len(colecao()))
            organizar(driver, destino)
            resposta = driver.resposta("organizar")
            tempo = time.monotonic() - inicio
        finally:
            driver.terminar()
        # What the drive holds, not what the drive program still had in memory.
        disco.desmontar()
        disco.montar()
        pasta = resposta["pasta"]
        try:
            with open(os.path.join(pasta, "relatorio.json"), encoding="utf-8") as f:
                relatorio = json.load(f)
        except (OSError, ValueError) as e:
            c.erro(f"relatorio.json after the remount: {e}")
            relatorio = None
        if relatorio is not None:
            def pode_recusar(nome):
                # fusefat refuses every name that is not ASCII; nothing else may be refused.
                return disco.nome == "fat32" and not so_ascii(nome)
            conferir_biblioteca(c, relatorio, resposta, esperadas, disco.dobra, pode_recusar, pasta)
        conferir_origens(c, antes, origens)
        gravar_linha(args.saida, disco.nome, disco.nome, c, f"{tempo:.1f} s")
    finally:
        disco.limpar()
    return c


# ---- the power cut

SYSCTL = "/proc/sys/vm/dirty_writeback_centisecs"


def parado(pid):
    """Every thread of the process is stopped."""
    try:
        tarefas = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return True
    for t in tarefas:
        try:
            with open(f"/proc/{pid}/task/{t}/stat") as f:
                if f.read().rsplit(")", 1)[1].split()[0] not in ("T", "t", "Z", "X"):
                    return False
        except OSError:
            pass
    return True


def sem_escritas(loop):
    """Waits a little for the loop device's writes in flight to land, so that the copy of the image is one moment
    of the disk (the kernel's own threads may still be writing what the stopped program asked for)."""
    arquivo = f"/sys/block/{os.path.basename(loop)}/inflight"
    limite = time.monotonic() + 2
    while time.monotonic() < limite:
        try:
            with open(arquivo) as f:
                if f.read().split() == ["0", "0"]:
                    return
        except OSError:
            return
        time.sleep(0.005)


class CorteDeEnergia:
    """The copies of the disk image `imagem` (attached at `loop`) taken while the driver `pid` was stopped."""

    def __init__(self, temp, imagem, loop, pid):
        self.temp = temp
        self.imagem = imagem
        self.loop = loop
        self.pid = pid
        self.fotos = []  # (moment, file)
        self.trava = threading.Lock()

    def fotografar(self, momento):
        """Stops the driver, copies the image as it is on the disk, lets the driver go on (not after the reply:
        the run is over then). False when the reply came first."""
        with self.trava:
            if any(m == "resposta" for m, _ in self.fotos):
                return False
            os.kill(self.pid, signal.SIGSTOP)
            try:
                limite = time.monotonic() + 5
                while not parado(self.pid) and time.monotonic() < limite:
                    time.sleep(0.001)
                sem_escritas(self.loop)
                copia = os.path.join(self.temp, f"corte-{len(self.fotos)}.img")
                rodar("cp", "--sparse=always", self.imagem, copia)
                self.fotos.append((momento, copia))
            finally:
                if momento != "resposta":
                    os.kill(self.pid, signal.SIGCONT)
        return True


def candidatos_por_nome(itens_por_nome, nome):
    """The sources a file of the library may come from, by its name: the source's safe name, maybe with " (N)"."""
    base = re.sub(r" \(\d+\)(?=\.[^.]*$|$)", "", nome)
    return itens_por_nome.get(base, set())


def conferir_foto(c, imagem, ponto, momento, esperadas, itens_por_nome, resposta):
    loop = anexar_loop(imagem)
    try:
        # The journal replays here, as it would at the next start after the cut.
        rodar("mount", "-t", "ext4", loop, ponto)
        try:
            raiz = os.path.join(ponto, "Biblioteca")
            html = frase("relatorio-arquivo") + ".html"
            finais = 0
            for rel in arquivos_sob(raiz) if os.path.isdir(raiz) else []:
                nome = os.path.basename(rel)
                caminho = os.path.join(raiz, rel)
                if nome.endswith(".parcial") or nome in ARQUIVOS_DO_RELATORIO + (html,):
                    continue
                finais += 1
                feita = sha256(caminho)
                if feita not in candidatos_por_nome(itens_por_nome, nome):
                    c.erro(f"{momento}: {rel} ({os.path.getsize(caminho)} bytes) is not a complete copy of a source "
                           "of that name")
            pasta_da_resposta = resposta.get("pasta", raiz)
            if momento == "resposta" and not os.path.isfile(os.path.join(pasta_da_resposta, "relatorio.json")):
                c.erro(f"{momento}: no relatorio.json in {pasta_da_resposta}")
            for pasta in (os.path.join(raiz, p) for p in (os.listdir(raiz) if os.path.isdir(raiz) else [])):
                j = os.path.join(pasta, "relatorio.json")
                if not os.path.exists(j):
                    continue
                try:
                    with open(j, encoding="utf-8") as f:
                        relatorio = json.load(f)
                except ValueError as e:
                    c.erro(f"{momento}: {j} is there but not whole: {e}")
                    continue
                # A report on the disk vouches for every copy it counts, at any moment.
                sub = Conferencia()
                # The copy of the disk is mounted where the disk was: the report's paths hold.
                conferir_biblioteca(sub, relatorio, resposta if momento == "resposta" else None, esperadas, False,
                                    lambda _: False, pasta)
                c.erros += [f"{momento}: {e}" for e in sub.erros]
                if momento == "resposta":
                    c.contadas, c.presentes, c.corretas, c.problemas = (sub.contadas, sub.presentes, sub.corretas,
                                                                        sub.problemas)
            return finais
        finally:
            subprocess.run(["umount", ponto], capture_output=True, timeout=120)
    finally:
        subprocess.run(["losetup", "-d", loop], capture_output=True, timeout=60)


def corte(args, temp):
    if os.geteuid() != 0:
        raise Pular("needs root (loop devices, mounts and vm.dirty_writeback_centisecs)")
    ferramentas("mkfs.ext4", "losetup", "cp")
    try:
        with open(SYSCTL) as f:
            escrita_antes = f.read().strip()
        with open(SYSCTL, "w") as f:
            f.write(escrita_antes)
    except OSError as e:
        raise Pular(f"{SYSCTL} cannot be set here: {e}") from None

    semente = int(os.environ.get("QORVEL_CORTE_SEMENTE", random.randrange(1 << 30)))
    sorteio = random.Random(semente)
    print(f"power cut: random moments from seed {semente} (QORVEL_CORTE_SEMENTE={semente} repeats them)", flush=True)
    origens = os.path.join(temp, "origens")
    itens = colecao(pequenas_extras=3000)
    gerar(args.gerador, origens, itens, temp)
    esperadas = {os.path.join(origens, p): sha256(os.path.join(origens, p)) for p, _, _ in itens}
    itens_por_nome = {}
    for p, sha in esperadas.items():
        itens_por_nome.setdefault(nome_seguro(os.path.basename(p)), set()).add(sha)
    antes = impressao_das_origens([origens])

    imagem = os.path.join(temp, "ext4.img")
    with open(imagem, "wb") as f:
        f.truncate(256 * MIB)
    rodar("mkfs.ext4", "-q", "-F", imagem)
    ponto = os.path.join(temp, "ponto")
    os.makedirs(ponto)
    loop = None
    c = Conferencia()
    driver = None
    try:
        loop = anexar_loop(imagem, "--direct-io=on")
        rodar("mount", "-t", "ext4", loop, ponto)
        with open(SYSCTL, "w") as f:
            f.write("0")
        resposta = {}
        cortes = None
        # Moments spread over the run: at random shares of the items handled, as the progress reports tell them
        # (one cut per report), and at random times.
        fracoes = sorted(sorteio.uniform(0.05, 0.95) for _ in range(4))

        def ao_responder(j):
            if cortes is None:
                return
            if j.get("cmd") == "organizar":
                cortes.fotografar("resposta")
                resposta.update(j.get("ok") or {})
            elif j.get("evento") == "organizando" and fracoes:
                a = j["dados"]
                if a["total"] and a["feitos"] < a["total"] and a["feitos"] >= fracoes[0] * a["total"]:
                    while fracoes and a["feitos"] >= fracoes[0] * a["total"]:
                        fracoes.pop(0)
                    cortes.fotografar(f"{a['feitos']} of {a['total']} handled")

        driver = Driver(args.driver, temp, ao_responder)
        analisar(driver, [origens], len(itens))
        cortes = CorteDeEnergia(temp, imagem, loop, driver.proc.pid)
        organizar(driver, os.path.join(ponto, "Biblioteca"))
        inicio = time.monotonic()
        for _ in range(3):
            time.sleep(sorteio.uniform(0.0, 0.3))
            if not cortes.fotografar(f"{time.monotonic() - inicio:.2f} s in"):
                break
        driver.resposta("organizar")
        if not resposta:
            raise Falha("organizar replied with an error")
    finally:
        try:
            with open(SYSCTL, "w") as f:
                f.write(escrita_antes)
        finally:
            if driver:
                driver.terminar()
            if montado(ponto):
                subprocess.run(["umount", ponto], capture_output=True, timeout=120)
            if loop:
                subprocess.run(["losetup", "-d", loop], capture_output=True, timeout=60)

    meio = [(m, f) for m, f in cortes.fotos if m != "resposta"]
    finais = []
    for momento, foto in cortes.fotos:
        finais.append(conferir_foto(c, foto, ponto, momento, esperadas, itens_por_nome, resposta))
        os.remove(foto)
    if not any(m == "resposta" for m, _ in cortes.fotos):
        c.erro("no copy of the disk at the reply")
    conferir_origens(c, antes, origens)
    vistos = [f"{m}: {n} final names" for (m, _), n in zip(cortes.fotos, finais) if m != "resposta"]
    extra = f"at the reply; {len(meio)} cuts mid-run ({'; '.join(vistos)})"
    gravar_linha(args.saida, "corte", "ext4, power cut", c, extra)
    return c


# ---- main

def principal():
    p = argparse.ArgumentParser()
    p.add_argument("--disco", choices=sorted(DISCOS) + ["corte"])
    p.add_argument("--driver")
    p.add_argument("--gerador")
    p.add_argument("--saida")
    p.add_argument("--tabela")
    args = p.parse_args()
    if args.tabela:
        imprimir_tabela(args.tabela)
        return 0
    # CTest ends a test that runs too long with SIGTERM: the finally blocks still unmount and restore.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    # The drive tools live in the system folders, which a user's PATH may leave out.
    os.environ["PATH"] = os.environ.get("PATH", "/usr/bin:/bin") + ":/usr/local/sbin:/usr/sbin:/sbin"
    # The file times this script sets are local times of the driver's zone.
    os.environ["TZ"] = FUSO
    time.tzset()
    nome = "ext4, power cut" if args.disco == "corte" else args.disco
    linha = os.path.join(args.saida, "tabela", f"{args.disco}.json")
    if os.path.exists(linha):
        os.remove(linha)  # a row of an earlier run must not stand for this one
    temp = tempfile.mkdtemp(prefix=f"qorvel-discos-{args.disco}-")
    try:
        c = corte(args, temp) if args.disco == "corte" else um_disco(args, temp)
    except Pular as e:
        print(f"skipped: {args.disco}: {e}")
        gravar_linha(args.saida, args.disco, nome, Conferencia(), f"skipped: {e}")
        return PULAR
    except Exception as e:  # noqa: BLE001 - any fault of the run is this drive's failed row
        if not isinstance(e, Falha):
            traceback.print_exc()
        print(f"FAILED: {args.disco}: {e}")
        c = Conferencia()
        c.erro(str(e))
        gravar_linha(args.saida, args.disco, nome, c, str(e)[:150])
        return 1
    finally:
        shutil.rmtree(temp, ignore_errors=True)
    imprimir_tabela(args.saida, so=args.disco)
    for e in c.erros:
        print(f"FAILED: {args.disco}: {e}")
    return 1 if c.erros else 0


if __name__ == "__main__":
    sys.exit(principal())
