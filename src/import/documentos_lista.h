#pragma once
#include "import/itens.h"

#include <QString>
#include <vector>

// One document is never twice in an item list: it is known by its access key,
// or by its file when it has no key (or was saved before keys were kept).

// The accepted files of a load whose documents are not in `lista` yet, and how
// many were left out because they are. Files the import leaves out anyway
// (cancelled, duplicate...) count as neither.
struct DocumentosNovos {
    CargaPasta carga;
    int repetidos = 0;
};
DocumentosNovos documentosNovos(const CargaPasta &carga, const std::vector<LinhaItem> &lista);

// Gives the rows from `inicio` on the access key the load read from their file.
void atribuiChaves(std::vector<LinhaItem> &linhas, size_t inicio, const CargaPasta &carga);

// "N documento(s) já estavam na lista e não foram importados de novo"
QString mensagemRepetidos(int repetidos);
