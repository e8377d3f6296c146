#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the C++ suites under CTest, the page's tests, then the
# window's tests (the real program driven through WebKitWebDriver under Xvfb and openbox).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600
# Every fuzz target for a short while (build-fuzz/, clang with ASan + UBSan): a regression in a parser shows here.
bash scripts/fuzz.sh 20
if [[ -f ui/package.json ]]; then
  # A lint error fails the run, as a failed test does.
  (cd ui && npm run --silent lint && npm test --silent)
fi

# The window's tests start their own display, window manager and WebKitWebDriver, and stop them at the end.
bash tests/janela/rodar.sh
