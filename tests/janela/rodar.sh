#!/usr/bin/env bash
# The window's tests: starts Xvfb (a 1366 x 768 screen), openbox (keeping a 40-pixel bar free, so the work area is
# 1366 x 728) and WebKitWebDriver, runs rodar.py against the built program, and stops all three at the end, also
# when a test fails. Run after scripts/build.sh; QORVEL_JANELA_CAPTURAS=FOLDER keeps screenshots of each screen.
set -euo pipefail
cd "$(dirname "$0")/../.."
# One time zone for the program, the tests and the files they make: photo dates are local times.
export TZ=America/Argentina/Buenos_Aires
raiz=$PWD
temp=$(mktemp -d "${TMPDIR:-/tmp}/qorvel-janela.XXXXXX")
pids=()
# The driver's own children (runs of the program it started) go too, before the folder they write in.
descendentes() {
  local filho
  for filho in $(pgrep -P "$1" || true); do
    descendentes "$filho"
    echo "$filho"
  done
}
parar_servicos() {
  local i p todos=()
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do todos+=($(descendentes "${pids[i]}") "${pids[i]}"); done
  for p in "${todos[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${todos[@]}"; do
    for _ in $(seq 50); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
  done
  # A process that outlived its parent may still be writing its caches for a moment.
  for _ in $(seq 10); do rm -rf "$temp" 2>/dev/null && break; sleep 0.5; done
}
trap parar_servicos EXIT

Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$temp/display" 2>"$temp/xvfb.log" &
pids+=($!)
# Xvfb writes the display's number and a line end once it listens; the number may come in pieces.
pronto() { [[ $(wc -l <"$temp/display") -ge 1 ]]; }
for _ in $(seq 100); do pronto && break; sleep 0.1; done
pronto || { cat "$temp/xvfb.log"; echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$temp/display")"
openbox --config-file "$raiz/tests/janela/openbox-rc.xml" >"$temp/openbox.log" 2>&1 &
pids+=($!)

# The program inherits the driver's environment: everything it writes stays in $temp.
mkdir -p "$temp/casa/Pictures" "$temp/dados" "$temp/config" "$temp/cache"
porta=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
env -u LANGUAGE -u LC_ALL -u QORVEL_PHOTOS_IDIOMA LANG=C.UTF-8 NO_AT_BRIDGE=1 DBUS_SESSION_BUS_ADDRESS=disabled: \
  HOME="$temp/casa" XDG_DATA_HOME="$temp/dados" XDG_CONFIG_HOME="$temp/config" XDG_CACHE_HOME="$temp/cache" \
  QORVEL_PHOTOS_ESCOLHAS="$temp/escolhas.json" QORVEL_PHOTOS_ABERTOS="$temp/abertos.txt" \
  QORVEL_PHOTOS_SELETORES="$temp/seletores.txt" \
  WebKitWebDriver --port="$porta" >"$temp/webdriver.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$porta/status', timeout=1)" 2>/dev/null && break
  sleep 0.1
done

python3 tests/janela/rodar.py --driver "http://127.0.0.1:$porta" --programa "$raiz/build/apps/app/qorvel_photos_app" \
  --driver-comandos "$raiz/build/apps/app/driver_comandos" --pasta "$temp" ${QORVEL_JANELA_CAPTURAS:+--capturas "$QORVEL_JANELA_CAPTURAS"} "$@"
