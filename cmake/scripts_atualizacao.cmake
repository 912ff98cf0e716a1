# Writes, from the template database, the scripts that bring a database made by
# an older version up to date without touching its rows (the program never
# creates tables): db/pgdas.sql adds table PGDAS, db/atualiza_selic.sql adds
# table SELIC and the shipped months it lacks. Both come from the template so
# they can never differ from what a new database holds.
#   cmake -DSQLITE3=... -DTEMPLATE=... -DDIR=... -P scripts_atualizacao.cmake

function(esquema tabela saida)
  execute_process(COMMAND "${SQLITE3}" -bail "${TEMPLATE}" ".schema ${tabela}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE sql ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT sql MATCHES "CREATE TABLE ${tabela} ")
    message(FATAL_ERROR "Tabela ${tabela} ausente do banco modelo: ${err}")
  endif()
  string(REPLACE "CREATE TABLE ${tabela} " "CREATE TABLE IF NOT EXISTS ${tabela} " sql "${sql}")
  string(REGEX REPLACE "CREATE (UNIQUE )?INDEX " "CREATE \\1INDEX IF NOT EXISTS " sql "${sql}")
  set(${saida} "${sql}" PARENT_SCOPE)
endfunction()

# writes under a temporary name first: a half-written script is never left under the final one
function(grava arquivo texto)
  file(WRITE "${DIR}/${arquivo}.tmp" "${texto}")
  file(RENAME "${DIR}/${arquivo}.tmp" "${DIR}/${arquivo}")
endfunction()

file(MAKE_DIRECTORY "${DIR}")

esquema(PGDAS pgdas)
grava(pgdas.sql "-- Adds table PGDAS to a database made before it existed, keeping every row:
--   sqlite3 db/dbquirantor.db < db/pgdas.sql
${pgdas}")

esquema(SELIC selic)
execute_process(COMMAND "${SQLITE3}" -bail "${TEMPLATE}"
                "select printf('INSERT OR IGNORE INTO SELIC (ANOMES, TAXA, DIGITADO) VALUES (%Q, %s, ''N'');', ANOMES, TAXA) from SELIC where DIGITADO = 'N' order by ANOMES"
                RESULT_VARIABLE rc OUTPUT_VARIABLE linhas ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR linhas STREQUAL "")
  message(FATAL_ERROR "Meses da SELIC ausentes do banco modelo: ${err}")
endif()
grava(atualiza_selic.sql "-- Acrescenta a tabela SELIC a um banco criado antes dela; nada mais muda.
--   sqlite3 db/dbquirantor.db < db/atualiza_selic.sql
BEGIN;
${selic}${linhas}COMMIT;
")
