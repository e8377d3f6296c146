#!/usr/bin/env bash
# Without any display the program ends at once with status 101 and says why, instead of hanging or crashing.
set -u
programa=$1
saida=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$programa" 2>&1 </dev/null)
status=$?
esperado="não foi possível abrir a janela do Qorvel Photos: "
if [[ $status -ne 101 ]]; then echo "exit status $status, expected 101; output: $saida"; exit 1; fi
if [[ $saida != "$esperado"?* || $saida == *$'\n'* ]]; then echo "unexpected message: $saida"; exit 1; fi
echo "ok: $saida"
