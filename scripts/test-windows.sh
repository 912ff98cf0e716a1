#!/usr/bin/env bash
# Builds the Windows programs (scripts/build-windows.sh) and runs the whole
# test suite under Wine, in a private prefix of the build.
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's wine64 alone puts its programs (wine64, wineserver) in /usr/lib/wine
export PATH="/usr/lib/wine:$PATH"
bash scripts/build-windows.sh
export WINEPREFIX="$(pwd)/build-windows/wineprefix" WINEDEBUG=-all
cd build-windows
# the prefix is made once, before tests start side by side
[ -f "$WINEPREFIX/system.reg" ] || wine64 wineboot -i >/dev/null 2>&1
# A test that fails runs once more, and only a second failure fails the run:
# under Wine a test process that starts and kills many programs has crashed
# once in a while inside Qt's process notifier (tst_morte_abrupta, about one
# run in seven here), which the Linux run never shows. A real fault
# fails both tries.
ctest --output-on-failure -j2 --repeat until-pass:2
