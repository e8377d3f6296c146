"""The native window as a desktop user meets it: no web view menu, a page that comes back after its process dies (and
takes up the run that death stopped), a window inside the work area at other screen sizes and scales, edges that
resize, pickers that cannot make folders in the sources, the configured language, the bridge's refusals.

Registered with rodar.py's runner. The real pointer and keyboard, the window manager's view of the windows and
whole-screen pictures come from xteste (XTest and Xlib); the page is driven through WebDriver as elsewhere.
"""

import json
import os
import shutil
import signal
import subprocess
import time
import zipfile

import rodar
import xteste
from estrada import arquivos_sob, escolher_idioma, escolher_origens, comecar_a_organizar, esperar_resultado, frase, pasta_grande
from rodar import OutraTela, capturar, escolhas, esperar_pagina, esperar_que, igual, pasta_de_fotos, sessao, teste

TITULO = "Qorvel Photos"


def capturar_tela(x, nome):
    """The whole screen (native dialogs and the window's place on it), kept with the page's screenshots."""
    if rodar.ARGS.capturas:
        os.makedirs(rodar.ARGS.capturas, exist_ok=True)
        x.capturar(os.path.join(rodar.ARGS.capturas, nome + ".png"))


def janela_do_programa(x):
    """The program's main window as the window manager shows it (the largest window with the product's title)."""
    def achar():
        candidatas = [j for j in x.janelas() if j["nome"] == TITULO]
        return max(candidatas, key=lambda j: j["width"] * j["height"]) if candidatas else None

    return esperar_que(achar, "the program's window")


def processos_do_programa():
    """Pid of each running copy of the program built here, with the pids of its children by name."""
    programas = {}
    filhos = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            exe = os.readlink(f"/proc/{pid}/exe")
            with open(f"/proc/{pid}/stat") as f:
                campos = f.read().rsplit(")", 1)[1].split()
            with open(f"/proc/{pid}/comm") as f:
                nome = f.read().strip()
        except OSError:
            continue
        if exe == rodar.ARGS.programa:
            programas[int(pid)] = []
        filhos.append((int(campos[1]), int(pid), nome))
    for pai, pid, nome in filhos:
        if pai in programas:
            programas[pai].append((pid, nome))
    return programas


def processo_da_pagina():
    """The web process of the one running program (this worktree's build), with the program's pid."""
    programas = processos_do_programa()
    if len(programas) != 1:
        return None
    [(programa, filhos)] = programas.items()
    paginas = [pid for pid, nome in filhos if nome.startswith("WebKitWebProces")]
    return (programa, paginas[0]) if len(paginas) == 1 else None


@teste
def janela_menu_do_web_view_recusado():
    with sessao() as s, xteste.Tela(os.environ["DISPLAY"]) as x:
        esperar_pagina(s)
        janela = janela_do_programa(x)
        s.executar("window.__menus = 0; document.addEventListener('contextmenu', () => window.__menus++);")
        # On the page (a thumbnail, a text, the background): the click reaches the page, and no menu opens.
        x.clicar(janela["x"] + janela["width"] // 2, janela["y"] + janela["height"] // 2, 3)
        s.esperar("return window.__menus === 1")
        igual(x.menus_abertos(), [], "no menu of the web view")
        # A text field (the page has none today) keeps its editing menu: the same click there opens one, which also
        # shows that this test sees a menu when there is one.
        s.executar("""
            const t = document.createElement('textarea');
            t.id = '__campo';
            t.style.cssText = 'position:fixed;left:100px;top:100px;width:300px;height:100px;z-index:2147483647';
            document.body.appendChild(t);
        """)
        x.clicar(janela["x"] + 150, janela["y"] + 150, 3)
        s.esperar("return window.__menus === 2")
        menus = esperar_que(lambda: x.menus_abertos(), "the text field's menu")
        capturar_tela(x, "nativa-menu-do-campo")
        x.tecla("Escape")
        esperar_que(lambda: not x.menus_abertos(), "the menu to close")
        assert len(menus) == 1, menus


def ambiente_do_programa():
    """The environment rodar.sh gives the driver, for a run of the program started here without one."""
    pasta = rodar.ARGS.pasta
    env = {k: v for k, v in os.environ.items() if k not in ("LANGUAGE", "LC_ALL", "QORVEL_PHOTOS_IDIOMA")}
    env.update(LANG="C.UTF-8", NO_AT_BRIDGE="1", DBUS_SESSION_BUS_ADDRESS="disabled:", HOME=os.path.join(pasta, "casa"),
               XDG_DATA_HOME=os.path.join(pasta, "dados"), XDG_CONFIG_HOME=os.path.join(pasta, "config"),
               XDG_CACHE_HOME=os.path.join(pasta, "cache"), QORVEL_PHOTOS_ESCOLHAS=os.path.join(pasta, "escolhas.json"),
               QORVEL_PHOTOS_ABERTOS=os.path.join(pasta, "abertos.txt"),
               QORVEL_PHOTOS_SELETORES=os.path.join(pasta, "seletores.txt"))
    return env


@teste
def janela_pagina_volta_depois_que_seu_processo_morre():
    # WebDriver ends its session when the page's process dies, so this run is the program's own (automation mode,
    # for the scripted pickers), driven with the real pointer: the page is alive and wired to the native side when a
    # click on the first source card opens a picker, which writes a line to the pickers' record.
    with sessao() as s, xteste.Tela(os.environ["DISPLAY"]) as x:
        esperar_pagina(s)
        cartao = s.executar("const r = document.querySelector('.disks .disk:nth-child(1)').getBoundingClientRect();"
                            " return [r.left + r.width / 2, r.top + r.height / 2];")
        deslocamento = cartao  # the view fills the frameless window
    esperar_que(lambda: not processos_do_programa(), "the driver's run to end")
    seletores = os.path.join(rodar.ARGS.pasta, "seletores.txt")
    if os.path.exists(seletores):
        os.remove(seletores)

    def respondeu(x, o_que):
        """Clicks the first source card until the page asks for one more picker than before."""
        antes = len(ler_seletores(seletores))

        def tentar():
            if len(ler_seletores(seletores)) > antes:
                return True
            j = janela_do_programa(x)
            x.clicar(j["x"] + deslocamento[0], j["y"] + deslocamento[1])
            return len(ler_seletores(seletores)) > antes
        esperar_que(tentar, o_que, limite=60, intervalo=0.5)

    programa = subprocess.Popen([rodar.ARGS.programa, "--automation"], env=ambiente_do_programa(),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        with xteste.Tela(os.environ["DISPLAY"]) as x:
            escolhas([])
            respondeu(x, "the page to answer the pointer")
            _, pagina = esperar_que(processo_da_pagina, "the page's process")
            os.kill(pagina, signal.SIGKILL)
            # The page comes back: a new process, a page that answers the pointer and reaches the native side.
            esperar_que(lambda: (p := processo_da_pagina()) and p[1] != pagina, "a new page process", limite=60)
            respondeu(x, "the page to start again and answer the pointer")
            capturar_tela(x, "nativa-pagina-de-volta")
            # Dying again soon after: the user is told, and the window closes.
            _, pagina = processo_da_pagina()
            os.kill(pagina, signal.SIGKILL)
            aviso = esperar_que(lambda: [j for j in x.janelas() if j["nome"] == TITULO and j["height"] < 400],
                                "the native message")
            capturar_tela(x, "nativa-pagina-parou")
            assert aviso[0]["width"] < 800, aviso
            x.tecla("Return")
            igual(programa.wait(timeout=60), 0, "the program ends normally")
    finally:
        if programa.poll() is None:
            programa.kill()
            programa.wait()


def dentro(retangulo, area):
    ax, ay, aw, ah = area
    return (retangulo["x"] >= ax and retangulo["y"] >= ay and retangulo["x"] + retangulo["width"] <= ax + aw
            and retangulo["y"] + retangulo["height"] <= ay + ah)


def clicar_de_verdade(s, x, css):
    """Brings the element into view as a person would scroll to it, then clicks its middle with the real pointer.
    Fails when no scrolling brings it into the view. (WebDriver's own click misses under text scaling: it places the
    click in unzoomed page pixels.)"""
    meio = s.executar("""
        const e = document.querySelector(arguments[0]);
        e.scrollIntoView({block: 'nearest', inline: 'nearest'});
        const r = e.getBoundingClientRect();
        const dentro = r.left >= -0.5 && r.top >= -0.5 && r.right <= innerWidth + 0.5 && r.bottom <= innerHeight + 0.5;
        return dentro ? [r.left + r.width / 2, r.top + r.height / 2, innerWidth] : null;
    """, css)
    assert meio, f"{css} cannot be brought into view"
    janela = janela_do_programa(x)
    escala = janela["width"] / meio[2]  # screen pixels per page pixel: the scale, and the text scaling's zoom
    x.clicar(janela["x"] + meio[0] * escala, janela["y"] + meio[1] * escala)


# What keeps the page from fitting its view, as a list of faults: the document able to scroll sideways or scrolled so;
# a window button out of the view or covered (read before anything scrolls); the footer's main button out of the view
# or covered once brought into it, or bringing it into view scrolling anything sideways.
FALTAS_DO_REFLUXO = """
    const faltas = [];
    const raiz = document.scrollingElement;
    const alcancavel = (e, rotulo) => {
        const r = e.getBoundingClientRect();
        const dentro = r.left >= -0.5 && r.top >= -0.5 && r.right <= innerWidth + 0.5 && r.bottom <= innerHeight + 0.5;
        if (!dentro || !e.contains(document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2)))
            faltas.push(`${rotulo} out of view or covered: ${JSON.stringify(r)} in ${innerWidth} x ${innerHeight}`);
    };
    if (raiz.scrollWidth > raiz.clientWidth) faltas.push(`sideways scrolling: ${raiz.scrollWidth} > ${raiz.clientWidth}`);
    for (const b of document.querySelectorAll('.winctl button')) alcancavel(b, b.getAttribute('aria-label'));
    const principal = document.querySelector('.foot .btn-primary');
    if (principal) {
        principal.scrollIntoView({block: 'nearest', inline: 'nearest'});
        alcancavel(principal, "the footer's main button");
    }
    for (const e of [raiz, ...document.querySelectorAll('.app, .app *')])
        if (e.scrollLeft !== 0) faltas.push(`${e.tagName} ${e.className} scrolled sideways by ${e.scrollLeft}`);
    return faltas;
"""


@teste
def janela_dentro_da_area_de_trabalho_em_qualquer_tela():
    pasta = pasta_de_fotos("fotos-telas-pequenas", quantas=6, copias=1)
    destino = os.path.join(rodar.ARGS.pasta, "destino-telas-pequenas")
    shutil.rmtree(destino, ignore_errors=True)
    os.makedirs(destino)
    casos = [
        ("1920x1080", {"GDK_SCALE": "2"}, "escala-2"),
        ("1366x768", {"GDK_DPI_SCALE": "1.5"}, "texto-1.5"),
        ("800x600", {}, "800x600"),
    ]
    for tamanho, ambiente, nome in casos:
        escolhas([[pasta], destino])
        with OutraTela(tamanho, **ambiente) as tela, sessao(tela.driver) as s, xteste.Tela(tela.display) as x:
            esperar_pagina(s)
            area = x.area_de_trabalho()
            janela = janela_do_programa(x)
            esperar_que(lambda: dentro(janela_do_programa(x), area), f"{nome}: the window inside {area}")
            # The view is narrower than the page's wide layout: the page reflows into it, on every screen of the road,
            # and its main button and "Trocar" answer a click of the real pointer.
            vista = s.executar("return [innerWidth, innerHeight]")
            assert vista[0] < 1024, (nome, vista)

            def conferir(tela):
                faltas = s.executar(FALTAS_DO_REFLUXO)
                assert faltas == [], (nome, vista, tela, faltas)

            conferir("sources")
            capturar_tela(x, f"nativa-tela-{nome}-1")
            clicar_de_verdade(s, x, ".disks .disk:nth-child(1)")
            s.esperar("return document.querySelectorAll('.lista .linha').length === 1")
            conferir("sources, listed")
            clicar_de_verdade(s, x, ".foot .btn-primary")
            s.esperar("return document.querySelectorAll('.cat.card').length > 0", limite=60)
            conferir("analysis")
            capturar_tela(x, f"nativa-tela-{nome}-2")
            clicar_de_verdade(s, x, ".foot .btn-primary")
            s.esperar("return document.querySelector('.pathbox') !== null")
            clicar_de_verdade(s, x, ".acoes .btn-outline")
            s.esperar("return document.querySelector('.pathbox').textContent === arguments[0]", destino)
            conferir("organise")
            capturar_tela(x, f"nativa-tela-{nome}-3")
            clicar_de_verdade(s, x, ".foot .btn-primary")
            s.esperar("return document.querySelector('.pronto-cab') !== null", limite=60)
            conferir("done")
            capturar_tela(x, f"nativa-tela-{nome}-4")
            igual(x.area_de_trabalho(), area, "the work area")
            assert dentro(janela_do_programa(x), area), (nome, janela_do_programa(x), area)


@teste
def janela_botao_de_maximizar_mostra_o_estado_da_janela():
    """The middle window button is a restore button while the window is maximised, whoever maximised it: the button,
    a double press on the title bar, the window manager."""
    with sessao() as s, xteste.Tela(os.environ["DISPLAY"]) as x:
        esperar_pagina(s)
        botao = ".winctl button:nth-child(2)"
        area = x.area_de_trabalho()

        def maximizada():
            j = janela_do_programa(x)
            return j["width"] == area[2] and j["height"] == area[3]

        def conferir(estado, como):
            esperar_que(lambda: maximizada() == estado, f"the window {'maximised' if estado else 'restored'} {como}")
            idioma = s.executar("return document.documentElement.lang")
            nome = frase(idioma, "tb-restaurar" if estado else "tb-maximizar", "fotos-telas.ftl")
            s.esperar("const b = document.querySelector(arguments[0]);"
                      " return b.getAttribute('aria-label') === arguments[1]"
                      " && b.querySelectorAll('svg > *').length === arguments[2]", botao, nome, 2 if estado else 1)

        def pressionar_duas_vezes_a_barra(estado):
            """A double press with the real pointer on an empty part of the title bar (between the chip and the
            language), until the window takes `estado`: on a busy machine the two presses may come too far apart to
            make a double one, and are then made again."""
            ponto = s.executar("""
                const chip = document.querySelector('.src-chip').getBoundingClientRect();
                const acoes = document.querySelector('.tb-actions').getBoundingClientRect();
                const barra = document.querySelector('.titlebar').getBoundingClientRect();
                const [a, b] = [Math.max(chip.right, chip.left), Math.min(acoes.left, acoes.right)].sort((p, q) => p - q);
                const x = (a + b) / 2;
                const e = document.elementFromPoint(x, barra.top + barra.height / 2);
                return e && e.hasAttribute('data-arrastar-janela') ? [x, barra.top + barra.height / 2, innerWidth] : null;
            """)
            assert ponto, "no empty part of the title bar"
            j = janela_do_programa(x)
            escala = j["width"] / ponto[2]
            for tentativa in range(5):
                for _ in range(2):
                    x.clicar(j["x"] + ponto[0] * escala, j["y"] + ponto[1] * escala)
                try:
                    esperar_que(lambda: maximizada() == estado, "the double press", limite=3.0)
                    return
                except AssertionError:
                    if tentativa == 4:
                        raise
                    time.sleep(1.0)  # past the double-press time: the next two presses start a new pair

        conferir(False, "at start")
        clicar_de_verdade(s, x, botao)
        conferir(True, "by its button")
        capturar_tela(x, "nativa-maximizada")
        clicar_de_verdade(s, x, botao)
        conferir(False, "by its button")
        escolher_idioma(s, "ar")
        pressionar_duas_vezes_a_barra(True)
        conferir(True, "by a double press on the title bar")
        capturar_tela(x, "nativa-maximizada-ar")
        pressionar_duas_vezes_a_barra(False)
        conferir(False, "by a double press on the title bar")
        escolher_idioma(s, "ja")
        x.maximizar_pelo_gerenciador(janela_do_programa(x)["id"], True)
        conferir(True, "by the window manager")
        x.maximizar_pelo_gerenciador(janela_do_programa(x)["id"], False)
        conferir(False, "by the window manager")


def arrastar(x, de, para, condicao, o_que, limite=60.0):
    """A drag with the real pointer: press at `de`, move towards `para` and keep nudging it there until the window
    satisfies `condicao`, release; the window then. The window manager takes over the pointer only once the program
    has asked it to, and the program places its edges only once it has taken its new size: a drag that has not
    caught on within a few seconds is let go and made again, until `limite`."""
    fim = time.monotonic() + limite
    while True:
        x.mover(*de)
        x.botao(1, True)
        try:
            passos = 10
            for i in range(1, passos + 1):
                x.mover(de[0] + (para[0] - de[0]) * i // passos, de[1] + (para[1] - de[1]) * i // passos)
            vai = [0]

            def chegou():
                vai[0] ^= 1
                x.mover(para[0] + vai[0], para[1])
                j = janela_do_programa(x)
                return condicao(j) and j
            try:
                return esperar_que(chegou, o_que, limite=min(5.0, max(0.1, fim - time.monotonic())), intervalo=0.1)
            except AssertionError:
                if time.monotonic() >= fim:
                    raise
        finally:
            x.botao(1, False)


@teste
def janela_redimensionada_pelas_bordas():
    with sessao() as s, xteste.Tela(os.environ["DISPLAY"]) as x:
        esperar_pagina(s)
        antes = janela_do_programa(x)
        # The right edge, dragged 150 pixels in with the real pointer.
        borda_x, meio_y = antes["x"] + antes["width"] - 2, antes["y"] + antes["height"] // 2
        depois = arrastar(x, (borda_x, meio_y), (borda_x - 150, meio_y),
                          lambda j: j["width"] <= antes["width"] - 140, "the window to narrow")
        esperar_que(lambda: abs(janela_do_programa(x)["width"] - (antes["width"] - 150)) <= 4, "the pointer's width")
        depois = janela_do_programa(x)
        igual(depois["x"], antes["x"], "the left edge stays")
        # The bottom-left corner, dragged far past the minimum: the window stops at 1024 x 560.
        canto_x, canto_y = depois["x"] + 1, depois["y"] + depois["height"] - 2
        menor = arrastar(x, (canto_x, canto_y), (canto_x + 600, canto_y - 600),
                         lambda j: j["height"] < depois["height"], "the window to shrink from its corner")
        esperar_que(lambda: (j := janela_do_programa(x))["width"] == 1024 and j["height"] == 560, "the minimum size")
        s.esperar("return innerWidth === 1024 && innerHeight === 560")
        capturar_tela(x, "nativa-redimensionada")
        assert menor["x"] > depois["x"], "the left edge moved with the corner"
        # A press on the page a few pixels inside the edge is the page's.
        s.executar("window.__cliques = 0; document.addEventListener('mousedown', () => window.__cliques++);")
        j = janela_do_programa(x)
        x.clicar(j["x"] + j["width"] // 2, j["y"] + j["height"] - 12)
        s.esperar("return window.__cliques === 1")
        igual(janela_do_programa(x)["height"], 560, "a click inside the edge resizes nothing")


def ler_seletores(arquivo):
    if not os.path.exists(arquivo):
        return []
    with open(arquivo, encoding="utf-8") as f:
        return [json.loads(l) for l in f.read().splitlines() if l.strip()]


@teste
def janela_seletores_nao_criam_pastas_e_so_devolvem_o_que_existe():
    pasta = pasta_de_fotos("fotos-seletores", quantas=3, copias=0)
    irma = pasta_de_fotos("fotos-seletores-2", quantas=3, copias=0)
    destino = os.path.join(rodar.ARGS.pasta, "destino-seletores")
    os.makedirs(destino, exist_ok=True)
    zip_que_existe = os.path.join(rodar.ARGS.pasta, "takeout-seletores.zip")
    with zipfile.ZipFile(zip_que_existe, "w") as z:
        z.writestr("Takeout/Google Fotos/IMG_20200101_101010.png", rodar.png(40, 30, 99))
    # What a person could type and confirm in a picker: a name completed half-way, a zip that is not there, a folder
    # where a file is asked for.
    escolhas([[pasta, pasta[:-1], irma], [zip_que_existe, zip_que_existe + ".nao", pasta], None, destino])
    seletores = os.path.join(rodar.ARGS.pasta, "seletores.txt")
    if os.path.exists(seletores):
        os.remove(seletores)
    with sessao() as s:
        esperar_pagina(s)
        s.clicar(".disks .disk:nth-child(1)")
        s.esperar("return document.querySelectorAll('.lista .linha').length === 2")
        # What names nothing is said, not dropped in silence.
        igual(s.executar(AVISO_DE_CAMINHOS)["caminhos"], [pasta[:-1]], "the half name, named as not found")
        s.clicar(".disks .disk:nth-child(2)")
        s.esperar("return document.querySelectorAll('.lista .linha').length === 3")
        igual(s.executar(AVISO_DE_CAMINHOS)["caminhos"], [zip_que_existe + ".nao", pasta],
              "the zip that is not there and the folder where a file was asked for, named")
        # Only the two folders and the one archive that exist were listed.
        linhas = s.executar("return document.querySelector('.lista').textContent")
        assert os.path.basename(irma) in linhas and os.path.basename(zip_que_existe) in linhas, linhas
        assert ".nao" not in linhas, linhas
        capturar(s, "nativa-seletores")
        # A title of 20 MB reaches the toolkit cut, and the program goes on.
        r = s.invocar("dialogo|abrir", {"pastas": True, "multiplos": True, "titulo": "T" * (20 * 1024 * 1024)})
        igual(r, '{"ok":null}', "the picker with a huge title")
        igual(json.loads(s.invocar("sobre"))["ok"]["versao"], "0.1.1", "the program goes on")
        s.clicar(".foot .btn-primary")
        s.esperar("return document.querySelectorAll('.cat.card').length > 0", limite=60)
        s.clicar(".foot .btn-primary")
        s.esperar("return document.querySelector('.pathbox') !== null")
        s.clicar(".acoes .btn-outline")
        s.esperar("return document.querySelector('.pathbox').textContent === arguments[0]", destino)
    abertos = ler_seletores(seletores)
    igual([(a["pastas"], a["multiplos"], a["criar_pastas"]) for a in abertos],
          [(True, True, False), (False, True, False), (True, True, False), (True, False, True)],
          "folders, zips, the huge title's and the destination's pickers: only the destination may make a folder")
    assert all(a["so_locais"] for a in abertos), abertos
    casa = os.path.join(rodar.ARGS.pasta, "casa")
    # The first opens in the pictures folder (or home), the next beside the last folder chosen; never "Recent".
    assert abertos[0]["pasta"] in (os.path.join(casa, "Pictures"), casa), abertos[0]
    igual(abertos[1]["pasta"], os.path.dirname(pasta), "the zip picker opens where the folders were chosen")
    igual(abertos[3]["pasta"], os.path.dirname(zip_que_existe), "the destination picker opens at the last choice")
    igual(len(abertos[2]["titulo"]), 201, "the huge title, cut with an ellipsis")
    assert abertos[0]["titulo"] and len(abertos[0]["titulo"]) < 200, abertos[0]


# The notice of paths a screen could not use: its text and its paths, as shown.
AVISO_DE_CAMINHOS = ("const a = document.querySelector('.aviso-caminhos'); return a && {texto: a.querySelector("
                     "'div > span').textContent, caminhos: [...a.querySelectorAll('.caminho-livre')].map((e) =>"
                     " e.textContent.replace(/[\\u2068\\u2069]/g, '')), selecao: getComputedStyle(a.querySelector("
                     "'.caminho-livre')).webkitUserSelect};")


@teste
def janela_caminho_digitado_que_nao_existe_e_dito():
    """A path typed in a picker that names nothing: the program answers which, and the page names it in full on the
    sources screen and under the destination, where a cancel says nothing; the next pick clears it."""
    pasta = pasta_de_fotos("fotos-nao-encontradas", quantas=2, copias=0)
    destino = os.path.join(rodar.ARGS.pasta, "destino-nao-encontrado")
    os.makedirs(destino, exist_ok=True)
    sumida = os.path.join(rodar.ARGS.pasta, "uma pasta que não existe")
    destino_sumido = os.path.join(destino, "nem esta")
    for idioma in ("pt-BR", "ja", "ar"):
        escolhas([[sumida], [pasta], destino_sumido, None, destino])
        with sessao() as s:
            esperar_pagina(s)
            escolher_idioma(s, idioma)
            s.clicar(".disks .disk:nth-child(1)")
            s.esperar("return document.querySelector('.aviso-caminhos') !== null")
            aviso = s.executar(AVISO_DE_CAMINHOS)
            igual(aviso["caminhos"], [sumida], "the folder not found, in full")
            assert aviso["selecao"] != "none", aviso
            if idioma == "pt-BR":
                igual(aviso["texto"], "Não encontrei essa pasta ou arquivo. Confira o caminho digitado:", "the notice")
            igual(s.executar("return document.querySelectorAll('.lista .linha').length"), 0, "nothing added")
            capturar(s, f"nativa-nao-encontrado-{idioma}-1-origens")
            s.clicar(".disks .disk:nth-child(1)")
            s.esperar("return document.querySelectorAll('.lista .linha').length === 1")
            igual(s.executar(AVISO_DE_CAMINHOS), None, "the notice after a pick that found its folder")
            s.clicar(".foot .btn-primary")
            s.esperar("return document.querySelectorAll('.cat.card').length === 6", limite=60)
            s.clicar(".foot .btn-primary")
            s.esperar("return document.querySelector('.pathbox') !== null")
            sugerida = s.executar("return document.querySelector('.pathbox').textContent")
            s.clicar(".acoes .btn-outline")
            s.esperar("return document.querySelector('.aviso-caminhos') !== null")
            igual(s.executar(AVISO_DE_CAMINHOS)["caminhos"], [destino_sumido], "the destination not found, in full")
            igual(s.executar("return document.querySelector('.pathbox').textContent"), sugerida, "destination kept")
            capturar(s, f"nativa-nao-encontrado-{idioma}-2-destino")
            # A cancel says nothing and clears the notice; then a folder that exists.
            s.clicar(".acoes .btn-outline")
            s.esperar("return document.querySelector('.aviso-caminhos') === null")
            s.clicar(".acoes .btn-outline")
            s.esperar("return document.querySelector('.pathbox').textContent === arguments[0]", destino)
            igual(s.executar(AVISO_DE_CAMINHOS), None, "the notice after a destination that exists")
    # Nothing was made where the paths were typed.
    assert not os.path.exists(sumida) and not os.path.exists(destino_sumido)


def seletor_aberto(x, titulo):
    """The toolkit's picker with that title, once the window manager shows it."""
    return esperar_que(lambda: [j for j in x.janelas() if j["nome"] == titulo], f"the picker {titulo!r}")


def digitar_no_seletor(x, titulo, caminho):
    """What a person does in the toolkit's picker: Ctrl+L, the path typed key by key, a moment for the completion,
    Enter; then the picker closes."""
    seletor_aberto(x, titulo)
    time.sleep(0.5)  # the picker takes the keyboard once shown
    x.atalho("Control_L", "l")
    time.sleep(0.3)
    x.digitar(caminho)
    time.sleep(1.5)  # the inline completion comes after the last key
    capturar_tela(x, "nativa-seletor-digitado")
    x.tecla("Return")
    esperar_que(lambda: not [j for j in x.janelas() if j["nome"] == titulo], "the picker to close")


def arvore(raiz):
    return sorted(os.path.relpath(os.path.join(d, n), raiz) for d, pastas, arquivos in os.walk(raiz)
                  for n in pastas + arquivos)


@teste
def janela_seletor_de_origens_de_verdade_nao_cria_pastas():
    """The sources' folder picker as a person meets it (the toolkit's own, not a scripted answer), with paths typed
    after Ctrl+L: one that names nothing is named as not found and nothing is made on disk, also where the completion
    fills half of a subfolder's name inside a source; a folder that exists is chosen."""
    raiz = os.path.join(rodar.ARGS.pasta, "digitadas")
    shutil.rmtree(raiz, ignore_errors=True)
    fonte = os.path.join(raiz, "fonte")
    for sub in ("2019-a", "2019-b"):
        os.makedirs(os.path.join(fonte, sub))
        with open(os.path.join(fonte, sub, "IMG_20190101_101010.png"), "wb") as f:
            f.write(rodar.png(40, 30, 7))
    antes = arvore(raiz)
    sumida = os.path.join(raiz, "Fotos-do-teste")
    titulo = frase("pt-BR", "origens-dialogo-pastas", "fotos-telas.ftl")
    with OutraTela(QORVEL_PHOTOS_ESCOLHAS=None) as tela, sessao(tela.driver) as s, xteste.Tela(tela.display) as x:
        esperar_pagina(s)
        escolher_idioma(s, "pt-BR")
        for digitado, nao_encontrado in ((sumida, sumida),
                                         # the source's own path and "/": completed to the subfolders' common "2019-"
                                         (fonte + "/", os.path.join(fonte, "2019-"))):
            s.clicar(".disks .disk:nth-child(1)")
            digitar_no_seletor(x, titulo, digitado)
            s.esperar("return document.querySelector('.aviso-caminhos') !== null")
            igual(s.executar(AVISO_DE_CAMINHOS)["caminhos"], [nao_encontrado], "named as not found: " + digitado)
            igual(s.executar("return document.querySelectorAll('.lista .linha').length"), 0, "nothing listed")
            igual(arvore(raiz), antes, "nothing made on disk after typing " + digitado)
        capturar(s, "nativa-seletor-nao-encontrado")
        # A folder that exists, typed whole: chosen, and the notice goes.
        escolhida = os.path.join(fonte, "2019-b")
        s.clicar(".disks .disk:nth-child(1)")
        digitar_no_seletor(x, titulo, escolhida)
        s.esperar("return document.querySelectorAll('.lista .linha').length === 1")
        igual(s.executar("return document.querySelector('.lista .linha small').textContent"
                         ".replace(/[\\u2068\\u2069]/g, '')"), escolhida, "the typed folder, chosen")
        igual(s.executar(AVISO_DE_CAMINHOS), None, "no notice once a folder was found")
    igual(arvore(raiz), antes, "nothing made on disk")


@teste
def janela_sem_programa_para_abrir_pastas_o_caminho_e_mostrado():
    """On a desktop with no program for folders or HTML pages, "open the folder" and "see the report" reach the
    desktop's own handlers (not the test's record) and fail: the done screen says so with the whole path, selectable,
    for the person to open by hand."""
    pasta = pasta_de_fotos("fotos-sem-programa", quantas=2, copias=0)
    destino = os.path.join(rodar.ARGS.pasta, "destino-sem-programa")
    shutil.rmtree(destino, ignore_errors=True)
    os.makedirs(destino)
    # The system's data folders without their applications: themes, icons, schemas and the types of files are all
    # there (the window manager and the toolkit need them), but no program is known to open anything.
    sem_aplicativos = os.path.join(rodar.ARGS.pasta, "sem-aplicativos")
    shutil.rmtree(sem_aplicativos, ignore_errors=True)
    os.makedirs(sem_aplicativos)
    for sistema in ("/usr/local/share", "/usr/share"):
        for nome in os.listdir(sistema) if os.path.isdir(sistema) else []:
            if nome != "applications" and not os.path.lexists(os.path.join(sem_aplicativos, nome)):
                os.symlink(os.path.join(sistema, nome), os.path.join(sem_aplicativos, nome))
    for idioma in ("pt-BR", "ja", "ar"):
        escolhas([[pasta], destino])
        with OutraTela(QORVEL_PHOTOS_ABERTOS="", XDG_DATA_DIRS=sem_aplicativos) as tela, sessao(tela.driver) as s:
            esperar_pagina(s)
            escolher_idioma(s, idioma)
            s.clicar(".disks .disk:nth-child(1)")
            s.esperar("return document.querySelectorAll('.lista .linha').length === 1")
            s.clicar(".foot .btn-primary")
            s.esperar("return document.querySelectorAll('.cat.card').length === 6", limite=60)
            s.clicar(".foot .btn-primary")
            s.esperar("return document.querySelector('.pathbox') !== null")
            s.clicar(".acoes .btn-outline")
            s.esperar("return document.querySelector('.pathbox').textContent === arguments[0]", destino)
            s.clicar(".foot .btn-primary")
            s.esperar("return document.querySelector('.pronto-cab') !== null", limite=60)
            biblioteca = s.executar("return document.querySelector('.pronto-cab ~ .card .pathbox').textContent")
            relatorio = os.path.join(biblioteca, frase(idioma, "relatorio-arquivo") + ".html")
            assert os.path.isdir(biblioteca) and os.path.isfile(relatorio), (biblioteca, relatorio)
            for botao, caminho, chave in ((".btn-primary", biblioteca, "pronto-abrir-falhou-pasta"),
                                          (".btn-outline", relatorio, "pronto-abrir-falhou-relatorio")):
                s.clicar(".pronto-cab ~ .card .acoes " + botao)
                s.esperar("const a = document.querySelector('.aviso-caminhos .caminho-livre');"
                          " return a !== null && a.textContent === arguments[0]", caminho)
                aviso = s.executar(AVISO_DE_CAMINHOS)
                igual(aviso["texto"], frase(idioma, chave, "fotos-telas.ftl"), "the notice of " + chave)
                igual(aviso["caminhos"], [caminho], "the path to open by hand, in full")
                assert aviso["selecao"] != "none", aviso
                capturar(s, f"nativa-sem-programa-{idioma}-{chave}")


@teste
def janela_idioma_configurado_e_o_da_pagina():
    with OutraTela("1366x768", QORVEL_PHOTOS_IDIOMA="ja") as tela:
        with sessao(tela.driver) as s:
            esperar_pagina(s)
            igual(s.executar("return [document.documentElement.lang, navigator.language.slice(0, 2),"
                             " localStorage.getItem('idioma')]"), ["ja", "ja", None], "a Japanese page")
            assert "フォルダー" in s.executar("return document.body.textContent"), "Japanese text"
            capturar(s, "nativa-idioma-ja")
            # A language picked in the page is stored and wins at the next start.
            escolher_idioma(s, "fr")
            s.esperar("return localStorage.getItem('idioma') === 'fr'")
        with sessao(tela.driver) as s:
            esperar_pagina(s)
            igual(s.executar("return document.documentElement.lang"), "fr", "the stored choice wins")


@teste
def janela_ponte_recusa_nul_e_cita_nomes_curtos():
    with sessao() as s:
        esperar_pagina(s)
        recusa = json.dumps({"erro": "malformed message: the command name or its arguments hold a NUL character"},
                            separators=(",", ":"))
        r = s.executar_async("""
            const fim = arguments[0];
            const interno = window.__QORVEL_INTERNO__;
            Promise.all([interno.invocar('sobre\\u0000x', '{}'), interno.invocar('sobre', '{}\\u0000 lixo'),
                         interno.invocar('x'.repeat(1000000), '{}')]).then(fim);
        """)
        igual(r[0], recusa, "a command name with a NUL")
        igual(r[1], recusa, "arguments with a NUL")
        erro = json.loads(r[2])["erro"]
        assert len(erro) < 400 and erro.startswith("command `xxx") and erro.endswith("\u2026` not found"), erro[:80]


def ponto(s, css):
    """The middle of an element, in page pixels (the view fills the frameless window)."""
    return s.executar("const r = document.querySelector(arguments[0]).getBoundingClientRect();"
                      " return [r.left + r.width / 2, r.top + r.height / 2];", css)


def matar_a_pagina():
    """SIGKILL to the page's web process; the driver's session goes with it. The program's pid and the dead page's."""
    programa, pagina = esperar_que(processo_da_pagina, "the page's process")
    os.kill(pagina, signal.SIGKILL)
    esperar_que(lambda: (p := processo_da_pagina()) and p[1] != pagina, "a new page process", limite=60)
    return programa


def lendo_sob(programa, raiz):
    """Whether the program holds a file under `raiz` open: a run reading the sources."""
    try:
        fds = os.listdir(f"/proc/{programa}/fd")
    except OSError:
        return False
    for fd in fds:
        try:
            if os.readlink(f"/proc/{programa}/fd/{fd}").startswith(raiz + os.sep):
                return True
        except OSError:
            pass
    return False


def quieto(programa, raiz):
    """Waits until no run of the program reads under `raiz` for a second on end (a run reading 20,000 files opens
    them all the time)."""
    def parado():
        fim = time.monotonic() + 1.0
        while time.monotonic() < fim:
            if lendo_sob(programa, raiz):
                return False
            time.sleep(0.01)
        return True
    esperar_que(parado, "the lost page's run to stop reading", limite=60)


def tela(x):
    arquivo = os.path.join(rodar.ARGS.pasta, "tela.png")
    x.capturar(arquivo)
    with open(arquivo, "rb") as f:
        return f.read()


def tela_mudou(x, antes):
    """Waits until the screen shows another picture than `antes`, the same twice a second apart: the page that came
    back has taken up the lost page's run and settled on its screen."""
    anterior = [None]

    def assentou():
        atual = tela(x)
        mesma = atual == anterior[0] and atual != antes
        anterior[0] = atual
        return mesma
    esperar_que(assentou, "the page to take up the lost page's run", limite=60, intervalo=1.0)


def encerrar_com_o_aviso(x):
    """A second death soon after the first: the native message, and the program ends once it is closed."""
    _, pagina = esperar_que(processo_da_pagina, "the page's process")
    os.kill(pagina, signal.SIGKILL)
    esperar_que(lambda: [j for j in x.janelas() if j["nome"] == TITULO and j["height"] < 400], "the native message")
    x.tecla("Return")
    esperar_que(lambda: not processos_do_programa(), "the program to end", limite=60)


@teste
def janela_execucao_de_uma_pagina_que_morreu_volta_parada():
    # The page's process dies during a reading, then (another run of the program) during an organisation. The
    # driver's session ends with the page, so the page that comes back is seen by the screen, the real pointer and
    # keyboard, and what they make the program do: read the listed sources again, open the library's folder.
    abertos = os.path.join(rodar.ARGS.pasta, "abertos.txt")

    # During the reading (big photos, each decoded whole: seconds of reading): back on the sources screen, the folder
    # still listed, and the reading said to be stopped.
    raiz = pasta_grande("fotos-grandes")
    escolhas([[raiz]])
    with xteste.Tela(os.environ["DISPLAY"]) as x:
        s = sessao()
        try:
            esperar_pagina(s)
            escolher_idioma(s, "pt-BR")
            time.sleep(1.0)  # the screen fades in
            vazia = tela(x)  # the sources screen as a page starts it, which the page that comes back shows first
            escolher_origens(s, 1, 0)
            analisar = ponto(s, ".foot .btn-primary")
            s.clicar(".foot .btn-primary")
            s.esperar("return document.querySelector('.wrap.lendo .bar') !== null"
                      " || document.querySelector('.cats') !== null", limite=60, intervalo=0.01)
            assert s.executar("return document.querySelector('.cats') === null"), "the reading ended before the kill"
            programa = matar_a_pagina()
            quieto(programa, raiz)
            tela_mudou(x, vazia)
            capturar_tela(x, "nativa-morta-1-origens")
            # The analyse button reads the listed folder again: it is there, and the button is on.
            j = janela_do_programa(x)
            x.clicar(j["x"] + analisar[0], j["y"] + analisar[1])
            esperar_que(lambda: lendo_sob(programa, raiz), "a new reading of the listed folder", intervalo=0.005)
            encerrar_com_o_aviso(x)
        finally:
            s.fechar()

    # During the organisation (many small files: seconds of copying): the done screen of that run, stopped, with its
    # library folder.
    raiz = pasta_grande("muitos-arquivos")
    destino = os.path.join(rodar.ARGS.pasta, "destino-morta")
    shutil.rmtree(destino, ignore_errors=True)
    os.makedirs(destino)
    biblioteca = os.path.join(destino, frase("pt-BR", "pasta-biblioteca"))
    if os.path.exists(abertos):
        os.remove(abertos)
    escolhas([[raiz], destino])
    with xteste.Tela(os.environ["DISPLAY"]) as x:
        s = sessao()
        try:
            esperar_pagina(s)
            escolher_idioma(s, "pt-BR")
            time.sleep(1.0)
            vazia = tela(x)
            escolher_origens(s, 1, 0)
            # The footer's last button ends at the same place on every screen: near its end edge it is the analyse
            # button here, and "Organizar outras fotos" on the done screen.
            fim_do_rodape = s.executar("const r = document.querySelector('.foot .btn-primary').getBoundingClientRect();"
                                       " return [r.right - 12, r.top + r.height / 2];")
            s.clicar(".foot .btn-primary")
            esperar_resultado(s)
            comecar_a_organizar(s, destino, intervalo=0.01)
            assert s.executar("return document.querySelector('.pronto-cab') === null"), "organised before the kill"
            programa = matar_a_pagina()
            relatorio = os.path.join(biblioteca, "relatorio.json")
            esperar_que(lambda: os.path.exists(relatorio), "the stopped run's reports", limite=60)
            with open(relatorio, encoding="utf-8") as f:
                rel = json.load(f)
            igual(rel["resultado"]["interrompida"], True, "relatorio.json: interrompida")
            copiadas = sum(1 for f in rel["fotos"] if f["copia"])
            assert copiadas < len(rel["fotos"]), "some files were left uncopied"
            copias = [n for n in arquivos_sob(biblioteca) if not n.endswith((".json", ".txt", ".html"))]
            igual(len(copias), copiadas, "one file in the library per copy in relatorio.json")
            tela_mudou(x, vazia)
            capturar_tela(x, "nativa-morta-2-pronto")
            # The done screen puts the focus on its heading; the next stop is the button that opens the library.
            x.tecla("Tab")
            x.tecla("Return")
            esperar_que(lambda: os.path.exists(abertos) and open(abertos, encoding="utf-8").read() == biblioteca + "\n",
                        "the library's folder opened from the done screen")
            print(f"    {copiadas} of {len(rel['fotos'])} copied before the page died", flush=True)
            # "Organizar outras fotos": the sources screen still lists the folder, as after any other run; the
            # analyse button, on, reads it again.
            j = janela_do_programa(x)
            pronto = tela(x)
            x.clicar(j["x"] + fim_do_rodape[0], j["y"] + fim_do_rodape[1])
            tela_mudou(x, pronto)
            capturar_tela(x, "nativa-morta-3-outras-fotos")
            x.clicar(j["x"] + fim_do_rodape[0], j["y"] + fim_do_rodape[1])
            esperar_que(lambda: lendo_sob(programa, raiz), "a new reading of the sources kept after the lost run",
                        intervalo=0.005)
            encerrar_com_o_aviso(x)
        finally:
            s.fechar()
