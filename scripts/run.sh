#!/usr/bin/env bash
# Installs what is missing, builds and starts the program. Without a display it still builds (so a first run shows
# that the build works), then says why the window cannot open instead of starting the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "Qorvel Photos: não há tela para abrir a janela (DISPLAY e WAYLAND_DISPLAY estão vazias)." >&2
  echo "O programa foi construído em build/apps/app/qorvel_photos_app. Rode numa sessão gráfica (ou por ssh -X);" \
       "para só ver o programa partir, sem tela: xvfb-run -a bash scripts/run.sh" >&2
  exit 1
fi
exec build/apps/app/qorvel_photos_app "$@"
