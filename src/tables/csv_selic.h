#pragma once
#include "base/decimal.h"
#include "tables/csv_mono.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One month of a SELIC file, as it goes into table SELIC.
struct LinhaSelic {
    int linha = 0;       // file line, 1-based
    QString anomes;      // "AAAAMM"
    Decimal taxa;        // % a.m.
};

// Reads a whole SELIC file and checks it before anything is stored. Two forms
// are read, ";"-separated with an optional title line: the program's own
// (MM/AAAA;taxa, tabs/selic.csv) and the Banco Central's series as its CSV
// gives it ("dd/mm/aaaa";"taxa"). The rate takes a decimal comma, is not
// negative, stays under 100 and has at most four decimals; a month may appear
// once. Blank lines are skipped. The first problem throws ErroArquivo naming
// the file and the line.
QList<LinhaSelic> leConteudoSelic(const QByteArray &bytes, const QString &nomeArquivo);
QList<LinhaSelic> leArquivoSelic(const QString &caminho);

// "AAAAMM" from "MM/AAAA" (or "M/AAAA", or a date "dd/mm/aaaa"); empty when the
// text is no month.
QString anomesDeTexto(const QString &texto);
