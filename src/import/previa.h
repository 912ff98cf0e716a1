#pragma once
#include "import/classificacao.h"
#include "import/itens.h"
#include "base/decimal.h"

#include <QString>
#include <array>
#include <optional>

// The preview: classifies every row of an item list and adds up the gross and
// monophasic totals and the forecast relief with the project's monthly rates.

struct ResultadoPrevia {
    int itens = 0;
    std::array<int, 4> contadores{};   // marks "1", "2", "3", "4" set by the pass
    Decimal bruto;
    Decimal mono;
    Decimal economia;                  // rounded to cents
    bool economiaZero = true;          // the exact forecast is 0
    bool casou = false;                // some MONO row matched some item
};

// The texts of the window's total edits and counters.
struct TotaisPrevia {
    QString itens, bruto, mono, percentual, economia;
    std::array<QString, 4> contadores;
};
TotaisPrevia textosDaPrevia(const ResultadoPrevia &r);
// The one message a pass ends with; empty when none applies.
QString mensagemDaPrevia(const ResultadoPrevia &r);

namespace textosPrevia {
inline const QString SEM_CORRESPONDENCIA =
    QStringLiteral("Não existe nenhuma correspondência de NCM monofásico nesta série de NFEs.");
inline const QString SEM_OCORRENCIA =
    QStringLiteral("Não existe nenhuma ocorrência de NCM monofásico nesta série de NFEs.");
inline const QString SEM_ALIQUOTAS = QStringLiteral(
    "Atenção, não existe período de aliquotas de PIS/COFINS, reveja e informe em Alíquotas PIS/COFINS.");
}

// One pass over the list: marks are set row by row, those set before a failure
// stay (a mark the user decided is kept: "1" or "S" counts as monophasic, any
// other stays out); the rates of each month are read once, when the month first needs them.
// Throws on a MONO date or a rate that cannot be read; totals are then not
// returned. The list must not be empty.
ResultadoPrevia calculaPrevia(ModeloItens &itens, const TabelaMono &tabela, int projeto);
