#!/usr/bin/env bash
# The ordered parallel map's test built with ThreadSanitizer into ./build-tsan
# and run, once with every CPU and once on two: any data race reported fails it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S tests/tsan -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-tsan
export TSAN_OPTIONS="halt_on_error=1:exitcode=66:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan.supp"
export LC_ALL=C
build-tsan/tst_processamento_ordenado -silent
if command -v taskset >/dev/null; then taskset -c 0,1 build-tsan/tst_processamento_ordenado -silent; fi
