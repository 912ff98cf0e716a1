# The Windows build. CI cross-compiles with MinGW-w64 against the Windows SDK
# (scripts/build-windows.sh) and runs the programs and the tests under Wine;
# MSVC with vcpkg follows the README's "Windows" section.

# The sources are UTF-8 (the messages are Portuguese); MSVC would read them in
# the machine's code page.
if(MSVC)
  target_compile_options(quiranto_base PUBLIC /utf-8)
endif()
# A window program: no console opens beside it (Qt supplies the entry point).
set_target_properties(quiranto PROPERTIES WIN32_EXECUTABLE ON)

if(CMAKE_CROSSCOMPILING)
  # Windows programs the build and the tests run: under Wine, in a prefix of
  # the build's own, with the SDK's DLLs and Qt plugins found.
  find_program(QUIRANTO_WINE NAMES wine64 wine HINTS /usr/lib/wine REQUIRED)
  set(QUIRANTO_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix" CACHE PATH "Wine prefix of the build")
  set(QUIRANTO_EMULADOR "${CMAKE_BINARY_DIR}/wine-run.sh")
  file(WRITE "${QUIRANTO_EMULADOR}" "#!/bin/sh
# Runs a Windows program of this build under Wine (written by cmake/windows.cmake).
export WINEPREFIX=\"\${QUIRANTO_WINEPREFIX:-${QUIRANTO_WINEPREFIX}}\" WINEDEBUG=-all
export WINEPATH=\"${QUIRANTO_WIN_SDK}/bin\" QT_PLUGIN_PATH=\"${QUIRANTO_WIN_SDK}/plugins\"
exec \"${QUIRANTO_WINE}\" \"\$@\"
")
  file(CHMOD "${QUIRANTO_EMULADOR}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
       WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${QUIRANTO_EMULADOR}" CACHE FILEPATH "" FORCE)
  # Qt Test's report does not reach a pipe from Wine: each test writes it to a
  # file, printed after the run, so a failing test shows why.
  set(QUIRANTO_TESTE_WINE "${CMAKE_BINARY_DIR}/wine-teste.sh")
  file(WRITE "${QUIRANTO_TESTE_WINE}" "#!/bin/sh
# Runs a Qt Test program under Wine and prints its report (written by cmake/windows.cmake).
relatorio=\$(mktemp)
\"${QUIRANTO_EMULADOR}\" \"\$@\" -o \"\$relatorio,txt\"
rc=\$?
cat \"\$relatorio\"
rm -f \"\$relatorio\"
exit \$rc
")
  file(CHMOD "${QUIRANTO_TESTE_WINE}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
       WORLD_READ WORLD_EXECUTE)
endif()
