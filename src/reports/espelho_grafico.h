#pragma once
#include "base/decimal.h"

#include <QColor>
#include <QList>
#include <QString>

class QPainter;
class QRectF;

namespace espelho {
struct Espelho;
}

// The bar chart of the mirror's summary: the federal credit of each month of
// the range (updated by SELIC when the mirror is), with the months that have
// no extract, missing notes or are out of time marked. The same bars feed the
// page (painted here) and the spreadsheet's chart.
namespace espelhoGrafico {

enum class Marca {
    Credito,        // a computed month
    FaltamNotas,    // computed, but some establishment's notes fall short of its declaration
    APagar,         // computed with a credit below zero: the retification raises what is due
    Prescrito,      // paid more than 60 months before the claim month: out of the totals
    NaoApurado,     // not computed (no extract, or one to import again)
};

struct Barra {
    QString mes;        // "MM/AAAA"
    Decimal valor;      // zero for a month not computed
    Marca marca = Marca::Credito;
};

QList<Barra> barras(const espelho::Espelho &e);
// What the bars measure: "updated by SELIC up to MM/AAAA" or the plain credit.
QString legendaValor(const espelho::Espelho &e);

QColor cor(Marca m);
// The legend's text of a mark.
QString legenda(Marca m);

// The chart and its legend in `area` (page units).
void pinta(QPainter &p, const QRectF &area, const QList<Barra> &barras);

}
