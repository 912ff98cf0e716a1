#pragma once
#include <QString>

// Project operations without a window: the SQL behind the main window's
// "EXCLUIR" and "Limpar base de dados".
namespace projetos {

// Deletes the project with its items and monthly rates, all or nothing.
void excluiProjeto(int projeto);

// Empties every table of projects and people and restarts their key counters,
// all or nothing. MONO and CFOP keep their rows.
void limpaBase();

// Tables emptied by limpaBase, in order.
const QStringList &tabelasLimpas();

}
