#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer)
# into ./build-fuzz; for each target, replays first every input of the corpus kept
# in the repository (fuzz/corpus/<target>: each one must pass), then fuzzes it for
# SECONDS seconds (default 60; 0 replays only), one process per target at the
# lowest priority, JOBS targets side by side (default 1, one after the other).
# The corpus each target grows stays in build-fuzz/corpus/<target> and is reused
# by the next run; the seeds are made again each time from the shared samples
# (QUIRANTO_SAMPLES_DIR, else the folder the build was configured with) and the
# tests' fixtures. With --sem-amostras the seeds come from the fixtures alone and
# the grown corpus is build-fuzz/corpus-sem-amostras/<target>, the one
# scripts/fuzz-corpus.sh takes into the kept corpus. An input that crashes a
# target is kept in build-fuzz/achados/ and makes the script fail, as does a
# target that does not build.
#   scripts/fuzz.sh [--jobs JOBS] [--sem-amostras] [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
TAREFAS=1
AMOSTRAS=1
while [ $# -gt 0 ]; do
  case "$1" in
    --jobs) TAREFAS=${2:-}; shift 2 || shift ;;
    --jobs=*) TAREFAS=${1#--jobs=}; shift ;;
    --sem-amostras) AMOSTRAS=0; shift ;;
    --) shift; break ;;
    -*) echo "opção desconhecida: $1 (uso: scripts/fuzz.sh [--jobs N] [--sem-amostras] [SEGUNDOS] [ALVO...])" >&2; exit 2 ;;
    *) break ;;
  esac
done
SEGUNDOS=${1:-60}
shift || true
if ! [[ "$TAREFAS" =~ ^[1-9][0-9]*$ ]]; then echo "--jobs pede um número de 1 em diante, não '$TAREFAS'" >&2; exit 2; fi
if ! [[ "$SEGUNDOS" =~ ^[0-9]+$ ]]; then echo "SEGUNDOS deve ser um número inteiro, não '$SEGUNDOS'" >&2; exit 2; fi
TODOS=(fuzz_forma_xml fuzz_leitor_nfe fuzz_cupom_sat fuzz_csv_mono fuzz_entradas_zip fuzz_extrato_pgdas fuzz_backup)
ALVOS=("$@")
if [ ${#ALVOS[@]} -eq 0 ]; then ALVOS=("${TODOS[@]}"); fi
for alvo in "${ALVOS[@]}"; do
  if [[ " ${TODOS[*]} " != *" $alvo "* ]]; then echo "alvo desconhecido: $alvo (alvos: ${TODOS[*]})" >&2; exit 2; fi
done
# the dictionary of each target, when it has one
declare -A DICIONARIO=(
  [fuzz_forma_xml]=xml [fuzz_leitor_nfe]=xml [fuzz_cupom_sat]=xml [fuzz_csv_mono]=csv_mono
  [fuzz_entradas_zip]=zip [fuzz_extrato_pgdas]=extrato_pgdas [fuzz_backup]=zip
)

bash scripts/install-deps.sh --fuzz
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
# line tables are enough for symbolised stacks and build much faster than full -g
FLAGS="-O1 -gline-tables-only -fno-omit-frame-pointer -fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS_DEBUG="$FLAGS" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DQUIRANTO_FUZZ=ON -DQUIRANTO_TESTS=OFF -DQUIRANTO_BENCH=OFF >/dev/null
nice cmake --build build-fuzz -j"$(( TAREFAS > 2 ? TAREFAS : 2 ))" --target "${ALVOS[@]}" quiranto_sementes

B=build-fuzz
# A run without the samples grows a corpus of its own, the one that
# scripts/fuzz-corpus.sh takes from: nothing in it comes from a sample.
if [ "$AMOSTRAS" = 1 ]; then
  SEMENTES="$B/sementes" CRESCIDO="$B/corpus"
  rm -rf "$SEMENTES"
  "$B/fuzz/quiranto_sementes" "$SEMENTES" ${QUIRANTO_SAMPLES_DIR:+"$QUIRANTO_SAMPLES_DIR"}
else
  SEMENTES="$B/sementes-sem-amostras" CRESCIDO="$B/corpus-sem-amostras"
  rm -rf "$SEMENTES"
  vazia=$(mktemp -d)
  "$B/fuzz/quiranto_sementes" "$SEMENTES" "$vazia" 2>/dev/null
  rmdir "$vazia"
fi
mkdir -p "$B/achados"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen LC_ALL=C
OPCOES=(-timeout=20 -rss_limit_mb=2560)

# The samples and the seeds made of them are never kept: a kept input equal to
# one of them is a fault of the kept corpus, whatever the target does with it.
amostras=${QUIRANTO_SAMPLES_DIR:-$(sed -n 's/^QUIRANTO_SAMPLES:PATH=//p' "$B/CMakeCache.txt")}
proibidos=$(mktemp)
trap 'rm -f "$proibidos"' EXIT
{ find "$SEMENTES" -type f -print0; if [ -d "$amostras" ]; then find "$amostras" -type f -print0; fi; } \
  | xargs -0 -r sha1sum | cut -d' ' -f1 | sort -u >"$proibidos"

# Every input of the kept corpus, each run once; prints what it found.
repete() {
  local alvo=$1 guardado="fuzz/corpus/$1" log="$B/achados/$1-corpus.log"
  local total copias executados
  : >"$log"
  [ -d "$guardado" ] || { echo "sem corpus guardado"; return 0; }
  total=$(find "$guardado" -type f | wc -l)
  copias=$(find "$guardado" -type f -print0 | xargs -0 -r sha1sum | cut -d' ' -f1 | sort -u | comm -12 - "$proibidos" | wc -l)
  if [ "$copias" -gt 0 ]; then
    echo "corpus guardado com $copias cópia(s) de amostra ou semente: FALHOU"
    return 1
  fi
  # a batch stops at its first failing input, the last one the log names
  if ! find "$guardado" -type f -print0 | sort -z \
      | xargs -0 -r -n 400 nice -n 19 "$B/fuzz/$alvo" "${OPCOES[@]}" -artifact_prefix="$B/achados/$alvo-" >"$log" 2>&1; then
    echo "corpus guardado: FALHOU em $(sed -n 's/^Running: //p' "$log" | tail -1) (veja $log)"
    return 1
  fi
  executados=$(grep -c '^Executed ' "$log" || true)
  if [ "$executados" -ne "$total" ]; then
    echo "corpus guardado: $executados de $total entradas executadas: FALHOU (veja $log)"
    return 1
  fi
  echo "corpus guardado: $total entradas ok"
}

# One target: the replay, then the run; its summary line goes to a file, since
# targets may run side by side.
corre() {
  local alvo=$1 log="$B/achados/$1.log" resumo="$B/achados/$1.resumo"
  local repeticao estado execs porSeg cov ft corpus guardado=()
  local dic=()
  : >"$log"
  mkdir -p "$CRESCIDO/$alvo" "$SEMENTES/$alvo"
  if [ -n "${DICIONARIO[$alvo]:-}" ]; then dic=(-dict="fuzz/${DICIONARIO[$alvo]}.dict"); fi
  if ! repeticao=$(repete "$alvo"); then
    echo "$alvo: $repeticao" >"$resumo"
    return 1
  fi
  if [ "$SEGUNDOS" -eq 0 ]; then
    echo "$alvo: $repeticao" >"$resumo"
    return 0
  fi
  # the kept corpus is read, never written: new inputs go to the grown one
  if [ -d "fuzz/corpus/$alvo" ]; then guardado=("fuzz/corpus/$alvo"); fi
  estado="ok"
  if ! nice -n 19 "$B/fuzz/$alvo" -max_total_time="$SEGUNDOS" "${OPCOES[@]}" \
      -print_final_stats=1 -artifact_prefix="$B/achados/$alvo-" "${dic[@]}" \
      "$CRESCIDO/$alvo" "${guardado[@]}" "$SEMENTES/$alvo" >"$log" 2>&1; then
    estado="FALHOU (veja $log)"
  fi
  # a target that stopped early may have printed none of these
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  porSeg=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2 || true)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2 || true)
  corpus=$(find "$CRESCIDO/$alvo" -type f | wc -l)
  echo "$alvo: $repeticao; ${execs:-?} execuções (${porSeg:-?}/s), cov ${cov:-?}, ft ${ft:-?}, corpus $corpus, $estado" >"$resumo"
  [ "$estado" = "ok" ]
}

ativos=0
for alvo in "${ALVOS[@]}"; do
  rm -f "$B/achados/$alvo.resumo"
  if [ "$ativos" -ge "$TAREFAS" ]; then
    wait -n || true
    ativos=$((ativos - 1))
  fi
  if [ "$SEGUNDOS" -eq 0 ]; then echo "== $alvo: corpus guardado"; else echo "== $alvo: corpus guardado e ${SEGUNDOS} s"; fi
  corre "$alvo" &
  ativos=$((ativos + 1))
done
wait || true

echo
falhas=0
for alvo in "${ALVOS[@]}"; do
  if [ -f "$B/achados/$alvo.resumo" ]; then
    cat "$B/achados/$alvo.resumo"
    if grep -q 'FALHOU' "$B/achados/$alvo.resumo"; then
      falhas=1
      for log in "$B/achados/$alvo-corpus.log" "$B/achados/$alvo.log"; do
        if [ -s "$log" ]; then tail -n 5 "$log" | sed 's/^/   /'; fi
      done
    fi
  else
    echo "$alvo: FALHOU (sem resumo)"
    falhas=1
  fi
done
exit $falhas
