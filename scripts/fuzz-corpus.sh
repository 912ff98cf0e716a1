#!/usr/bin/env bash
# After a long run of scripts/fuzz.sh --sem-amostras: takes what
# build-fuzz/corpus-sem-amostras/<target> grew, together with what is already kept, into the corpus kept in the repository,
# fuzz/corpus/<target>, minimised with libFuzzer's -merge=1 (the fewest, smallest
# inputs that reach every feature any of them reaches). Only inputs the fuzzer made
# go in, from runs whose seeds hold no sample; as a second guard, none equal to a
# seed and none carrying a stretch of the shared samples (scripts/fuzz_sem_amostras.py). Each input is at most 64 KB and each target's
# folder at most 3 MB (the merge is redone with shorter inputs until it fits). The
# new kept corpus is replayed at the end; commit fuzz/corpus afterwards.
#   scripts/fuzz-corpus.sh [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
MAX_ENTRADA=$((64 * 1024))
MAX_ALVO=$((3 * 1024 * 1024))
TODOS=(fuzz_forma_xml fuzz_leitor_nfe fuzz_cupom_sat fuzz_csv_mono fuzz_entradas_zip fuzz_extrato_pgdas fuzz_backup)
ALVOS=("$@")
if [ ${#ALVOS[@]} -eq 0 ]; then ALVOS=("${TODOS[@]}"); fi

# builds the targets, makes the seeds and replays what is kept now
bash scripts/fuzz.sh 0 "${ALVOS[@]}"

B=build-fuzz
amostras=${QUIRANTO_SAMPLES_DIR:-$(sed -n 's/^QUIRANTO_SAMPLES:PATH=//p' "$B/CMakeCache.txt")}
trabalho=$(mktemp -d)
trap 'rm -rf "$trabalho"' EXIT
mkdir "$trabalho/vazia"
"$B/fuzz/quiranto_sementes" "$trabalho/proprias" "$trabalho/vazia" 2>/dev/null
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen LC_ALL=C

for alvo in "${ALVOS[@]}"; do
  guardado="fuzz/corpus/$alvo"
  origens=()
  [ -d "$guardado" ] && origens+=("$guardado")
  [ -d "$B/corpus-sem-amostras/$alvo" ] && origens+=("$B/corpus-sem-amostras/$alvo")
  if [ ${#origens[@]} -eq 0 ] || [ -z "$(find "${origens[@]}" -type f -print -quit)" ]; then
    echo "$alvo: nada a guardar (rode antes scripts/fuzz.sh --sem-amostras)"
    continue
  fi
  echo "== $alvo"
  candidatos="$trabalho/candidatos/$alvo"
  python3 scripts/fuzz_sem_amostras.py --amostras "$amostras" --proprias "$trabalho/proprias" \
    --sementes "$B/sementes" "$candidatos" "${origens[@]}"
  maximo=$MAX_ENTRADA
  for (( ; ; )); do
    novo="$trabalho/novo/$alvo"
    rm -rf "$novo" && mkdir -p "$novo"
    log="$B/achados/$alvo-merge.log"
    nice -n 19 "$B/fuzz/$alvo" -merge=1 -max_len="$maximo" -timeout=20 -rss_limit_mb=2560 \
      "$novo" "$candidatos" >"$log" 2>&1 || { echo "$alvo: a junção falhou (veja $log)"; exit 1; }
    tamanho=$(find "$novo" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')
    if [ "$tamanho" -le "$MAX_ALVO" ] || [ "$maximo" -le 4096 ]; then break; fi
    maximo=$((maximo / 2))
  done
  if [ "$tamanho" -gt "$MAX_ALVO" ]; then
    echo "$alvo: $tamanho bytes mesmo com entradas de até $maximo bytes, mais que os $MAX_ALVO permitidos"
    exit 1
  fi
  antes=0
  if [ -d "$guardado" ]; then antes=$(find "$guardado" -type f | wc -l); fi
  rm -rf "$guardado"
  mkdir -p fuzz/corpus
  mv "$novo" "$guardado"
  echo "$alvo: $antes -> $(find "$guardado" -type f | wc -l) entradas, $tamanho bytes, cada uma de até $maximo bytes"
done

# the new kept corpus passes whole, as CI will replay it
bash scripts/fuzz.sh 0 "${ALVOS[@]}"
