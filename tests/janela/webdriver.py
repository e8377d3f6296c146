"""A small WebDriver client over plain HTTP (urllib), enough to drive the program's own web view."""

import base64
import json
import time
import urllib.error
import urllib.request


class ErroWebDriver(Exception):
    def __init__(self, status, valor):
        self.status = status
        self.valor = valor
        super().__init__(f"WebDriver {status}: {json.dumps(valor, ensure_ascii=False)[:500]}")


def _pedir(metodo, url, corpo=None, tempo=60):
    dados = None if corpo is None else json.dumps(corpo).encode()
    pedido = urllib.request.Request(url, data=dados, method=metodo,
                                    headers={"Content-Type": "application/json; charset=utf-8"})
    try:
        with urllib.request.urlopen(pedido, timeout=tempo) as r:
            resposta = json.loads(r.read() or b"{}")
    except urllib.error.HTTPError as e:
        texto = e.read()
        try:
            valor = json.loads(texto).get("value")
        except ValueError:
            valor = texto.decode(errors="replace")
        raise ErroWebDriver(e.code, valor) from None
    return resposta.get("value")


class Sessao:
    """One run of the program, started by the driver with --automation."""

    def __init__(self, driver, programa, tempo=60):
        self.driver = driver.rstrip("/")
        capacidades = {"capabilities": {"alwaysMatch": {
            "webkitgtk:browserOptions": {"binary": programa, "args": ["--automation"]},
        }}}
        valor = _pedir("POST", f"{self.driver}/session", capacidades, tempo)
        self.id = valor["sessionId"]
        self.base = f"{self.driver}/session/{self.id}"

    def fechar(self):
        try:
            _pedir("DELETE", self.base, tempo=30)
        except (ErroWebDriver, OSError):
            pass

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.fechar()

    def executar(self, script, *args, tempo=60):
        return _pedir("POST", f"{self.base}/execute/sync", {"script": script, "args": list(args)}, tempo)

    def executar_async(self, script, *args, tempo=120):
        """`script` ends by calling arguments[arguments.length - 1](result)."""
        return _pedir("POST", f"{self.base}/execute/async", {"script": script, "args": list(args)}, tempo)

    def definir_tempos(self, script_ms):
        _pedir("POST", f"{self.base}/timeouts", {"script": script_ms})

    def ir(self, url):
        return _pedir("POST", f"{self.base}/url", {"url": url})

    def url(self):
        return _pedir("GET", f"{self.base}/url")

    def retangulo(self):
        return _pedir("GET", f"{self.base}/window/rect")

    def captura(self, arquivo):
        # The view answers a screenshot at its next paint, and a page at rest does not paint: a pixel outside the
        # page's own boxes changes colour shortly after the request, so the paint comes.
        self.executar("""
            let p = document.getElementById('__captura');
            if (!p) {
              p = document.createElement('div');
              p.id = '__captura';
              p.style.cssText = 'position:fixed;right:0;bottom:0;width:1px;height:1px;pointer-events:none;z-index:2147483647';
              document.documentElement.appendChild(p);
            }
            setTimeout(() => { p.style.background = p.style.background === 'rgb(0, 0, 1)' ? 'rgb(0, 0, 2)' : 'rgb(0, 0, 1)'; }, 100);
        """)
        png = base64.b64decode(_pedir("GET", f"{self.base}/screenshot"))
        with open(arquivo, "wb") as f:
            f.write(png)

    def esperar(self, script, *args, limite=30.0, intervalo=0.05):
        """Runs `script` until it returns a true value; returns that value."""
        fim = time.monotonic() + limite
        ultimo = None
        while time.monotonic() < fim:
            ultimo = self.executar(script, *args)
            if ultimo:
                return ultimo
            time.sleep(intervalo)
        raise AssertionError(f"timed out waiting for: {script} (last: {ultimo!r})")

    def elemento(self, css):
        valor = _pedir("POST", f"{self.base}/element", {"using": "css selector", "value": css})
        return next(iter(valor.values()))

    def clicar(self, css):
        _pedir("POST", f"{self.base}/element/{self.elemento(css)}/click", {})

    def invocar(self, comando, argumentos=None):
        """One call through the page's internals object; the envelope text, parsed."""
        texto = self.executar_async(
            "const [c, a, fim] = arguments;"
            "window.__QORVEL_INTERNO__.invocar(c, a).then((t) => fim({texto: t}), (e) => fim({rejeitou: String(e)}));",
            comando, json.dumps(argumentos if argumentos is not None else {}, ensure_ascii=False))
        if "rejeitou" in texto:
            raise AssertionError(f"{comando} rejected: {texto['rejeitou']}")
        return texto["texto"]
