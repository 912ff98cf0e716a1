#!/usr/bin/env bash
# Compiles the platform file's Windows branch with the MinGW-w64 cross compiler:
# the Win32 calls, their types and the C++ around them. Only that file, against
# this machine's Qt headers (no Qt for Windows here), so it proves neither the
# program nor the MSVC build; the README's "Windows" section says how to make those.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
QT_INC=/usr/include/$(gcc -dumpmachine)/qt6
saida=$(mktemp -d)
trap 'rm -rf "$saida"' EXIT
x86_64-w64-mingw32-g++ -std=c++20 -Wall -Wextra -Werror -c src/base/plataforma.cpp -o "$saida/plataforma.o" \
  -I src -isystem "$QT_INC" -isystem "$QT_INC/QtCore"
# The object must call the Win32 functions, not the POSIX ones. (The symbols
# are read whole first: grep -q stopping early would end nm by SIGPIPE.)
simbolos=$(x86_64-w64-mingw32-nm "$saida/plataforma.o")
for f in ReadFile FlushFileBuffers GetDiskFreeSpaceExW; do
  grep -q "$f" <<<"$simbolos" || { echo "plataforma.cpp (Win32) não chama $f" >&2; exit 1; }
done
echo "plataforma.cpp (Win32): ok"
