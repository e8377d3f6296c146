#!/usr/bin/env bash
# Configures and builds everything into build/ (after installing what is missing).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [[ -f ui/package.json ]]; then
  (cd ui && npm run --silent build)
fi
# QORVEL_ERRO_EM_AVISO=ON (the test command sets it) makes any compiler warning fail the build.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQORVEL_ERRO_EM_AVISO="${QORVEL_ERRO_EM_AVISO:-OFF}" \
  >/dev/null
cmake --build build -j"$(nproc)"
