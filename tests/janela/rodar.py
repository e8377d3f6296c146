#!/usr/bin/env python3
"""The window's tests: the real program, driven through WebKitWebDriver under Xvfb.

scripts/test.sh starts the display, the window manager and the driver (with the environment the program gets:
HOME, XDG folders, QORVEL_PHOTOS_ESCOLHAS, QORVEL_PHOTOS_ABERTOS all inside PASTA) and runs:

    rodar.py --driver URL --programa APP --driver-comandos DRIVER --pasta PASTA [--capturas FOLDER]

Each test starts its own run of the program. The closing line says "janela: N passed, N failed".
"""

import argparse
import http.server
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import traceback
import urllib.request
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webdriver  # noqa: E402
import xteste  # noqa: E402

ARGS = None
TESTES = []


def teste(funcao):
    TESTES.append(funcao)
    return funcao


def igual(obtido, esperado, o_que=""):
    if obtido != esperado:
        raise AssertionError(f"{o_que}\n  got:      {obtido!r}\n  expected: {esperado!r}")


def sessao(driver=None):
    return webdriver.Sessao(driver or ARGS.driver, ARGS.programa)


def esperar_que(condicao, o_que, limite=30.0, intervalo=0.05):
    """Polls `condicao()` (on this side: files, processes, the display) until it is true; returns its value."""
    fim = time.monotonic() + limite
    while time.monotonic() < fim:
        valor = condicao()
        if valor:
            return valor
        time.sleep(intervalo)
    raise AssertionError(f"timed out waiting for {o_que}")


class OutraTela:
    """A display of its own for the tests that need another screen size or another environment: Xvfb at `tamanho`,
    openbox with the same 40-pixel bar, and a WebKitWebDriver whose programs get the usual test environment (as
    rodar.sh gives its driver) plus `ambiente` (where None leaves a variable out), with data, configuration and cache
    folders of their own.

        with OutraTela("1920x1080", GDK_SCALE="2") as tela:
            with sessao(tela.driver) as s: ...
    """

    def __init__(self, tamanho="1366x768", **ambiente):
        self.tamanho = tamanho
        self.ambiente = ambiente
        self.processos = []

    def __enter__(self):
        self.pasta = tempfile.mkdtemp(prefix="tela-", dir=ARGS.pasta)
        leitura, escrita = os.pipe()
        self.processos.append(subprocess.Popen(
            ["Xvfb", "-displayfd", str(escrita), "-screen", "0", self.tamanho + "x24", "-nolisten", "tcp"],
            pass_fds=(escrita,), stderr=subprocess.DEVNULL))
        os.close(escrita)
        lido = b""
        while not lido.endswith(b"\n"):
            pedaco = os.read(leitura, 16)
            if not pedaco:
                raise RuntimeError("Xvfb did not start")
            lido += pedaco
        os.close(leitura)
        self.display = ":" + lido.decode().strip()
        casa = os.path.join(self.pasta, "casa")
        for p in ("casa/Pictures", "dados", "config", "cache"):
            os.makedirs(os.path.join(self.pasta, p))
        env = {k: v for k, v in os.environ.items() if k not in ("LANGUAGE", "LC_ALL", "QORVEL_PHOTOS_IDIOMA")}
        env.update(DISPLAY=self.display, LANG="C.UTF-8", NO_AT_BRIDGE="1", DBUS_SESSION_BUS_ADDRESS="disabled:",
                   HOME=casa, XDG_DATA_HOME=os.path.join(self.pasta, "dados"),
                   XDG_CONFIG_HOME=os.path.join(self.pasta, "config"), XDG_CACHE_HOME=os.path.join(self.pasta, "cache"),
                   QORVEL_PHOTOS_ESCOLHAS=os.path.join(ARGS.pasta, "escolhas.json"),
                   QORVEL_PHOTOS_ABERTOS=os.path.join(ARGS.pasta, "abertos.txt"),
                   QORVEL_PHOTOS_SELETORES=os.path.join(self.pasta, "seletores.txt"))
        env.update(self.ambiente)
        # A variable given as None is left out: QORVEL_PHOTOS_ESCOLHAS=None shows the toolkit's real pickers.
        env = {k: v for k, v in env.items() if v is not None}
        self.processos.append(subprocess.Popen(
            ["openbox", "--config-file", os.path.join(os.path.dirname(os.path.abspath(__file__)), "openbox-rc.xml")],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        sock = socket.socket()
        sock.bind(("127.0.0.1", 0))
        porta = sock.getsockname()[1]
        sock.close()
        self.processos.append(subprocess.Popen(["WebKitWebDriver", f"--port={porta}"], env=env,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        self.driver = f"http://127.0.0.1:{porta}"

        def pronto():
            try:
                urllib.request.urlopen(self.driver + "/status", timeout=1)
                return True
            except OSError:
                return False

        esperar_que(pronto, "the driver of the other display")
        # The window manager sets the work area once it runs.
        with xteste.Tela(self.display) as x:
            esperar_que(lambda: x.area_de_trabalho(), "the work area of the other display")
        return self

    def __exit__(self, *_):
        for p in reversed(self.processos):
            p.terminate()
        for p in reversed(self.processos):
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                p.kill()
        shutil.rmtree(self.pasta, ignore_errors=True)


def esperar_pagina(s):
    # The page has started once `sobre` has answered: its version is in the rail.
    s.esperar("return document.querySelector('#root .screen.active') !== null"
              " && document.body.textContent.includes('0.1.1')")


def escolhas(respostas):
    with open(os.path.join(ARGS.pasta, "escolhas.json"), "w", encoding="utf-8") as f:
        json.dump(respostas, f)


def capturar(s, nome):
    if ARGS.capturas:
        os.makedirs(ARGS.capturas, exist_ok=True)
        time.sleep(1.0)  # screens fade in
        s.captura(os.path.join(ARGS.capturas, nome + ".png"))


# ---- fixtures

def png(largura, altura, semente):
    """A small RGB PNG whose pattern depends on `semente`."""
    linhas = bytearray()
    for y in range(altura):
        linhas.append(0)
        for x in range(largura):
            linhas += bytes(((x * semente + y * 3) % 256, (y * semente * 7 + x) % 256, (x ^ y ^ semente * 31) % 256))

    def bloco(tipo, dados):
        return struct.pack(">I", len(dados)) + tipo + dados + struct.pack(">I", zlib.crc32(tipo + dados) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + bloco(b"IHDR", struct.pack(">IIBBBBB", largura, altura, 8, 2, 0, 0, 0))
            + bloco(b"IDAT", zlib.compress(bytes(linhas))) + bloco(b"IEND", b""))


def pasta_de_fotos(nome, quantas=30, copias=2):
    """`quantas` distinct pictures dated by their names, plus `copias` exact copies in a subfolder."""
    pasta = os.path.join(ARGS.pasta, nome)
    shutil.rmtree(pasta, ignore_errors=True)
    os.makedirs(os.path.join(pasta, "copias"))
    for i in range(quantas):
        dados = png(64 + i, 48, i + 1)
        with open(os.path.join(pasta, f"IMG_201901{(i % 28) + 1:02d}_1030{i % 60:02d}.png"), "wb") as f:
            f.write(dados)
        if i < copias:
            with open(os.path.join(pasta, "copias", f"copia-{i}.png"), "wb") as f:
                f.write(dados)
    return pasta


def resposta_do_driver(comandos):
    """The exact replies the command layer gives, through the test driver (no window)."""
    entrada = "".join(json.dumps(c) + "\n" for c in comandos)
    saida = subprocess.run([ARGS.driver_comandos], input=entrada, capture_output=True, text=True, timeout=120,
                           env={**os.environ, "HOME": os.path.join(ARGS.pasta, "casa")}, check=True).stdout
    return [json.loads(l) for l in saida.splitlines()]


class ServidorLocal:
    """A page of this machine's loopback address, standing for any page that is not the program's."""

    def __init__(self, paginas):
        self.pedidos = []
        dono = self

        class Tratador(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                dono.pedidos.append(self.path)
                corpo = paginas.get(self.path, "").encode()
                self.send_response(200 if self.path in paginas else 404)
                self.send_header("Content-Type", "text/html; charset=utf-8")
                self.send_header("Content-Length", str(len(corpo)))
                self.end_headers()
                self.wfile.write(corpo)

            def log_message(self, *_):
                pass

        self.servidor = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Tratador)
        self.porta = self.servidor.server_address[1]
        threading.Thread(target=self.servidor.serve_forever, daemon=True).start()

    def url(self, caminho):
        return f"http://127.0.0.1:{self.porta}{caminho}"

    def fechar(self):
        self.servidor.shutdown()
        self.servidor.server_close()


# ---- tests

@teste
def pagina_embutida_sob_a_politica():
    servidor = ServidorLocal({"/x.js": "window.__de_fora = 1;"})
    try:
        with sessao() as s:
            esperar_pagina(s)
            igual(s.url(), "qorvel://app/index.html", "the page's address")
            igual(s.executar("return document.title"), "Qorvel Photos")
            r = s.executar_async("""
                const [deFora, fim] = arguments;
                const violacoes = [];
                document.addEventListener('securitypolicyviolation', (e) => violacoes.push(e.violatedDirective));
                const inline = document.createElement('script');
                inline.textContent = 'window.__inline = 1;';
                document.head.appendChild(inline);
                let avaliou = 'sim';
                try { eval('1'); } catch (e) { avaliou = e.name; }
                const externo = document.createElement('script');
                externo.src = deFora;
                document.head.appendChild(externo);
                const busca = fetch(deFora).then(() => 'buscou', (e) => 'recusada');
                const arquivo = (c) => fetch(c).then(async (r) => [r.status, r.headers.get('content-type'), (await r.text()).length]);
                Promise.all([busca, arquivo('/index.html'), arquivo('/assets/nao-existe.js'), arquivo('/INDEX.HTML'),
                             fetch('/index.html').then((r) => r.headers.get('content-security-policy'))])
                  .then(([b, indice, falta, caixa, politica]) => setTimeout(() => fim({
                    inline: window.__inline === undefined, avaliou, deFora: window.__de_fora === undefined,
                    busca: b, indice, falta, caixa, politica, violacoes}), 300));
            """, servidor.url("/x.js"))
            igual(r["inline"], True, "an inline script must not run")
            igual(r["avaliou"], "EvalError", "eval must be refused")
            igual(r["deFora"], True, "a script from outside must not run")
            igual(r["busca"], "recusada", "a fetch of an outside address must be refused")
            igual(r["indice"][0:2], [200, "text/html; charset=utf-8"], "/index.html")
            igual(r["falta"][0], 404, "a path outside the table")
            igual(r["caixa"][0], 404, "a path differing in letter case")
            assert r["politica"].startswith("default-src 'self'; img-src 'self' data: blob:;"), r["politica"]
            assert "script-src 'self' 'sha256-" in r["politica"], r["politica"]
            assert "script-src" in r["violacoes"] or "script-src-elem" in r["violacoes"], r["violacoes"]
            igual(servidor.pedidos, [], "no request may reach an outside address")
    finally:
        servidor.fechar()


@teste
def comandos_ida_e_volta_com_o_json_exato():
    with sessao() as s:
        esperar_pagina(s)
        casa = os.path.join(ARGS.pasta, "casa")
        igual(s.invocar("sobre"), json.dumps({"ok": {"versao": "0.1.1", "pasta_sugerida": casa + "/Pictures", "execucao_anterior": None}},
                                             separators=(",", ":"), ensure_ascii=False))
        igual(s.invocar("definir_idioma", {"codigo": "xx"}), '{"ok":"en"}')
        igual(s.invocar("previa", {"aba": "iguais", "inicio": 0}),
              '{"erro":"invalid argument `quantos` of command `previa`: the argument is missing"}')
        igual(s.invocar("nao_existe"), '{"erro":"command `nao_existe` not found"}')
        igual(s.invocar("cancelar"), '{"ok":null}')
        # Arguments that are not an object's JSON text.
        igual(s.invocar("sobre", []), '{"erro":"invalid arguments of `sobre`: expected the JSON text of an object"}')
        abertos = os.path.join(ARGS.pasta, "abertos.txt")
        if os.path.exists(abertos):
            os.remove(abertos)
        igual(s.invocar("abrir", {"caminho": "https://example.com/guias/takeout"}), '{"ok":null}')
        with open(abertos, encoding="utf-8") as f:
            igual(f.read(), "https://example.com/guias/takeout\n", "abrir is recorded, not launched")


@teste
def analisar_envia_lendo_e_responde_o_mesmo_que_a_camada_de_comandos():
    pasta = pasta_de_fotos("fotos-analisar")
    esperado = [l for l in resposta_do_driver([{"cmd": "analisar", "args": {"origens": [pasta]}}]) if "cmd" in l][0]
    with sessao() as s:
        esperar_pagina(s)
        r = s.executar_async("""
            const [pasta, fim] = arguments;
            const eventos = [];
            const interno = window.__QORVEL_INTERNO__;
            interno.ouvir('lendo', (p) => eventos.push(p)).then((id) =>
              interno.invocar('analisar', JSON.stringify({origens: [pasta]})).then((envelope) =>
                setTimeout(() => interno.soltar('lendo', id).then(() => fim({envelope, eventos})), 200)));
        """, pasta)
        igual(r["envelope"], json.dumps({"ok": esperado["ok"]}, separators=(",", ":"), ensure_ascii=False),
              "the reply of analisar")
        igual(json.loads(r["envelope"])["ok"]["resumo"]["arquivos"], 32)
        eventos = [json.loads(e) for e in r["eventos"]]
        assert eventos, "no lendo event reached the page"
        for texto in r["eventos"]:
            assert texto.startswith('{"etapa":'), texto
            igual(list(json.loads(texto).keys()), ["etapa", "feitos", "total", "atual"], "the payload's keys")
        lidos = [e for e in eventos if e["etapa"] == "lendo"]
        assert any(e["feitos"] == e["total"] == 32 for e in lidos), lidos
        # The grouping report may fall to the reporter's 120 ms rule on a collection this small; when it comes, it
        # comes last.
        comparando = [e for e in eventos if e["etapa"] == "comparando"]
        if comparando:
            igual(eventos[-1], {"etapa": "comparando", "feitos": 0, "total": 32, "atual": ""}, "the last report")


@teste
def varias_chamadas_ao_mesmo_tempo_em_qualquer_ordem():
    pasta = pasta_de_fotos("fotos-miniaturas", quantas=24, copias=0)
    with sessao() as s:
        esperar_pagina(s)
        igual(json.loads(s.invocar("analisar", {"origens": [pasta]}))["ok"]["unicas"], 24)
        r = s.executar_async("""
            const fim = arguments[0];
            const interno = window.__QORVEL_INTERNO__;
            const chamadas = [];
            for (let i = 0; i < 24; i++) chamadas.push(interno.invocar('miniatura', JSON.stringify({indice: i})));
            chamadas.push(interno.invocar('miniatura', JSON.stringify({indice: 99})));
            chamadas.push(interno.invocar('sobre', '{}'));
            Promise.all(chamadas).then((envelopes) => fim(envelopes.map((e) => JSON.parse(e))));
        """)
        igual(len(r), 26)
        for i, e in enumerate(r[:24]):
            assert isinstance(e.get("ok"), str) and e["ok"].startswith("data:image/jpeg;base64,"), (i, str(e)[:80])
        igual(len(set(e["ok"] for e in r[:24])), 24, "each thumbnail is its own picture")
        igual(r[24], {"ok": None}, "an index past the end")
        igual(r[25]["ok"]["versao"], "0.1.1")


@teste
def janela_cabe_na_area_de_trabalho():
    with sessao() as s:
        esperar_pagina(s)
        # 1366 x 768 screen with a 40-pixel bar: the 1280 x 800 window becomes 1280 x 728, centred.
        igual(s.retangulo(), {"x": 43, "y": 0, "width": 1280, "height": 728}, "window rectangle")
        igual(s.invocar("janela|alternar_maximizar"), '{"ok":null}')
        s.esperar("return window.outerWidth === 1366")
        igual(s.invocar("janela|alternar_maximizar"), '{"ok":null}')
        s.esperar("return window.outerWidth === 1280")


@teste
def operacoes_sem_permissao_sao_recusadas():
    with sessao() as s:
        esperar_pagina(s)
        for nome in ["janela|maximizar", "janela|definir_tamanho", "dialogo|salvar", "dialogo|mensagem",
                     "janela|iniciar_redimensionar"]:
            igual(s.invocar(nome), json.dumps({"erro": f"operation `{nome}` not allowed on window `main`"}, separators=(",", ":")), nome)
        igual(s.retangulo()["width"], 1280, "nothing changed the window")


@teste
def pagina_estranha_nao_fala_com_o_programa():
    estranha = """<!doctype html><title>estranha</title><script>
      window.__resultado = window.webkit.messageHandlers.qorvel
        .postMessage({comando: 'sobre', argumentos: '{}'}).then((t) => t, (e) => 'rejeitou: ' + e);
    </script>"""
    servidor = ServidorLocal({"/estranha.html": estranha})
    try:
        with sessao() as s:
            esperar_pagina(s)
            # The page cannot leave: a file dropped onto the window, a link elsewhere, a new window.
            historia = s.executar("return history.length")
            s.executar("location.href = 'file:///etc/hostname';")
            s.executar("location.href = 'https://example.com/';")
            igual(s.executar("return window.open('https://example.com/') === null"), True, "window.open")
            # Only a test's loopback page can be reached, and only in automation mode; it gets nothing. Its load is
            # decided after the two above: had either been let through, the history would hold it.
            s.ir(servidor.url("/estranha.html"))
            igual(s.executar("return history.length"), historia + 1, "only the loopback page was loaded")
            igual(s.executar("return typeof window.__QORVEL_INTERNO__"), "undefined")
            resultado = s.executar_async("window.__resultado.then(arguments[0]);")
            igual(resultado, json.dumps({"erro": "message refused: the page `" + servidor.url("/estranha.html")
                                        + "` is not the program's own page"}, separators=(",", ":")))
    finally:
        servidor.fechar()


@teste
def idioma_sobrevive_a_um_reinicio():
    definir = """
        const [codigo] = arguments;
        const sel = document.querySelector('.tb-lang select');
        Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set.call(sel, codigo);
        sel.dispatchEvent(new Event('change', {bubbles: true}));
    """
    with sessao() as s:
        esperar_pagina(s)
        s.executar(definir, "fr")
        s.esperar("return document.documentElement.lang === 'fr' && localStorage.getItem('idioma') === 'fr'")
    with sessao() as s:
        esperar_pagina(s)
        igual(s.executar("return [document.documentElement.lang, localStorage.getItem('idioma')]"), ["fr", "fr"])
        s.executar(definir, "pt-BR")
        s.esperar("return localStorage.getItem('idioma') === 'pt-BR'")


@teste
def do_comeco_ao_fim_pelas_telas():
    pasta = pasta_de_fotos("fotos-telas", quantas=30, copias=3)
    destino = os.path.join(ARGS.pasta, "destino")
    shutil.rmtree(destino, ignore_errors=True)
    os.makedirs(destino)
    abertos = os.path.join(ARGS.pasta, "abertos.txt")
    if os.path.exists(abertos):
        os.remove(abertos)
    outra = pasta_de_fotos("fotos-telas-2", quantas=3, copias=0)
    # Folders picker: the folder; Takeout picker: cancelled; folders picker: another; destination picker.
    escolhas([[pasta], None, [outra], destino])
    with sessao() as s:
        esperar_pagina(s)
        capturar(s, "1-origens")
        s.clicar(".disks .disk:nth-child(1)")
        s.esperar("return document.querySelectorAll('.lista .linha').length === 1")
        s.clicar(".disks .disk:nth-child(2)")
        # Pickers answer in turn: once the folder of the next one is listed, the cancelled one has been answered.
        s.clicar(".disks .disk:nth-child(1)")
        s.esperar("return document.querySelectorAll('.lista .linha').length >= 2")
        igual(s.executar("return document.querySelectorAll('.lista .linha').length"), 2, "a cancelled picker adds nothing")
        capturar(s, "2-origens-escolhidas")
        s.clicar(".foot .btn-primary")
        s.esperar("return document.querySelectorAll('.cat.card').length > 0", limite=60)
        s.esperar("return document.querySelectorAll('img').length > 0", limite=30)
        capturar(s, "3-resultado")
        s.clicar(".foot .btn-primary")
        s.esperar("return document.querySelector('.pathbox') !== null")
        s.clicar(".acoes .btn-outline")
        s.esperar("return document.querySelector('.pathbox').textContent === arguments[0]", destino)
        capturar(s, "4-organizar")
        s.clicar(".foot .btn-primary")
        s.esperar("return document.querySelector('.itens') !== null", limite=60)
        capturar(s, "5-pronto")
        biblioteca = s.executar("return document.querySelector('.pathbox').textContent")
        assert biblioteca.startswith(destino + "/"), biblioteca
        assert os.path.isdir(biblioteca), biblioteca
        s.clicar(".acoes .btn-primary")
        esperar_que(lambda: os.path.exists(abertos) and open(abertos, encoding="utf-8").read().endswith("\n"),
                    "the opener's record")
        with open(abertos, encoding="utf-8") as f:
            igual(f.read(), biblioteca + "\n", "the library folder is opened")
        # A look at the dark theme of the same screen.
        s.executar("document.documentElement.classList.replace('light', 'dark')")
        capturar(s, "6-pronto-escuro")


@teste
def pastas_com_nome_latin1():
    """A folder and a destination named with a Latin-1 byte (b"caf\\xe9", as old cameras and systems write them):
    picked, analysed, organised into, and opened, with every byte kept; the page shows the byte as U+FFFD."""
    base = os.path.join(os.fsencode(ARGS.pasta), b"latin1")
    shutil.rmtree(base, ignore_errors=True)
    pasta = os.path.join(base, b"caf\xe9")
    destino = os.path.join(base, b"d\xe9stino")
    os.makedirs(os.path.join(pasta, b"f\xe9rias"))
    os.makedirs(destino)
    for i in range(3):
        with open(os.path.join(pasta, b"f\xe9rias", f"IMG_201901{i + 1:02d}_103000.png".encode()), "wb") as f:
            f.write(png(64 + i, 48, i + 1))
    abertos = os.path.join(ARGS.pasta, "abertos.txt")
    if os.path.exists(abertos):
        os.remove(abertos)
    visivel = lambda b: b.decode("utf-8", "replace")  # noqa: E731 - one byte, one U+FFFD
    # os.fsdecode gives "caf\udce9"; the scripted picker file holds it as JSON does: "caf\\udce9".
    escolhas([[os.fsdecode(pasta)], os.fsdecode(destino)])
    with sessao() as s:
        esperar_pagina(s)
        s.clicar(".disks .disk:nth-child(1)")
        s.esperar("return document.querySelectorAll('.lista .linha').length === 1")
        igual(s.executar("return document.querySelector('.lista .linha b').textContent"), "caf\ufffd", "the name")
        igual(s.executar("return document.querySelector('.lista .linha small').textContent"), visivel(pasta),
              "the path")
        capturar(s, "latin1-1-origens")
        s.clicar(".foot .btn-primary")
        s.esperar("return document.querySelectorAll('.cat.card').length > 0"
                  " || document.querySelector('.erro-box') !== null", limite=60)
        igual(s.executar("return document.querySelector('.erro-box')?.textContent ?? null"), None, "analysis error")
        igual(s.executar("return document.querySelector('.cat.card .cat-n').textContent").strip(), "3",
              "the photos to keep")
        capturar(s, "latin1-2-resultado")
        s.clicar(".foot .btn-primary")
        s.esperar("return document.querySelector('.pathbox') !== null")
        s.clicar(".acoes .btn-outline")
        s.esperar("return document.querySelector('.pathbox').textContent === arguments[0]", visivel(destino))
        s.clicar(".foot .btn-primary")
        s.esperar("return document.querySelector('.itens') !== null"
                  " || document.querySelector('.erro-box') !== null", limite=60)
        igual(s.executar("return document.querySelector('.erro-box')?.textContent ?? null"), None, "organise error")
        biblioteca = s.executar("return document.querySelector('.pathbox').textContent")
        assert biblioteca.startswith(visivel(destino) + "/"), biblioteca
        capturar(s, "latin1-3-pronto")
        s.clicar(".acoes .btn-primary")
        esperar_que(lambda: os.path.exists(abertos), "the opener's record of the library")
    # The library opened is the folder on disk, byte for byte, inside the Latin-1 destination.
    with open(abertos, "rb") as f:
        aberto = f.read()
    assert aberto.endswith(b"\n") and aberto.count(b"\n") == 1, aberto
    aberto = aberto[:-1]
    igual(os.path.dirname(aberto), destino, "the library's parent")
    assert os.path.isdir(aberto), aberto
    copias = [n for _, _, nomes in os.walk(aberto) for n in nomes if n.endswith(b".png")]
    igual(len(copias), 3, "the copies in the library")


# The road through the whole program, as a person goes it, lives in its own module and registers its tests here.
sys.modules.setdefault("rodar", sys.modules[__name__])
import estrada  # noqa: E402,F401
import nativa  # noqa: E402,F401


def main():
    global ARGS
    p = argparse.ArgumentParser()
    p.add_argument("--driver", required=True)
    p.add_argument("--programa", required=True)
    p.add_argument("--driver-comandos", required=True)
    p.add_argument("--pasta", required=True)
    p.add_argument("--capturas")
    p.add_argument("--so", help="run only the tests whose names contain this text")
    ARGS = p.parse_args()
    os.makedirs(os.path.join(ARGS.pasta, "casa", "Pictures"), exist_ok=True)
    passaram = falharam = 0
    for t in TESTES:
        if ARGS.so and ARGS.so not in t.__name__:
            continue
        escolhas([])
        inicio = time.monotonic()
        try:
            t()
            passaram += 1
            print(f"[ OK ] {t.__name__} ({time.monotonic() - inicio:.1f} s)", flush=True)
        except Exception:  # noqa: BLE001 - every failure is reported and counted
            falharam += 1
            print(f"[FALHOU] {t.__name__} ({time.monotonic() - inicio:.1f} s)", flush=True)
            traceback.print_exc()
    print(f"janela: {passaram} passed, {falharam} failed", flush=True)
    return 1 if falharam else 0


if __name__ == "__main__":
    sys.exit(main())
