# db/schema.sql inside the program: its sections are the steps that bring an
# older database up to date (src/tools/migracoes.cpp), so a new database and an
# updated one are made by the very same text. Read at configure time; editing
# the file configures again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/db/schema.sql)
file(READ ${CMAKE_SOURCE_DIR}/db/schema.sql QUIRANTO_ESQUEMA_HEX HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," QUIRANTO_ESQUEMA_BYTES "${QUIRANTO_ESQUEMA_HEX}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/esquema_sql.cpp.in ${CMAKE_BINARY_DIR}/generated/esquema_sql.cpp @ONLY)
target_sources(quiranto_core PRIVATE ${CMAKE_BINARY_DIR}/generated/esquema_sql.cpp)
