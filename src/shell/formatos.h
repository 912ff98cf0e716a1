#pragma once
#include "shell/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// Number and date texts with the Brazilian separators, whatever the machine's
// locale. Every pattern rounds to two decimals, halves away from zero.
namespace formatos {

// "####0.00" and "##0.00": no grouping; "#,##0.00", "#,###0.00", "##,###,###0.00"
// (any pattern with a comma): digits grouped by three with a point.
QString formata(const QString &padrao, Decimal valor);
QString formata(const QString &padrao, double valor);

// dd/mm/yyyy
QString data(const QDate &d);
// dd/mm/yyyy hh:mm:ss
QString dataHora(const QDateTime &d);
// The engine's 'YYYY-MM-DD HH:MM:SS' text shown as dd/mm/yyyy hh:mm:ss; a text in
// another form is shown as it is.
QString dataHoraBanco(const QString &texto);

// A number typed by the user: decimal comma, optional thousands points
// ("1.234,56", "1234,56", "-0,5"). Nothing for a text that is not a number.
std::optional<Decimal> leNumero(const QString &texto);

}
