#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the C++ suites under CTest, then the page's tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600
if [[ -f ui/package.json ]]; then
  (cd ui && npm test --silent)
fi
