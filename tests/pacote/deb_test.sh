#!/usr/bin/env bash
# deb_test.sh BUILD ID PROGRAM VERSION "SIZES"
# Builds the Debian package with cpack into a temporary folder and checks its control data and its files. The
# package is only unpacked (dpkg-deb -x) into that folder, never installed.
set -euo pipefail
build=$1 id=$2 programa=$3 versao=$4
read -r -a tamanhos <<<"$5"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
falhas=0
falhar() { echo "FALHA: $*" >&2; falhas=$((falhas + 1)); }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/saida" >"$tmp/cpack.log" 2>&1 || {
  cat "$tmp/cpack.log" >&2
  exit 1
}
arq=$(dpkg --print-architecture)
deb=$tmp/saida/qorvel-photos_${versao}_${arq}.deb
[[ -f $deb ]] || { ls -l "$tmp/saida" >&2; falhar "no $deb"; exit 1; }

echo "== dpkg-deb -I"
dpkg-deb -I "$deb"
campo() { dpkg-deb -f "$deb" "$1"; }
[[ $(campo Package) == qorvel-photos ]] || falhar "Package: $(campo Package)"
[[ $(campo Version) == "$versao" ]] || falhar "Version: $(campo Version)"
[[ $(campo Architecture) == "$arq" ]] || falhar "Architecture: $(campo Architecture)"
[[ $(campo Section) == graphics ]] || falhar "Section: $(campo Section)"
[[ $(campo Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || falhar "Maintainer: $(campo Maintainer)"
[[ $(campo Description | wc -l) -ge 3 ]] || falhar "Description has no long text"

# Every shared library the program needs must come from a package the control file depends on.
depends=$(campo Depends)
nomes_depends=" $(tr ',|' '\n\n' <<<"$depends" | sed -E 's/^ *([^ (]+).*/\1/' | tr '\n' ' ') "
dpkg-deb -x "$deb" "$tmp/raiz"
programa_deb=$tmp/raiz/usr/bin/$programa
mapfile -t bibliotecas < <(readelf -d "$programa_deb" | sed -nE 's/.*\(NEEDED\).*\[(.*)\]/\1/p')
((${#bibliotecas[@]})) || falhar "the program needs no shared library?"
cache=$(ldconfig -p)
for so in "${bibliotecas[@]}"; do
  # The library the loader would pick here (64-bit first), and the package that put it there.
  caminho=$(awk -v so="$so" '$1 == so { print $NF }' <<<"$cache" | sed -n 1p)
  pacote=""
  if [[ -n $caminho ]]; then
    # dpkg knows a file by the path its package ships, which a merged /usr may show under /lib or /usr/lib.
    real=$(readlink -f "$caminho")
    for c in "$caminho" "$real" "${caminho/#\/usr\/lib\//\/lib\/}" "${real/#\/usr\/lib\//\/lib\/}" "/usr$caminho" "/usr$real"; do
      pacote=$(dpkg -S "$c" 2>/dev/null | sed -n '1s/:.*//p') || true
      [[ -z $pacote ]] || break
    done
  fi
  if [[ -z $pacote ]]; then
    falhar "no package owns $so (${caminho:-not found by ldconfig})"
  elif [[ $nomes_depends != *" $pacote "* ]]; then
    falhar "$so comes from $pacote, which Depends does not name"
  fi
done
# The window is WebKitGTK: a program linked with it must pull in its runtime.
if printf '%s\n' "${bibliotecas[@]}" | grep -q '^libwebkit2gtk-4\.1\.so'; then
  [[ $nomes_depends == *" libwebkit2gtk-4.1-0 "* ]] || falhar "Depends lacks libwebkit2gtk-4.1-0"
  [[ $nomes_depends == *" libgtk-3-0 "* ]] || falhar "Depends lacks libgtk-3-0"
else
  echo "note: $programa is not linked with WebKitGTK (the window is not built into it)"
fi

echo "== dpkg-deb -c"
dpkg-deb -c "$deb" | tee "$tmp/conteudo"
awk '$2 != "root/root" { exit 1 }' "$tmp/conteudo" || falhar "files not owned by root/root"
awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" { exit 1 }' "$tmp/conteudo" || falhar "folder not rwxr-xr-x"
esperados=("usr/bin/$programa" "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml")
for t in "${tamanhos[@]}"; do esperados+=("usr/share/icons/hicolor/${t}x${t}/apps/$id.png"); done
for f in "${esperados[@]}"; do [[ -f $tmp/raiz/$f ]] || falhar "missing $f"; done
[[ -x $programa_deb ]] || falhar "program not executable"
file -b "$programa_deb" | grep -q 'ELF.*, stripped' || falhar "program not stripped: $(file -b "$programa_deb")"
grep -qx "Exec=/usr/bin/$programa" "$tmp/raiz/usr/share/applications/$id.desktop" || falhar "Exec is not /usr/bin/$programa"
for t in "${tamanhos[@]}"; do
  file -b "$tmp/raiz/usr/share/icons/hicolor/${t}x${t}/apps/$id.png" | grep -q "^PNG image data, $t x $t," ||
    falhar "icon $t"
done

((falhas == 0)) || exit 1
echo "package $(basename "$deb") is complete"
