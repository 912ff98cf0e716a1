#!/usr/bin/env bash
# Cross build for Windows (MinGW-w64 against the shared Windows SDK) into
# ./build-windows: the two programs, the tests, the delivered database and
# tables, and the installer build-windows/quiranto-setup.exe.
# Installs what is missing first; idempotent.
set -euo pipefail
cd "$(dirname "$0")/.."
raiz=$(pwd)

PKGS=(g++-mingw-w64-x86-64-posix qt6-base-dev-tools wine64 nsis pkg-config cmake ninja-build ccache sqlite3 python3
      xz-utils
      # the installer ships Qt's Portuguese messages, the reports' DejaVu fonts and
      # the licences of the libraries as Debian gives them (/usr/share/doc/*/copyright)
      qt6-translations-l10n fonts-dejavu-core fonts-dejavu-extra libqt6core6 libpoppler126 libsqlite3-0
      libpugixml1v5 libcsv3 libxlsxwriter4 libminizip1 zlib1g libfreetype6 libssl3 gcc-mingw-w64-base
      mingw-w64-common)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Instalando pacotes: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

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
[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
cmake --build build-windows
cmake --build build-windows --target instalador
