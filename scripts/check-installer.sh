#!/usr/bin/env bash
# Checks the Windows installer (build-windows/quiranto-setup.exe) under Wine in a
# fresh prefix: a silent install, no DLL missing in the installed folder, the
# installed quiranto-cli.exe (only what was installed, no SDK on the path)
# importing invoice folders with the same rows and messages as the Linux build,
# a second install over a changed database that keeps it, and an uninstall that
# leaves db\ in place. Run after scripts/test.sh and scripts/test-windows.sh
# (it builds what is missing).
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's wine64 alone puts its programs (wine64, wineserver) in /usr/lib/wine
export PATH="/usr/lib/wine:$PATH"
raiz=$(pwd)
inicio=$(date +%s)

[ -x build/bin/quiranto-cli ] || bash scripts/build.sh
[ -f build-windows/quiranto-setup.exe ] || bash scripts/build-windows.sh
WINE="${WINE:-/usr/lib/wine/wine64}"
[ -x "$WINE" ] || WINE=$(command -v wine64 || command -v wine)

# the shared folder beside the checkout, or one level up from a worktree
compartilhado=$raiz/../shared
[ -d "$compartilhado/samples" ] || compartilhado=$raiz/../../shared
[ -d "$compartilhado/samples" ] || { echo "Pasta shared (amostras de notas) não encontrada" >&2; exit 1; }

tmp=$(mktemp -d)
export WINEPREFIX="$tmp/prefixo" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEPATH QT_PLUGIN_PATH QT_QPA_PLATFORM DISPLAY
fim() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$tmp"
}
trap fim EXIT
falha() { echo "FALHA: $*" >&2; exit 1; }
janelas() { local p=$1; echo "Z:${p//\//\\}"; }

echo "== instalação silenciosa num prefixo novo"
"$WINE" build-windows/quiranto-setup.exe /S '/D=C:\QUIRANTO' >/dev/null 2>&1 || falha "o instalador terminou com erro"
wineserver -w
inst="$WINEPREFIX/drive_c/QUIRANTO"
for f in quiranto.exe quiranto-cli.exe qt.conf desinstalar.exe db/dbquirantor.db tabs/tab_monofasico.csv \
         tabs/selic.csv platforms/qwindows.dll styles/qwindowsvistastyle.dll sqldrivers/qsqlite.dll \
         tls/qschannelbackend.dll translations/qtbase_pt_BR.qm licencas/LICENCAS.txt licencas/poppler.txt \
         licencas/Qt.txt licencas/GPL-3.txt; do
  [ -f "$inst/$f" ] || falha "não instalado: $f"
done
[ -f "$WINEPREFIX/drive_c/windows/Fonts/DejaVuSans.ttf" ] || falha "fonte DejaVu Sans não instalada"
[ -f "$WINEPREFIX/drive_c/users/Public/Desktop/QUIRANTO {PIS-COFINS}.lnk" ] || falha "sem atalho na área de trabalho"

echo "== DLLs: o que foi instalado basta aos programas e plugins"
plugins=$(cd "$inst" && ls platforms/*.dll styles/*.dll sqldrivers/*.dll imageformats/*.dll tls/*.dll | sed "s|^|$inst/|" | paste -sd';')
cmake -DOBJDUMP=x86_64-w64-mingw32-objdump "-DPASTAS=$inst" \
      "-DARQUIVOS=$inst/quiranto.exe;$inst/quiranto-cli.exe;$plugins" -DOUT="$tmp/dlls.txt" \
      -P cmake/dlls_windows.cmake >/dev/null

echo "== importação: a linha de comando instalada e a do Linux"
# the Linux command line beside a pristine copy of the delivered database
mkdir -p "$tmp/linux/db"
cp build/bin/quiranto-cli "$tmp/linux/"
cp build/template/dbquirantor.db "$tmp/linux/db/"
python3 "$compartilhado/tools/gen_invoices.py" "$tmp/notas" --files 300 --model mixed --seed 7 --empty 3 >/dev/null
amostras=$compartilhado/samples
compara() {
  local nome=$1 pasta=$2; shift 2
  local rl=0 rw=0
  "$tmp/linux/quiranto-cli" importar "$@" "$pasta" >"$tmp/$nome.lin.out" 2>"$tmp/$nome.lin.err" || rl=$?
  "$WINE" 'C:\QUIRANTO\quiranto-cli.exe' importar "$@" "$(janelas "$pasta")" \
    >"$tmp/$nome.win.out" 2>"$tmp/$nome.win.err" || rw=$?
  for s in out err; do
    tr -d '\r' <"$tmp/$nome.win.$s" >"$tmp/$nome.win.$s.lf"
    diff -u "$tmp/$nome.lin.$s" "$tmp/$nome.win.$s.lf" >&2 || falha "$nome: saída ($s) diferente da do Linux"
  done
  [ "$rl" = "$rw" ] || falha "$nome: retorno $rw no Windows, $rl no Linux"
  [ -s "$tmp/$nome.lin.out" ] || falha "$nome: nenhuma linha importada"
  echo "   $nome: $(wc -l <"$tmp/$nome.lin.out") linhas iguais, retorno $rl"
}
compara amostras-nfe "$amostras"
compara amostras-nfce "$amostras" --modelo 65
compara geradas-nfe "$tmp/notas"
compara geradas-nfce "$tmp/notas" --modelo 65

echo "== nova instalação por cima: o banco do usuário fica"
sqlite3 "$inst/db/dbquirantor.db" "create table TESTE_INSTALADOR(x); insert into TESTE_INSTALADOR values ('dados do usuário');"
antes=$(sha256sum <"$inst/db/dbquirantor.db")
"$WINE" build-windows/quiranto-setup.exe /S '/D=C:\QUIRANTO' >/dev/null 2>&1 || falha "a segunda instalação terminou com erro"
wineserver -w
[ "$(sha256sum <"$inst/db/dbquirantor.db")" = "$antes" ] || falha "a segunda instalação mudou o banco"

echo "== desinstalação: db\\ fica"
"$WINE" 'C:\QUIRANTO\desinstalar.exe' /S >/dev/null 2>&1 || falha "o desinstalador terminou com erro"
wineserver -w
[ ! -e "$inst/quiranto.exe" ] || falha "o desinstalador deixou quiranto.exe"
[ "$(sha256sum <"$inst/db/dbquirantor.db")" = "$antes" ] || falha "o desinstalador mexeu no banco"
resto=$(cd "$inst" && find . -mindepth 1 -not -path './db' -not -path './db/*' | head -5)
[ -z "$resto" ] || falha "o desinstalador deixou: $resto"

echo "Instalador conferido em $(( $(date +%s) - inicio )) s."
