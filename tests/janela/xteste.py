"""The X display as a person meets it, for the window tests: the real pointer and keyboard (XTest), the windows the
window manager shows, the work area it leaves free, and a picture of the whole screen. Plain ctypes over libX11 and
libXtst, which the toolkit's own libraries bring."""

import ctypes
import ctypes.util
import struct
import zlib

_x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
_xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")

Display = ctypes.c_void_p
Window = ctypes.c_ulong
Atom = ctypes.c_ulong


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", Window), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


_x11.XOpenDisplay.restype = Display
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XCloseDisplay.argtypes = [Display]
_x11.XDefaultRootWindow.restype = Window
_x11.XDefaultRootWindow.argtypes = [Display]
_x11.XInternAtom.restype = Atom
_x11.XInternAtom.argtypes = [Display, ctypes.c_char_p, ctypes.c_int]
_x11.XGetWindowProperty.argtypes = [Display, Window, Atom, ctypes.c_long, ctypes.c_long, ctypes.c_int, Atom,
                                    ctypes.POINTER(Atom), ctypes.POINTER(ctypes.c_int),
                                    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                    ctypes.POINTER(ctypes.c_void_p)]
_x11.XFree.argtypes = [ctypes.c_void_p]
_x11.XGetWindowAttributes.argtypes = [Display, Window, ctypes.POINTER(XWindowAttributes)]
_x11.XTranslateCoordinates.argtypes = [Display, Window, Window, ctypes.c_int, ctypes.c_int,
                                       ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                       ctypes.POINTER(Window)]
_x11.XQueryTree.argtypes = [Display, Window, ctypes.POINTER(Window), ctypes.POINTER(Window),
                            ctypes.POINTER(ctypes.POINTER(Window)), ctypes.POINTER(ctypes.c_uint)]
_x11.XStringToKeysym.restype = ctypes.c_ulong
_x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
_x11.XKeysymToKeycode.restype = ctypes.c_ubyte
_x11.XKeysymToKeycode.argtypes = [Display, ctypes.c_ulong]
_x11.XKeycodeToKeysym.restype = ctypes.c_ulong
_x11.XKeycodeToKeysym.argtypes = [Display, ctypes.c_ubyte, ctypes.c_int]
_x11.XSync.argtypes = [Display, ctypes.c_int]
_x11.XGetImage.restype = ctypes.POINTER(XImage)
_x11.XGetImage.argtypes = [Display, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                           ctypes.c_int]
_x11.XSetErrorHandler.restype = ctypes.c_void_p


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", Display), ("window", Window), ("message_type", Atom), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


_x11.XSendEvent.argtypes = [Display, Window, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
_xtst.XTestFakeMotionEvent.argtypes = [Display, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
_xtst.XTestFakeButtonEvent.argtypes = [Display, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
_xtst.XTestFakeKeyEvent.argtypes = [Display, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

# A window that goes away between listing it and asking about it is not an error of the test.
_IGNORAR = ctypes.CFUNCTYPE(ctypes.c_int, Display, ctypes.c_void_p)(lambda d, e: 0)
_x11.XSetErrorHandler(_IGNORAR)

IS_VIEWABLE = 2
ZPIXMAP = 2
CLIENT_MESSAGE = 33
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
SUBSTRUCTURE_REDIRECT_MASK = 1 << 20


class Tela:
    """One connection to the display named `nome` (":3")."""

    def __init__(self, nome):
        self.d = _x11.XOpenDisplay(nome.encode())
        if not self.d:
            raise RuntimeError(f"cannot open display {nome}")
        self.raiz = _x11.XDefaultRootWindow(self.d)

    def fechar(self):
        _x11.XCloseDisplay(self.d)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.fechar()

    def _propriedade(self, janela, nome, tipo=0):
        """The property's items: numbers for format 32 (C longs), bytes otherwise; None when it is not set."""
        tipo_real, formato, itens, resto = Atom(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
        dados = ctypes.c_void_p()
        atomo = _x11.XInternAtom(self.d, nome.encode(), 0)
        if _x11.XGetWindowProperty(self.d, janela, atomo, 0, 1 << 20, 0, tipo, ctypes.byref(tipo_real),
                                   ctypes.byref(formato), ctypes.byref(itens), ctypes.byref(resto),
                                   ctypes.byref(dados)) != 0 or not dados.value:
            return None
        try:
            if formato.value == 32:
                return list(ctypes.cast(dados, ctypes.POINTER(ctypes.c_long))[:itens.value])
            return ctypes.string_at(dados, itens.value * formato.value // 8)
        finally:
            _x11.XFree(dados)

    def area_de_trabalho(self):
        """The window manager's work area of the first desktop: x, y, width, height (physical pixels)."""
        a = self._propriedade(self.raiz, "_NET_WORKAREA")
        return tuple(a[:4]) if a else None

    def retangulo(self, janela):
        """A window's position on the screen and its size, physical pixels."""
        atributos = XWindowAttributes()
        if not _x11.XGetWindowAttributes(self.d, janela, ctypes.byref(atributos)):
            return None
        x, y, filho = ctypes.c_int(), ctypes.c_int(), Window()
        _x11.XTranslateCoordinates(self.d, janela, self.raiz, 0, 0, ctypes.byref(x), ctypes.byref(y),
                                   ctypes.byref(filho))
        return {"x": x.value, "y": y.value, "width": atributos.width, "height": atributos.height}

    def nome(self, janela):
        n = self._propriedade(janela, "_NET_WM_NAME") or self._propriedade(janela, "WM_NAME") or b""
        return n.decode("utf-8", "replace")

    def janelas(self):
        """The windows the window manager shows (its client list), each as a dict with id, name and rectangle."""
        saida = []
        for janela in self._propriedade(self.raiz, "_NET_CLIENT_LIST") or []:
            r = self.retangulo(janela)
            if r:
                saida.append({"id": janela, "nome": self.nome(janela), **r})
        return saida

    def menus_abertos(self):
        """Mapped override-redirect windows: pop-up menus, which no window manager frames."""
        raiz, pai, filhos, n = Window(), Window(), ctypes.POINTER(Window)(), ctypes.c_uint()
        if not _x11.XQueryTree(self.d, self.raiz, ctypes.byref(raiz), ctypes.byref(pai), ctypes.byref(filhos),
                               ctypes.byref(n)):
            return []
        ids = [filhos[i] for i in range(n.value)]
        if filhos:
            _x11.XFree(filhos)
        abertos = []
        for janela in ids:
            a = XWindowAttributes()
            if (_x11.XGetWindowAttributes(self.d, janela, ctypes.byref(a)) and a.override_redirect
                    and a.map_state == IS_VIEWABLE and a.width > 20 and a.height > 20):
                abertos.append({"id": janela, "x": a.x, "y": a.y, "width": a.width, "height": a.height})
        return abertos

    def maximizar_pelo_gerenciador(self, janela, maximizar):
        """Asks the window manager to maximise or restore a window, as a pager or the manager's own keys would (an
        EWMH _NET_WM_STATE request): nothing in the window's own page takes part."""
        atomo = lambda nome: _x11.XInternAtom(self.d, nome.encode(), 0)
        e = XEvent()
        e.xclient.type = CLIENT_MESSAGE
        e.xclient.send_event = 1
        e.xclient.window = janela
        e.xclient.message_type = atomo("_NET_WM_STATE")
        e.xclient.format = 32
        e.xclient.data[0] = 1 if maximizar else 0  # _NET_WM_STATE_ADD or _REMOVE
        e.xclient.data[1] = atomo("_NET_WM_STATE_MAXIMIZED_VERT")
        e.xclient.data[2] = atomo("_NET_WM_STATE_MAXIMIZED_HORZ")
        e.xclient.data[3] = 2  # the request comes from the user's tools
        _x11.XSendEvent(self.d, self.raiz, 0, SUBSTRUCTURE_REDIRECT_MASK | SUBSTRUCTURE_NOTIFY_MASK, ctypes.byref(e))
        _x11.XSync(self.d, 0)

    # ---- the real pointer and keyboard

    def mover(self, x, y):
        _xtst.XTestFakeMotionEvent(self.d, -1, int(x), int(y), 0)
        _x11.XSync(self.d, 0)

    def botao(self, numero, apertado):
        _xtst.XTestFakeButtonEvent(self.d, numero, 1 if apertado else 0, 0)
        _x11.XSync(self.d, 0)

    def clicar(self, x, y, numero=1):
        """A press and release of button `numero` at a point of the screen."""
        self.mover(x, y)
        self.botao(numero, True)
        self.botao(numero, False)

    def tecla(self, nome):
        codigo = _x11.XKeysymToKeycode(self.d, _x11.XStringToKeysym(nome.encode()))
        for apertada in (1, 0):
            _xtst.XTestFakeKeyEvent(self.d, codigo, apertada, 0)
        _x11.XSync(self.d, 0)

    def atalho(self, *nomes):
        """Keys pressed together, held in order and released in reverse: atalho("Control_L", "l")."""
        codigos = [_x11.XKeysymToKeycode(self.d, _x11.XStringToKeysym(n.encode())) for n in nomes]
        for codigo in codigos:
            _xtst.XTestFakeKeyEvent(self.d, codigo, 1, 0)
        for codigo in reversed(codigos):
            _xtst.XTestFakeKeyEvent(self.d, codigo, 0, 0)
        _x11.XSync(self.d, 0)

    def digitar(self, texto):
        """Types ASCII text key by key, with Shift where the keyboard's map puts a character on it."""
        nomes = {"/": "slash", "-": "minus", "_": "underscore", ".": "period", " ": "space", "~": "asciitilde"}
        for c in texto:
            simbolo = _x11.XStringToKeysym(nomes.get(c, c).encode())
            codigo = _x11.XKeysymToKeycode(self.d, simbolo)
            if not simbolo or not codigo:
                raise ValueError(f"no key types {c!r}")
            if _x11.XKeycodeToKeysym(self.d, codigo, 0) == simbolo:
                self.atalho(nomes.get(c, c))
            else:
                self.atalho("Shift_L", nomes.get(c, c))

    # ---- a picture of the whole screen

    def capturar(self, arquivo):
        """The root window as an RGB PNG: what the screen shows, native dialogs and all."""
        r = self.retangulo(self.raiz)
        imagem = _x11.XGetImage(self.d, self.raiz, 0, 0, r["width"], r["height"], 0xFFFFFFFF, ZPIXMAP)
        if not imagem:
            raise RuntimeError("XGetImage failed")
        img = imagem.contents
        if img.bits_per_pixel != 32:
            raise RuntimeError(f"unexpected {img.bits_per_pixel} bits per pixel")
        bruto = ctypes.string_at(img.data, img.bytes_per_line * img.height)
        largura, altura, passo = img.width, img.height, img.bytes_per_line
        # The image's memory is Xlib's; the process ends soon after a test, so it is left to it.
        linhas = bytearray()
        for y in range(altura):
            linha = bruto[y * passo:y * passo + largura * 4]
            linhas.append(0)
            # Little-endian 32-bit pixels: blue, green, red, unused.
            rgb = bytearray(largura * 3)
            rgb[0::3] = linha[2::4]
            rgb[1::3] = linha[1::4]
            rgb[2::3] = linha[0::4]
            linhas += rgb

        def bloco(tipo, dados):
            return (struct.pack(">I", len(dados)) + tipo + dados
                    + struct.pack(">I", zlib.crc32(tipo + dados) & 0xFFFFFFFF))

        with open(arquivo, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + bloco(b"IHDR", struct.pack(">IIBBBBB", largura, altura, 8, 2, 0, 0, 0))
                    + bloco(b"IDAT", zlib.compress(bytes(linhas), 6)) + bloco(b"IEND", b""))
