#pragma once
#include <QString>

namespace espelho {
struct Espelho;
}

// The mirror as a workbook: "Resumo" (the credits, a row per month and a
// native column chart of the federal credit, its points coloured as the
// page's bars), then a sheet per table of the report: "Períodos",
// "Estabelecimentos", "Telas" (what to key), "Tributos" and "Pedido de
// Restituição". Numbers are numbers; written as every report file is.
namespace espelhoPlanilha {

void grava(const espelho::Espelho &e, int projeto, const QString &arquivo);

}
