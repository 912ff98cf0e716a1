#!/usr/bin/env bash
# Cross build for Windows (MinGW-w64 against the shared Windows SDK) into
# ./build-windows: the two programs, the tests, the delivered database and
# tables, and the installer build-windows/quiranto-setup.exe.
# Installs what is missing first; idempotent.
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's wine64 alone puts its programs (wine64, wineserver) in /usr/lib/wine
export PATH="/usr/lib/wine:$PATH"
raiz=$(pwd)

bash scripts/install-deps.sh --windows

# The SDK from the shared folder beside the checkout (one level up more for a
# worktree), unpacked once into an ignored folder.
pacote="${QUIRANTO_WIN_SDK_TAR:-$raiz/../shared/win-sdk/quiranto-win-sdk.tar.xz}"
[ -f "$pacote" ] || [ -n "${QUIRANTO_WIN_SDK_TAR:-}" ] || pacote="$raiz/../../shared/win-sdk/quiranto-win-sdk.tar.xz"
sdk="$raiz/build-sdk/win-sdk"
if [ ! -f "$sdk/mingw-w64.cmake" ] || [ "$pacote" -nt "$sdk/mingw-w64.cmake" ]; then
  [ -f "$pacote" ] || { echo "SDK do Windows não encontrado: $pacote" >&2; exit 1; }
  rm -rf "$raiz/build-sdk"
  mkdir -p "$raiz/build-sdk"
  tar -C "$raiz/build-sdk" -xJf "$pacote"
  touch "$sdk/mingw-w64.cmake"
fi

cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$sdk/mingw-w64.cmake" -DQUIRANTO_BENCH=OFF >/dev/null
# the build runs the command line under Wine (the template database): the
# prefix is made first, quietly
export WINEPREFIX="$raiz/build-windows/wineprefix" WINEDEBUG=-all
[ -f "$WINEPREFIX/system.reg" ] || wine64 wineboot -i >/dev/null 2>&1
cmake --build build-windows
cmake --build build-windows --target instalador
