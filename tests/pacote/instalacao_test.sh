#!/usr/bin/env bash
# instalacao_test.sh BUILD ID PROGRAM VERSION "SIZES"
# Installs the build twice, as a package would (DESTDIR, prefix /usr) and into a prefix with a space, checks the
# tree and the desktop entry's Exec line, and validates the entry and the AppStream metadata.
set -euo pipefail
build=$1 id=$2 programa=$3 versao=$4
read -r -a tamanhos <<<"$5"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
falhas=0
falhar() { echo "FALHA: $*" >&2; falhas=$((falhas + 1)); }

esperado() {  # the files an installation holds, relative to its prefix
  echo "bin/$programa"
  echo "share/applications/$id.desktop"
  for t in "${tamanhos[@]}"; do echo "share/icons/hicolor/${t}x${t}/apps/$id.png"; done
  echo "share/metainfo/$id.metainfo.xml"
}

conferir_arvore() {  # conferir_arvore ROOT (the prefix as seen on disk)
  local raiz=$1
  diff <(esperado | sort) <(cd "$raiz" && find . -type f -o -type l | sed 's|^\./||' | sort) >&2 ||
    falhar "installed tree differs from the expected one (< expected, > found)"
  [[ -x $raiz/bin/$programa ]] || falhar "program not executable"
  for t in "${tamanhos[@]}"; do
    local png=$raiz/share/icons/hicolor/${t}x${t}/apps/$id.png
    file -b "$png" | grep -q "^PNG image data, $t x $t, 8-bit/color RGBA" || falhar "icon $t: $(file -b "$png")"
  done
  grep -q "<release version=\"$versao\"" "$raiz/share/metainfo/$id.metainfo.xml" || falhar "metainfo lacks release $versao"
}

# As a package installs it: DESTDIR staging, prefix /usr.
DESTDIR="$tmp/destino" cmake --install "$build" --prefix /usr >/dev/null
conferir_arvore "$tmp/destino/usr"
grep -qx "Exec=/usr/bin/$programa" "$tmp/destino/usr/share/applications/$id.desktop" ||
  falhar "Exec under /usr: $(grep ^Exec= "$tmp/destino/usr/share/applications/$id.desktop")"

# Into a prefix whose path needs quoting in a desktop entry: a space, a dollar sign and a percent sign.
prefixo="$tmp/pre fixo \$x 50%"
cmake --install "$build" --prefix "$prefixo" >/dev/null
conferir_arvore "$prefixo"
atalho=$prefixo/share/applications/$id.desktop
exec_esperado="Exec=\"$tmp/pre fixo \\\\\$x 50%%/bin/$programa\""
grep -qxF "$exec_esperado" "$atalho" || falhar "Exec quoted: found $(grep ^Exec= "$atalho"), expected $exec_esperado"

echo "== desktop-file-validate"
saida=$(desktop-file-validate "$atalho" 2>&1) || falhar "desktop-file-validate failed"
[[ -z $saida ]] || { echo "$saida"; falhar "desktop-file-validate has remarks"; }
echo "== appstreamcli validate --no-net"
appstreamcli validate --no-net "$prefixo/share/metainfo/$id.metainfo.xml" || falhar "appstreamcli validate failed"
echo "== appstreamcli validate-tree --no-net"
appstreamcli validate-tree --no-net "$tmp/destino/usr" || falhar "appstreamcli validate-tree failed"

((falhas == 0)) || exit 1
echo "installed tree, desktop entry and metadata are valid"
