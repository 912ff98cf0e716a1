#pragma once
#include "base/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// Number and date texts with the Brazilian separators, whatever the machine's
// locale. Rounding is always halves away from zero.
namespace formatos {

// A number pattern: the run of '#', '0', ',' and '.' is the number; text
// before and after it is copied ("0.00 KB/s", "R$ #,##0.00"; quotes mark text
// that holds pattern characters: "0.00' %'"). After the point, each '0' is a
// decimal always written and each '#' one written only when not zero; before
// it, each '0' is a digit always written. A comma before the point groups the
// digits by three: "####0.00" and "##0.00" give 1234,50, "#,##0.00",
// "#,###0.00" and "##,###,###0.00" give 1.234,50, "###,###,##0" gives 1.235.
// A minus sign goes first; an empty pattern is the general format.
QString formata(const QString &padrao, Decimal valor);
// A double is taken through its 15 significant digits; an infinite or undefined
// one is written as zero.
QString formata(const QString &padrao, double valor);

// The general number format: up to 15 significant digits, no trailing zeros,
// decimal comma, no grouping (0.0065 gives 0,0065, 12.5 gives 12,5); numbers
// of 16 or more integer digits or below 0,00001 in scientific form (1E-6).
QString geral(double valor);
QString geral(Decimal valor);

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
