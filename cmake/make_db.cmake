# Creates a SQLite database from SQL files. With REPLACE=OFF an existing file is
# never touched: a user's data survives every rebuild. MONO (optional) seeds
# the default monophasic table.
if(EXISTS "${OUT}" AND NOT REPLACE)
  return()
endif()
get_filename_component(dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
set(tmp "${OUT}.tmp")
file(REMOVE "${tmp}")
foreach(f IN ITEMS "${SCHEMA}" "${SEED}" ${MONO})
  execute_process(COMMAND "${SQLITE3}" -bail "${tmp}" INPUT_FILE "${f}" RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    file(REMOVE "${tmp}")
    message(FATAL_ERROR "Falha ao aplicar ${f}: ${err}")
  endif()
endforeach()
file(RENAME "${tmp}" "${OUT}")
