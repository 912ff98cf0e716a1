#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the program need.
# Idempotent: when everything is present it only checks and returns.
# With --fuzz it also installs clang and libFuzzer (scripts/fuzz.sh); with
# --windows, the cross build's tools, Wine and NSIS (scripts/build-windows.sh).
set -euo pipefail

PKGS=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-translations-l10n
  libqt6sql6-sqlite sqlite3 libsqlite3-dev
  libssl3 ca-certificates
  libpugixml-dev libexpat1-dev
  python3
  libminizip-dev zlib1g-dev
  libxlsxwriter-dev libcsv-dev
  libpoppler-cpp-dev
  libcpp-httplib-dev libssl-dev
  fonts-dejavu-core
  xvfb xauth x11-apps imagemagick poppler-utils
)
FUZZ_PKGS=(clang libclang-rt-14-dev libfuzzer-14-dev)
WINDOWS_PKGS=(
  g++-mingw-w64-x86-64-posix wine64 nsis xz-utils
  # the installer ships Qt's Portuguese messages, the reports' DejaVu fonts and
  # the licences of the libraries as Debian gives them (/usr/share/doc/*/copyright)
  fonts-dejavu-extra libqt6core6 libpoppler126 libsqlite3-0 libpugixml1v5 libcsv3 libxlsxwriter4
  libminizip1 zlib1g libfreetype6 gcc-mingw-w64-base mingw-w64-common
)
for opcao in "$@"; do
  case "$opcao" in
    --fuzz) PKGS+=("${FUZZ_PKGS[@]}") ;;
    --windows) PKGS+=("${WINDOWS_PKGS[@]}") ;;
    *) echo "opção desconhecida: $opcao" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Instalando pacotes: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
