#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the C++ suites under CTest, the page's tests, then the
# window's tests (the real program driven through WebKitWebDriver under Xvfb and openbox).
set -euo pipefail
cd "$(dirname "$0")/.."
# The includes point one way (scripts/camadas.py says which): checked before the long steps.
python3 scripts/camadas.py
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600
# The C++ suite again, built by clang with AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/): any report
# fails its test. Tests labelled sem_asan are left out (the label says why where it is set).
cmake -S . -B build-asan -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" -DQORVEL_SANITIZAR=ON -DQORVEL_BENCH=OFF >/dev/null
cmake --build build-asan -j"$(nproc)"
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$(nproc)" --timeout 900 -LE sem_asan
# Every fuzz target for a short while (build-fuzz/, clang with ASan + UBSan): a regression in a parser shows here.
bash scripts/fuzz.sh 20
if [[ -f ui/package.json ]]; then
  # A lint error fails the run, as a failed test does.
  (cd ui && npm run --silent lint && npm test --silent)
fi

# The window's tests start their own display, window manager and WebKitWebDriver, and stop them at the end.
bash tests/janela/rodar.sh
