#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer)
# into ./build-fuzz and runs each for SECONDS seconds (default 60), one after the
# other, one job each, at the lowest priority. The corpus each target grows stays
# in build-fuzz/corpus/<target> and is reused by the next run; the seeds are made
# again each time from the shared samples and the tests' fixtures. Any input that
# crashes a target is kept in build-fuzz/achados/ and makes the script fail.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
SEGUNDOS=${1:-60}
shift || true
ALVOS=("$@")
if [ ${#ALVOS[@]} -eq 0 ]; then
  ALVOS=(fuzz_forma_xml fuzz_leitor_nfe fuzz_csv_mono fuzz_entradas_zip fuzz_backup)
fi

bash scripts/install-deps.sh --fuzz
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
FLAGS="-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS_DEBUG="$FLAGS" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DQUIRANTO_FUZZ=ON -DQUIRANTO_TESTS=OFF -DQUIRANTO_BENCH=OFF >/dev/null
nice cmake --build build-fuzz -j2 --target "${ALVOS[@]}" quiranto_sementes

B=build-fuzz
rm -rf "$B/sementes"
"$B/fuzz/quiranto_sementes" "$B/sementes"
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
  echo "== $alvo: ${SEGUNDOS} s"
  if nice -n 19 "$B/fuzz/$alvo" -max_total_time="$SEGUNDOS" -timeout=20 -rss_limit_mb=2560 \
      -print_final_stats=1 -artifact_prefix="$B/achados/$alvo-" \
      "$B/corpus/$alvo" "$B/sementes/$alvo" >"$log" 2>&1; then
    estado="ok"
  else
    estado="FALHOU (veja $log)"
    falhas=1
  fi
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  corpus=$(find "$B/corpus/$alvo" -type f | wc -l)
  resumo+=("$alvo: ${execs:-?} execuções, cobertura ${cov:-?} arestas / ${ft:-?} traços, corpus $corpus, $estado")
  tail -n 3 "$log" | sed 's/^/   /'
done
echo
printf '%s\n' "${resumo[@]}"
exit $falhas
