#!/usr/bin/env bash
# Formats the C++ sources with the repository's .clang-format (clang-format from scripts/setup.sh).
#   bash scripts/formatar.sh                 rewrites every C++ file that git tracks and that differs
#   bash scripts/formatar.sh --check         changes nothing: lists the files that differ, exits 1 when there are any
#   bash scripts/formatar.sh [--check] F...  the same for the given files only
set -euo pipefail
cd "$(dirname "$0")/.."

verificar=false
if [[ ${1:-} == --check ]]; then
  verificar=true
  shift
fi
if ! command -v clang-format >/dev/null; then
  echo "formatar: clang-format is not installed (run scripts/setup.sh)" >&2
  exit 2
fi

if (($#)); then
  arquivos=("$@")
else
  mapfile -t arquivos < <(git ls-files -- '*.cpp' '*.hpp' '*.h')
fi

diferentes=()
for f in "${arquivos[@]}"; do
  if ! clang-format --style=file "$f" | cmp -s - "$f"; then diferentes+=("$f"); fi
done

if $verificar; then
  for f in "${diferentes[@]+"${diferentes[@]}"}"; do echo "$f"; done
  ((${#diferentes[@]} == 0))
else
  for f in "${diferentes[@]+"${diferentes[@]}"}"; do
    clang-format --style=file -i "$f"
    echo "formatted $f"
  done
fi
