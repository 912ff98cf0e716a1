#pragma once
#include "base/decimal.h"

#include <QString>
#include <QVariant>
#include <sqlite3.h>
#include <string_view>

// Number columns read into Decimal, one rule for every reader: NULL is zero,
// an integer as it is, a REAL through Decimal::deDouble (15 significant
// digits: 0.0065 stays 0.0065), a text as a plain number with a point. Any
// other text throws ErroConversao naming the column: a wrong figure is never
// printed in its place.

// The text of a number column `coluna`.
Decimal decimalDeTexto(std::string_view texto, const QString &coluna);
// A value of the query layer, from column `coluna`.
Decimal decimalDeValor(const QVariant &v, const QString &coluna);
// Column `c` of the current row of the engine's own statement.
Decimal decimalColuna(sqlite3_stmt *st, int c);
