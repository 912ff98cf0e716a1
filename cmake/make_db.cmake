# Creates a SQLite database from SQL files. With REPLACE=OFF an existing file is
# never touched: a user's data survives every rebuild. SELIC (optional) seeds
# the shipped SELIC rates. With CLI and MONO_CSV (optional), the program's own
# command line then imports the default monophasic table into MONO, by the very
# rules of the window's import.
if(EXISTS "${OUT}" AND NOT REPLACE)
  return()
endif()
get_filename_component(dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
set(tmp "${OUT}.tmp")
file(REMOVE "${tmp}")
foreach(f IN ITEMS "${SCHEMA}" "${SEED}" ${SELIC})
  execute_process(COMMAND "${SQLITE3}" -bail "${tmp}" INPUT_FILE "${f}" RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    file(REMOVE "${tmp}")
    message(FATAL_ERROR "Falha ao aplicar ${f}: ${err}")
  endif()
endforeach()
if(MONO_CSV)
  execute_process(COMMAND "${CLI}" mono importar "${MONO_CSV}" --banco "${tmp}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE linhas ERROR_VARIABLE err)
  # any message means the file was refused: the importer stores all or nothing
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
    file(REMOVE "${tmp}")
    message(FATAL_ERROR "Falha ao importar ${MONO_CSV}: ${err}")
  endif()
endif()
file(RENAME "${tmp}" "${OUT}")
