#!/usr/bin/env python3
"""Window benchmark (a program, not a test): time to the first screen, and 24 thumbnails asked for at once.

    python3 bench/janela_bench.py [--partidas N] [--fotos-mp M]

Starts its own Xvfb, openbox and WebKitWebDriver (run scripts/build.sh first), then:

1. Start-up: N runs of the program. For each, the time from the process's start (its start time in /proc) to the
   page's first contentful paint (the page's own clock, moved to wall time through performance.timeOrigin).
   Target: under 1.5 s.
2. Thumbnails: analyses 24 generated camera-sized JPEGs (bench/gerar_corpus style, M megapixels each), then asks
   for the 24 thumbnails at once, as the preview does, while the page counts its animation frames. Prints the time
   until the last reply and the longest gap between two frames (a frozen page shows one long gap).
"""

import argparse
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(RAIZ, "tests", "janela"))
import webdriver  # noqa: E402

PROGRAMA = os.path.join(RAIZ, "build", "apps", "app", "qorvel_photos_app")
CORPUS = os.path.join(RAIZ, "build", "bench", "gerar_corpus")


def porta_livre():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    p = s.getsockname()[1]
    s.close()
    return p


def inicio_do_processo(pid):
    """Wall-clock start of a process, from /proc (clock ticks since boot)."""
    with open(f"/proc/{pid}/stat") as f:
        campos = f.read().rsplit(")", 1)[1].split()
    ticks = int(campos[19])
    with open("/proc/stat") as f:
        boot = next(int(l.split()[1]) for l in f if l.startswith("btime"))
    return boot + ticks / os.sysconf("SC_CLK_TCK")


def pids_do_programa():
    saida = subprocess.run(["pgrep", "-f", "^" + PROGRAMA], capture_output=True, text=True).stdout
    return {int(p) for p in saida.split()}


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--partidas", type=int, default=5)
    p.add_argument("--fotos-mp", type=int, default=12)
    a = p.parse_args()

    temp = tempfile.mkdtemp(prefix="qorvel-bench-janela.")
    processos = []
    try:
        r, w = os.pipe()
        processos.append(subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1366x768x24", "-nolisten",
                                           "tcp"], pass_fds=(w,), stderr=subprocess.DEVNULL))
        os.close(w)
        # Xvfb writes the display's number and a line end once it listens; the number may come in pieces.
        lido = b""
        while not lido.endswith(b"\n"):
            pedaco = os.read(r, 16)
            if not pedaco:
                sys.exit("Xvfb did not start")
            lido += pedaco
        display = ":" + lido.decode().strip()
        os.close(r)
        env = dict(os.environ, DISPLAY=display, NO_AT_BRIDGE="1", DBUS_SESSION_BUS_ADDRESS="disabled:",
                   HOME=os.path.join(temp, "casa"), XDG_DATA_HOME=os.path.join(temp, "dados"),
                   XDG_CACHE_HOME=os.path.join(temp, "cache"), XDG_CONFIG_HOME=os.path.join(temp, "config"))
        processos.append(subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        porta = porta_livre()
        registro = open(os.environ.get("QORVEL_BENCH_REGISTRO", os.devnull), "w")
        processos.append(subprocess.Popen(["WebKitWebDriver", f"--port={porta}"], env=env,
                                          stdout=registro, stderr=subprocess.STDOUT))
        driver = f"http://127.0.0.1:{porta}"
        for _ in range(100):
            try:
                urllib.request.urlopen(driver + "/status", timeout=1)
                break
            except OSError:
                time.sleep(0.1)

        print(f"start-up, {a.partidas} runs (process start to first contentful paint):")
        tempos = []
        for i in range(a.partidas):
            antes = pids_do_programa()
            with webdriver.Sessao(driver, PROGRAMA) as s:
                novos = pids_do_programa() - antes
                s.esperar("return performance.getEntriesByType('paint').some((e) => e.name === 'first-contentful-paint')"
                          " && document.querySelector('.screen.active') !== null")
                origem, fcp = s.executar("return [performance.timeOrigin, performance.getEntriesByType('paint')"
                                         ".find((e) => e.name === 'first-contentful-paint').startTime]")
                if len(novos) != 1:
                    print("  could not tell the program's process apart; run skipped")
                    continue
                inicio = inicio_do_processo(novos.pop())
                t = (origem + fcp) / 1000 - inicio
                tempos.append(t)
                print(f"  run {i + 1}: {t:.3f} s (the page's load began at {origem / 1000 - inicio:.3f} s,"
                      f" first paint {fcp / 1000:.3f} s later)")
        if tempos:
            tempos.sort()
            print(f"  median {tempos[len(tempos) // 2]:.3f} s, best {tempos[0]:.3f} s, worst {tempos[-1]:.3f} s"
                  f" (target: under 1.5 s)")

        pasta = os.path.join(temp, "fotos")
        subprocess.run([CORPUS, pasta, "pequeno", "--fotos", "24", "--megapixels", str(a.fotos_mp)], check=True,
                       stdout=subprocess.DEVNULL)
        with open(os.path.join(pasta, "corpus.txt")) as f:
            origens = [l.strip() for l in f if l.strip()]
        with webdriver.Sessao(driver, PROGRAMA) as s:
            s.esperar("return document.querySelector('.screen.active') !== null")
            resposta = json.loads(s.invocar("analisar", {"origens": origens}))["ok"]
            itens = resposta["resumo"]["arquivos"]
            print(f"thumbnails: analysed {itens} files ({a.fotos_mp} MP camera JPEGs among them)")
            r = s.executar_async("""
                const [n, fim] = arguments;
                const interno = window.__QORVEL_INTERNO__;
                let maior = 0, ultimo = performance.now(), quadros = 0, ativo = true;
                const quadro = (t) => { maior = Math.max(maior, t - ultimo); ultimo = t; quadros++;
                                        if (ativo) requestAnimationFrame(quadro); };
                requestAnimationFrame((t) => { ultimo = t; requestAnimationFrame(quadro); });
                setTimeout(() => {
                  const inicio = performance.now();
                  const chamadas = [];
                  for (let i = 0; i < n; i++) chamadas.push(interno.invocar('miniatura', JSON.stringify({indice: i})));
                  Promise.all(chamadas).then((envs) => {
                    const total = performance.now() - inicio;
                    ativo = false;
                    const imagens = envs.filter((e) => JSON.parse(e).ok !== null).length;
                    fim({total, maior, quadros, imagens});
                  });
                }, 200);
            """, min(24, itens))
            print(f"  24 at once: last reply after {r['total']:.0f} ms, {r['imagens']} images; "
                  f"{r['quadros']} frames drawn meanwhile, longest gap between frames {r['maior']:.0f} ms")
    finally:
        for proc in reversed(processos):
            proc.terminate()
        for proc in reversed(processos):
            try:
                proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                proc.kill()
        shutil.rmtree(temp, ignore_errors=True)


if __name__ == "__main__":
    main()
