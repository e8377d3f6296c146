#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: first the quick checks (format, the direction of the
# includes, the page's lint), then the C++ suites under CTest, built by gcc, by clang with AddressSanitizer and by
# clang with ThreadSanitizer (the gcc run also organises onto loop images of real drive formats: tests/discos), a
# short fuzzing run, the page's tests, then the window's tests (the real program driven through WebKitWebDriver under
# Xvfb and openbox). Any compiler warning fails the build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

# The quick checks, before anything long: each fails the run at once.
bash scripts/formatar.sh --check
python3 scripts/camadas.py
if [[ -f ui/package.json ]]; then
  (cd ui && npm run --silent lint)
fi

export QORVEL_ERRO_EM_AVISO=ON
bash scripts/build.sh
ctest_gcc=0
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600 || ctest_gcc=$?
# The drives suite (tests/discos, label discos) ran in that run: its table, drive by drive, also when a test failed.
python3 tests/discos/discos.py --tabela build/tests/discos
((ctest_gcc == 0)) || exit "$ctest_gcc"
# The C++ suite again, built by clang with AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/): any report
# fails its test. Tests labelled sem_asan are left out (the label says why where it is set).
cmake -S . -B build-asan -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" -DQORVEL_SANITIZAR=ON -DQORVEL_BENCH=OFF \
  -DQORVEL_ERRO_EM_AVISO=ON >/dev/null
cmake --build build-asan -j"$(nproc)"
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$(nproc)" --timeout 900 -LE sem_asan
# The engine's suite (label motor) and the command layer's (label comandos), whose scan, readers and organiser run
# on many threads, built by clang with ThreadSanitizer (build-tsan/): any data race fails its test. Tests labelled
# sem_tsan are left out (the label says why where it is set).
cmake -S . -B build-tsan -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" -DQORVEL_TSAN=ON -DQORVEL_BENCH=OFF \
  -DQORVEL_ERRO_EM_AVISO=ON >/dev/null
cmake --build build-tsan -j"$(nproc)" --target fotos_testes comandos_testes
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build-tsan --output-on-failure -j"$(nproc)" --timeout 900 -L '^(motor|comandos)$' -LE sem_tsan
# Every fuzz target for a short while (build-fuzz/, clang with ASan + UBSan): a regression in a parser shows here.
# The seed is fixed, so that the same inputs are tried on every machine; longer runs (the README) explore.
FUZZ_SEMENTE=1 bash scripts/fuzz.sh 20
if [[ -f ui/package.json ]]; then
  (cd ui && npm test --silent)
fi

# The window's tests start their own display, window manager and WebKitWebDriver, and stop them at the end.
bash tests/janela/rodar.sh
