# Creates a SQLite database from SQL files. With REPLACE=OFF an existing file is
# never touched: a user's data survives every rebuild. With CLI, MONO_CSV and
# SELIC_CSV (optional), the program's own command line then imports the default
# monophasic table into MONO and the shipped rates into SELIC, by the very rules
# of the windows' imports. EMULADOR, when given, runs the command line (a
# cross build's program).
if(EXISTS "${OUT}" AND NOT REPLACE)
  return()
endif()
get_filename_component(dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
set(tmp "${OUT}.tmp")
file(REMOVE "${tmp}")
foreach(f IN ITEMS "${SCHEMA}" "${SEED}")
  execute_process(COMMAND "${SQLITE3}" -bail "${tmp}" INPUT_FILE "${f}" RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    file(REMOVE "${tmp}")
    message(FATAL_ERROR "Falha ao aplicar ${f}: ${err}")
  endif()
endforeach()
foreach(tabela IN ITEMS mono selic)
  string(TOUPPER "${tabela}_CSV" var)
  if(NOT ${var})
    continue()
  endif()
  # EMULADOR runs a Windows program on the build machine (Wine)
  execute_process(COMMAND ${EMULADOR} "${CLI}" ${tabela} importar "${${var}}" --banco "${tmp}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE linhas ERROR_VARIABLE err)
  # any message means the file was refused: the importers store all or nothing
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
    file(REMOVE "${tmp}")
    message(FATAL_ERROR "Falha ao importar ${${var}}: ${err}")
  endif()
endforeach()
file(RENAME "${tmp}" "${OUT}")
