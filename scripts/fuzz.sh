#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ into build-fuzz/ (clang, AddressSanitizer + UndefinedBehaviorSanitizer),
# writes their seeds, and runs every target for the given number of seconds (default 10), several at a time.
# Fails on any crash, leak, time-out, out-of-memory or broken invariant, and prints the input that caused it.
#
#   scripts/fuzz.sh [seconds] [target...]      e.g. scripts/fuzz.sh 600 exif_heif zip
#
# Each target keeps its growing corpus in build-fuzz/corpus/<target> and writes what it finds to
# build-fuzz/achados/<target>/. To replay or shrink a finding:
#   build-fuzz/fuzz/fuzz_<target> FILE
#   build-fuzz/fuzz/fuzz_<target> -minimize_crash=1 -runs=20000 -exact_artifact_path=MIN FILE
# FUZZ_PARALELOS sets how many targets run at once (default: the number of cores); FUZZ_TRABALHO moves the corpora,
# findings and logs to another folder (a long run beside the short ones of scripts/test.sh); FUZZ_SEMENTE fixes
# libFuzzer's random seed, so that a short run tries the same inputs on every machine (scripts/test.sh sets it: the
# test command must not fail by chance; a run without it explores).
set -euo pipefail
cd "$(dirname "$0")/.."

segundos=${1:-10}
[[ $# -gt 0 ]] && shift
# A file may decode to at most 512 MiB of pixels; a process above 600 MB was led astray by its input.
LIMITE_MB=600
# One input may take this long: a legitimate large picture takes a few seconds under the sanitizers, and a busy
# machine stretches that (the limit is wall-clock time). The summary shows each target's slowest input.
TEMPO_POR_ENTRADA=20

bash scripts/setup.sh
cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
  -DQORVEL_FUZZ=ON -DQORVEL_TESTES=OFF -DQORVEL_BENCH=OFF -DQORVEL_ERRO_EM_AVISO="${QORVEL_ERRO_EM_AVISO:-OFF}" >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target alvos_fuzz
build-fuzz/fuzz/fuzz_sementes build-fuzz/sementes "$PWD" >/dev/null

if [[ $# -gt 0 ]]; then
  alvos=("$@")
else
  mapfile -t alvos < build-fuzz/alvos_fuzz.txt
fi

trabalho=${FUZZ_TRABALHO:-build-fuzz}

dicionario() {
  case $1 in
    exif_* | segmento_exif) echo fuzz/dicionarios/exif.dict ;;
    zip) echo fuzz/dicionarios/zip.dict ;;
    despachar | json_caminho) echo fuzz/dicionarios/despachar.dict ;;
    sidecar) echo fuzz/dicionarios/sidecar.dict ;;
    frases) echo fuzz/dicionarios/frases.dict ;;
  esac
}

rodar() {
  local alvo=$1
  local corpus=$trabalho/corpus/$alvo achados=$trabalho/achados/$alvo
  mkdir -p "$corpus" "$achados"
  local opcoes=(-max_total_time="$segundos" -timeout="$TEMPO_POR_ENTRADA" -rss_limit_mb="$LIMITE_MB"
                -malloc_limit_mb="$LIMITE_MB" -print_final_stats=1 -artifact_prefix="$achados/")
  # Files and archives may grow well past libFuzzer's default 4 KiB: bombs need some room to show.
  case $alvo in exif_* | imagem_* | zip) opcoes+=(-max_len=65536) ;; esac
  [[ -n ${FUZZ_SEMENTE:-} ]] && opcoes+=(-seed="$FUZZ_SEMENTE")
  local dic
  dic=$(dicionario "$alvo")
  [[ -n $dic ]] && opcoes+=(-dict="$dic")
  # halt_on_error keeps the first report; UBSan's reports end the run like ASan's (the code is built without recovery).
  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    nice build-fuzz/fuzz/fuzz_"$alvo" "${opcoes[@]}" "$corpus" "build-fuzz/sementes/$alvo" \
    >"$trabalho/logs/$alvo.log" 2>&1
}

mkdir -p "$trabalho/logs"
paralelos=${FUZZ_PARALELOS:-$(nproc)}
declare -A pids=()
for alvo in "${alvos[@]}"; do
  [[ -x build-fuzz/fuzz/fuzz_$alvo ]] || { echo "alvo desconhecido: $alvo" >&2; exit 2; }
  while (($(jobs -rp | wc -l) >= paralelos)); do wait -n || true; done
  rodar "$alvo" &
  pids[$alvo]=$!
done

falhas=0
printf '%-16s %12s %8s  %s\n' alvo execuções 'mais lenta' resultado
for alvo in "${alvos[@]}"; do
  status=0
  wait "${pids[$alvo]}" || status=$?
  log=$trabalho/logs/$alvo.log
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  lenta=$(sed -n 's/^stat::slowest_unit_time_sec: *//p' "$log" | tail -1)
  if ((status == 0)); then
    printf '%-16s %12s %8s  ok\n' "$alvo" "${execs:-?}" "${lenta:-?} s"
    continue
  fi
  falhas=$((falhas + 1))
  printf '%-16s %12s %8s  FALHOU (status %d)\n' "$alvo" "${execs:-?}" "${lenta:-?} s" "$status"
  grep -E '^==[0-9]+==ERROR|^SUMMARY|runtime error|invariante quebrada|ALARM|out-of-memory|leak' "$log" | head -5 | sed 's/^/    /'
  sed -n 's/.*Test unit written to \(.*\)/    entrada: \1/p' "$log"
  echo "    registro: $log"
done
if ((falhas > 0)); then
  echo "fuzz: $falhas alvo(s) acharam problemas" >&2
  exit 1
fi
