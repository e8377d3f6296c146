#!/usr/bin/env bash
# run_test.sh RUN_SH
# scripts/run.sh in a copy of the repository whose build step is a stand-in: without a display it builds, says so
# and does not start the program; with one it starts the program with the given arguments.
set -euo pipefail
run=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
falhas=0
falhar() { echo "FALHA: $*" >&2; falhas=$((falhas + 1)); }

mkdir -p "$tmp/repo/scripts" "$tmp/repo/build/apps/app"
cp "$run" "$tmp/repo/scripts/run.sh"
cat >"$tmp/repo/scripts/build.sh" <<FIM
touch "$tmp/construiu"
FIM
cat >"$tmp/repo/build/apps/app/qorvel_photos_app" <<FIM
#!/usr/bin/env bash
printf '%s\n' "\$@" >"$tmp/iniciou"
FIM
chmod +x "$tmp/repo/build/apps/app/qorvel_photos_app"

rodar() {  # rodar ENV... : runs the copy with only these display variables, from another folder
  rm -f "$tmp/construiu" "$tmp/iniciou"
  (cd / && env -u DISPLAY -u WAYLAND_DISPLAY "$@" bash "$tmp/repo/scripts/run.sh" um "dois tres" >"$tmp/saida" 2>&1)
}

for ambiente in "" "DISPLAY=" "DISPLAY= WAYLAND_DISPLAY="; do
  # shellcheck disable=SC2086
  if rodar $ambiente; then falhar "[$ambiente] exit status 0 without a display"; fi
  [[ -f $tmp/construiu ]] || falhar "[$ambiente] did not build"
  [[ ! -f $tmp/iniciou ]] || falhar "[$ambiente] started the program without a display"
  grep -q "não há tela" "$tmp/saida" || falhar "[$ambiente] no plain message: $(cat "$tmp/saida")"
  grep -q "xvfb-run" "$tmp/saida" || falhar "[$ambiente] does not say what to do: $(cat "$tmp/saida")"
done

for ambiente in "DISPLAY=:99" "WAYLAND_DISPLAY=wayland-0"; do
  rodar "$ambiente" || falhar "[$ambiente] failed: $(cat "$tmp/saida")"
  [[ -f $tmp/construiu ]] || falhar "[$ambiente] did not build"
  [[ -f $tmp/iniciou && $(cat "$tmp/iniciou") == $'um\ndois tres' ]] || falhar "[$ambiente] program not started with its arguments"
done

((falhas == 0)) || exit 1
echo "run.sh: builds, then starts the program only with a display"
