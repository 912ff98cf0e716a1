#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer)
# into ./build-fuzz and runs each for SECONDS seconds (default 60), one after the
# other, one job each, at the lowest priority. The corpus each target grows stays
# in build-fuzz/corpus/<target> and is reused by the next run; the seeds are made
# again each time from the shared samples (QUIRANTO_SAMPLES_DIR, else the folder
# the build was configured with) and the tests' fixtures. An input that crashes a
# target is kept in build-fuzz/achados/ and makes the script fail, as does a
# target that does not build.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
SEGUNDOS=${1:-60}
shift || true
ALVOS=("$@")
if [ ${#ALVOS[@]} -eq 0 ]; then
  ALVOS=(fuzz_forma_xml fuzz_leitor_nfe fuzz_cupom_sat fuzz_csv_mono fuzz_entradas_zip fuzz_extrato_pgdas fuzz_backup)
fi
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
nice cmake --build build-fuzz -j2 --target "${ALVOS[@]}" quiranto_sementes

B=build-fuzz
rm -rf "$B/sementes"
"$B/fuzz/quiranto_sementes" "$B/sementes" ${QUIRANTO_SAMPLES_DIR:+"$QUIRANTO_SAMPLES_DIR"}
mkdir -p "$B/achados"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen LC_ALL=C

falhas=0
resumo=()
for alvo in "${ALVOS[@]}"; do
  mkdir -p "$B/corpus/$alvo" "$B/sementes/$alvo"
  log="$B/achados/$alvo.log"
  dic=()
  if [ -n "${DICIONARIO[$alvo]:-}" ]; then dic=(-dict="fuzz/${DICIONARIO[$alvo]}.dict"); fi
  echo "== $alvo: ${SEGUNDOS} s"
  if nice -n 19 "$B/fuzz/$alvo" -max_total_time="$SEGUNDOS" -timeout=20 -rss_limit_mb=2560 \
      -print_final_stats=1 -artifact_prefix="$B/achados/$alvo-" "${dic[@]}" \
      "$B/corpus/$alvo" "$B/sementes/$alvo" >"$log" 2>&1; then
    estado="ok"
  else
    estado="FALHOU (veja $log)"
    falhas=1
  fi
  # a target that stopped early may have printed none of these
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  porSeg=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2 || true)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2 || true)
  corpus=$(find "$B/corpus/$alvo" -type f | wc -l)
  resumo+=("$alvo: ${execs:-?} execuções (${porSeg:-?}/s), cov ${cov:-?}, ft ${ft:-?}, corpus $corpus, $estado")
  tail -n 3 "$log" | sed 's/^/   /'
done
echo
printf '%s\n' "${resumo[@]}"
exit $falhas
