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
export WINEPATH=\"${QUIRANTO_WIN_SDK}/bin\" QT_PLUGIN_PATH=\"Z:${CMAKE_BINARY_DIR}/plugins\"
# Wine keeps the QT_ variables from Windows programs and passes WINEQT_ ones
# under their own name instead.
for v in \$(env | sed -n 's/^\\(QT_[A-Za-z0-9_]*\\)=.*/\\1/p'); do
  eval \"export WINE\$v=\\\"\\\$\$v\\\"\"
done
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
# What the program writes besides (Wine's crash reports) goes to a file too: a
# console program the test kills leaves Wine's conhost behind holding the
# test's stdout and stderr, and ctest would wait on those until its timeout.
relatorio=\$(mktemp)
saida=\$(mktemp)
\"${QUIRANTO_EMULADOR}\" \"\$@\" -o \"\$relatorio,txt\" >\"\$saida\" 2>&1 </dev/null
rc=\$?
cat \"\$relatorio\" \"\$saida\"
rm -f \"\$relatorio\" \"\$saida\"
exit \$rc
")
  file(CHMOD "${QUIRANTO_TESTE_WINE}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
       WORLD_READ WORLD_EXECUTE)
endif()

# The folder a user receives (`cmake --install build-windows --prefix DIR`) and
# the installer made from it (target instalador: build-windows/quiranto-setup.exe).
if(MINGW)
  set(QUIRANTO_WIN_RUNTIME "${QUIRANTO_WIN_SDK}/bin")
  set(QUIRANTO_WIN_PLUGINS "${QUIRANTO_WIN_SDK}/plugins")
  # Qt's plugins the programs load: the Windows platform and style, the SQLite
  # driver, the image formats and the TLS backends
  set(QUIRANTO_PLUGINS platforms/qwindows.dll styles/qwindowsvistastyle.dll
      imageformats/qgif.dll imageformats/qico.dll imageformats/qjpeg.dll
      tls/qschannelbackend.dll tls/qcertonlybackend.dll tls/qopensslbackend.dll)
  # Qt's OpenSSL backend loads these by name at run time: no import names them
  set(QUIRANTO_DLLS_CARREGADAS "${QUIRANTO_WIN_RUNTIME}/libssl-3-x64.dll" "${QUIRANTO_WIN_RUNTIME}/libcrypto-3-x64.dll")
  # the compiler's own run-time DLLs, after the SDK's copies
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                  OUTPUT_VARIABLE QUIRANTO_LIBSTDCXX OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(QUIRANTO_MINGW_GCC "${QUIRANTO_LIBSTDCXX}" DIRECTORY)
  set(QUIRANTO_PASTAS_DLL "${QUIRANTO_WIN_RUNTIME}" "${QUIRANTO_MINGW_GCC}" /usr/x86_64-w64-mingw32/lib)
  find_program(QUIRANTO_OBJDUMP NAMES x86_64-w64-mingw32-objdump HINTS "${CMAKE_OBJDUMP}" REQUIRED)
  # The item store steps SQLite on the driver's own connection: the driver must
  # use the sqlite3.dll the programs link, not a copy of its own (two copies in
  # one process crash on the first statement). The SDK's driver carries one, so
  # Qt's driver is built here from its source (third_party/qt-sqlite) against
  # sqlite3.dll, into plugins/ of the build: the SDK's other plugins beside it,
  # and a qt.conf beside the build's programs and tests sends Qt there, never to
  # the SDK's own plugins (Z: is the root of the build machine under Wine).
  file(COPY "${QUIRANTO_WIN_SDK}/plugins/" DESTINATION "${CMAKE_BINARY_DIR}/plugins" PATTERN qsqlite.dll EXCLUDE)
  foreach(pasta bin tests/bin)
    file(WRITE "${CMAKE_BINARY_DIR}/${pasta}/qt.conf" "[Paths]\r\nPlugins = Z:${CMAKE_BINARY_DIR}/plugins\r\n")
  endforeach()
  add_library(quiranto_driver_sqlite MODULE
    ${CMAKE_SOURCE_DIR}/third_party/qt-sqlite/qsql_sqlite.cpp ${CMAKE_SOURCE_DIR}/third_party/qt-sqlite/qsql_sqlite_p.h
    ${CMAKE_SOURCE_DIR}/third_party/qt-sqlite/smain.cpp)
  target_compile_definitions(quiranto_driver_sqlite PRIVATE QT_PLUGIN QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
  target_link_libraries(quiranto_driver_sqlite PRIVATE Qt6::Core Qt6::CorePrivate Qt6::Sql Qt6::SqlPrivate
                        SQLite::SQLite3)
  set_target_properties(quiranto_driver_sqlite PROPERTIES OUTPUT_NAME qsqlite PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/plugins/sqldrivers"
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/plugins/sqldrivers")
  # every program of the build loads it: the template database is made by one
  add_dependencies(quiranto-cli quiranto_driver_sqlite)
  add_dependencies(quiranto quiranto_driver_sqlite)

  set(QUIRANTO_PLUGINS_CAMINHOS)
  foreach(p IN LISTS QUIRANTO_PLUGINS)
    list(APPEND QUIRANTO_PLUGINS_CAMINHOS "${QUIRANTO_WIN_PLUGINS}/${p}")
  endforeach()
  list(APPEND QUIRANTO_PLUGINS_CAMINHOS "$<TARGET_FILE:quiranto_driver_sqlite>")
  # Every DLL the programs and plugins import, recursively, found by their
  # import tables; a DLL found nowhere stops the build, named.
  set(QUIRANTO_LISTA_DLLS "${CMAKE_BINARY_DIR}/instalacao/dlls.txt")
  add_custom_command(OUTPUT "${QUIRANTO_LISTA_DLLS}"
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${QUIRANTO_OBJDUMP} "-DPASTAS=${QUIRANTO_PASTAS_DLL}"
            "-DARQUIVOS=$<TARGET_FILE:quiranto>;$<TARGET_FILE:quiranto-cli>;${QUIRANTO_PLUGINS_CAMINHOS}"
            "-DEXTRAS=${QUIRANTO_DLLS_CARREGADAS}" -DOUT=${QUIRANTO_LISTA_DLLS}
            -P ${CMAKE_SOURCE_DIR}/cmake/dlls_windows.cmake
    DEPENDS quiranto quiranto-cli quiranto_driver_sqlite ${QUIRANTO_PLUGINS_CAMINHOS}
            ${CMAKE_SOURCE_DIR}/cmake/dlls_windows.cmake
    COMMENT "Conferindo as DLLs que os programas importam" VERBATIM)
  add_custom_target(quiranto_dlls ALL DEPENDS "${QUIRANTO_LISTA_DLLS}")

  # Qt's Portuguese messages (dialog buttons, file dialogs), loaded from
  # translations\ beside the executable
  find_file(QUIRANTO_QT_PT_BR qtbase_pt_BR.qm PATHS /usr/share/qt6/translations NO_DEFAULT_PATH
            NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  # The reports are drawn in DejaVu Sans and DejaVu Sans Mono, which Windows
  # lacks: the installer adds them to the system's fonts
  set(QUIRANTO_FONTES_DEJAVU)
  foreach(f DejaVuSans DejaVuSans-Bold DejaVuSans-Oblique DejaVuSans-BoldOblique
            DejaVuSansMono DejaVuSansMono-Bold DejaVuSansMono-Oblique DejaVuSansMono-BoldOblique)
    find_file(QUIRANTO_FONTE_${f} ${f}.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH
              NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    list(APPEND QUIRANTO_FONTES_DEJAVU "${QUIRANTO_FONTE_${f}}")
  endforeach()
  # The licences of what is shipped, from the Debian packages of the same
  # versions the SDK was built from: name in licencas\ = package
  set(QUIRANTO_LICENCAS_PACOTES
    Qt=libqt6core6 Qt-traducoes=qt6-translations-l10n poppler=libpoppler126 SQLite=libsqlite3-0
    pugixml=libpugixml1v5 libcsv=libcsv3 libxlsxwriter=libxlsxwriter4 minizip=libminizip1 zlib=zlib1g
    FreeType=libfreetype6 OpenSSL=libssl3 GCC-runtime=gcc-mingw-w64-base MinGW-w64=mingw-w64-common
    DejaVu=fonts-dejavu-core)
  set(QUIRANTO_LICENCAS_TEXTOS GPL-2 GPL-3 LGPL-2.1 LGPL-3 Apache-2.0 MPL-2.0)

  # A qt.conf beside the programs: Qt's files are looked for there only, never
  # in a folder Qt was built for
  file(WRITE "${CMAKE_BINARY_DIR}/instalacao/qt.conf" "[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n")

  function(quiranto_regras_instalacao)
    install(TARGETS quiranto quiranto-cli RUNTIME DESTINATION .)
    install(CODE "
      file(STRINGS \"${QUIRANTO_LISTA_DLLS}\" dlls)
      file(INSTALL \${dlls} DESTINATION \"\${CMAKE_INSTALL_PREFIX}\")")
    install(FILES "${CMAKE_BINARY_DIR}/instalacao/qt.conf" DESTINATION .)
    foreach(p IN LISTS QUIRANTO_PLUGINS)
      get_filename_component(pasta "${p}" DIRECTORY)
      install(FILES "${QUIRANTO_WIN_PLUGINS}/${p}" DESTINATION "${pasta}")
    endforeach()
    install(FILES "$<TARGET_FILE:quiranto_driver_sqlite>" DESTINATION sqldrivers)
    install(FILES "${QUIRANTO_TAB_MONO}" "${QUIRANTO_TAB_SELIC}" DESTINATION tabs)
    # A database already in the destination is a user's data: never replaced.
    install(CODE "
      if(NOT EXISTS \"\${CMAKE_INSTALL_PREFIX}/db/dbquirantor.db\")
        file(INSTALL \"${QUIRANTO_TEMPLATE_DB}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/db\")
      endif()")
    install(FILES "${QUIRANTO_QT_PT_BR}" DESTINATION translations)
    install(FILES ${QUIRANTO_FONTES_DEJAVU} DESTINATION fonts)
    install(FILES "${CMAKE_SOURCE_DIR}/installer/LICENCAS.txt" DESTINATION licencas)
    install(FILES "${CMAKE_SOURCE_DIR}/LICENSE" DESTINATION licencas RENAME QUIRANTO-MIT.txt)
    foreach(par IN LISTS QUIRANTO_LICENCAS_PACOTES)
      string(REPLACE "=" ";" par "${par}")
      list(GET par 0 nome)
      list(GET par 1 pacote)
      if(NOT EXISTS "/usr/share/doc/${pacote}/copyright")
        message(FATAL_ERROR "Licença de ${nome} não encontrada: instale o pacote ${pacote}")
      endif()
      install(FILES "/usr/share/doc/${pacote}/copyright" DESTINATION licencas RENAME "${nome}.txt")
    endforeach()
    foreach(l IN LISTS QUIRANTO_LICENCAS_TEXTOS)
      install(FILES "/usr/share/common-licenses/${l}" DESTINATION licencas RENAME "${l}.txt")
    endforeach()

    # The installer: the folder installed afresh, then NSIS.
    find_program(QUIRANTO_MAKENSIS makensis REQUIRED)
    set(origem "${CMAKE_BINARY_DIR}/instalacao/pasta")
    set(saida "${CMAKE_BINARY_DIR}/quiranto-setup.exe")
    add_custom_command(OUTPUT "${saida}"
      COMMAND ${CMAKE_COMMAND} -E rm -rf "${origem}"
      COMMAND ${CMAKE_COMMAND} --install "${CMAKE_BINARY_DIR}" --prefix "${origem}"
      COMMAND ${CMAKE_COMMAND} -DORIGEM=${origem} -DOUT=${CMAKE_BINARY_DIR}/instalacao/arquivos.nsh
              -P ${CMAKE_SOURCE_DIR}/cmake/lista_nsis.cmake
      COMMAND ${QUIRANTO_MAKENSIS} -V2 -INPUTCHARSET UTF8 "-DVERSAO=${PROJECT_VERSION}" "-DORIGEM=${origem}"
              "-DARQUIVOS=${CMAKE_BINARY_DIR}/instalacao/arquivos.nsh" "-DSAIDA=${saida}"
              "${CMAKE_SOURCE_DIR}/installer/quiranto.nsi"
      DEPENDS quiranto quiranto-cli "${QUIRANTO_LISTA_DLLS}" "${QUIRANTO_TEMPLATE_DB}"
              "${CMAKE_SOURCE_DIR}/installer/quiranto.nsi" "${CMAKE_SOURCE_DIR}/installer/LICENCAS.txt"
              "${CMAKE_SOURCE_DIR}/cmake/lista_nsis.cmake" "${QUIRANTO_TAB_MONO}" "${QUIRANTO_TAB_SELIC}"
              "${QUIRANTO_QT_PT_BR}" ${QUIRANTO_FONTES_DEJAVU}
              "${CMAKE_SOURCE_DIR}/LICENSE"
      COMMENT "Gerando o instalador quiranto-setup.exe" VERBATIM)
    add_custom_target(instalador DEPENDS "${saida}")
  endfunction()
  # the database and the tables are named further down the main list file
  cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL quiranto_regras_instalacao)
endif()
