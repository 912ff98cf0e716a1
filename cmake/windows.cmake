# The Windows build (MSVC with vcpkg, see the README's "Windows" section): what
# differs from Linux is the compiler's reading of the sources and the folder a
# user receives, made by `cmake --install` and windeployqt.

# The sources are UTF-8 (the messages are Portuguese); MSVC would read them in
# the machine's code page.
if(MSVC)
  target_compile_options(quiranto_base PUBLIC /utf-8)
endif()
# A window program: no console opens beside it (Qt supplies the entry point).
set_target_properties(quiranto PROPERTIES WIN32_EXECUTABLE ON)

# vcpkg's copy of the DLLs an executable imports does not see the spreadsheet
# library, which is loaded at run time (plataforma::Biblioteca), nor its minizip.
set(QUIRANTO_VCPKG_BIN "${VCPKG_INSTALLED_DIR}/${VCPKG_TARGET_TRIPLET}/bin")
find_file(QUIRANTO_XLSXWRITER_DLL NAMES xlsxwriter.dll HINTS "${QUIRANTO_VCPKG_BIN}" REQUIRED NO_DEFAULT_PATH)
find_file(QUIRANTO_MINIZIP_DLL NAMES minizip.dll HINTS "${QUIRANTO_VCPKG_BIN}" REQUIRED NO_DEFAULT_PATH)
add_custom_command(TARGET quiranto POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${QUIRANTO_XLSXWRITER_DLL}" "${QUIRANTO_MINIZIP_DLL}"
          "$<TARGET_FILE_DIR:quiranto>")

# The folder a user receives: the two programs, the libraries they load, the
# monophasic table and the database, then Qt's own files by windeployqt.
install(TARGETS quiranto quiranto-cli
  RUNTIME_DEPENDENCIES
    PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-"
    POST_EXCLUDE_REGEXES ".*[Ss]ystem32/.*\\.dll$"
    DIRECTORIES "${QUIRANTO_VCPKG_BIN}"
  RUNTIME DESTINATION .)
install(FILES "${QUIRANTO_XLSXWRITER_DLL}" "${QUIRANTO_MINIZIP_DLL}" DESTINATION .)
install(FILES "${QUIRANTO_TAB_MONO}" DESTINATION tabs)
# A database already in the destination is a user's data: never replaced.
install(CODE "
  if(NOT EXISTS \"\${CMAKE_INSTALL_PREFIX}/db/dbquirantor.db\")
    file(INSTALL \"${QUIRANTO_TEMPLATE_DB}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/db\")
  endif()")

if(TARGET Qt6::windeployqt)
  set(QUIRANTO_WINDEPLOYQT "$<TARGET_FILE:Qt6::windeployqt>")
else()
  find_program(QUIRANTO_WINDEPLOYQT windeployqt REQUIRED
    HINTS "${VCPKG_INSTALLED_DIR}/${VCPKG_TARGET_TRIPLET}/tools/Qt6/bin")
endif()
install(CODE "
  execute_process(COMMAND \"${QUIRANTO_WINDEPLOYQT}\" --release --no-translations --compiler-runtime
                          \"\${CMAKE_INSTALL_PREFIX}/quiranto.exe\" \"\${CMAKE_INSTALL_PREFIX}/quiranto-cli.exe\"
                  COMMAND_ERROR_IS_FATAL ANY)")
