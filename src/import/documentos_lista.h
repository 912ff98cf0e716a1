#pragma once
#include "import/itens.h"

#include <QString>
#include <vector>

// One document is never twice in an item list: it is known by its access key,
// or by its file when it has no key (or was saved before keys were kept).

// The accepted files of a load whose documents are not in `lista` yet, and how
// many were left out because they are. Files the import leaves out anyway
// (cancelled, duplicate...) count as neither. A document in the list whose
// rows lack the establishment and ICMS-ST (saved before they were kept) is
// taken again, so that completaFatos gives them those facts: `semFatos` counts them.
struct DocumentosNovos {
    CargaPasta carga;
    int repetidos = 0;
    int semFatos = 0;
};
DocumentosNovos documentosNovos(const CargaPasta &carga, const std::vector<LinhaItem> &lista);

// Gives the rows from `inicio` on the access key the load read from their file.
void atribuiChaves(std::vector<LinhaItem> &linhas, size_t inicio, const CargaPasta &carga);

// "N documento(s) já estavam na lista e não foram importados de novo"
QString mensagemRepetidos(int repetidos);

// After an import that appended rows from `inicio` (their access keys given):
// each document read again because its rows in the list lacked the
// establishment and ICMS-ST is there once more. When it has the same items
// as before (code and value, in order), its rows in the list take the two
// facts and keep their place and marks, and the rows just read go; when its
// items changed since it was saved, the rows just read take the place of the
// old ones. Documents new to the list are untouched.
struct FatosCompletados {
    int completados = 0;    // documents whose rows took the facts
    int substituidos = 0;   // documents whose rows read now replaced the old ones
    int linhas = 0;         // rows just read that went, their facts given to the old ones
};
FatosCompletados completaFatos(std::vector<LinhaItem> &linhas, size_t inicio);
// What the window says of it; empty when nothing was completed.
QString mensagemCompletados(const FatosCompletados &c);
