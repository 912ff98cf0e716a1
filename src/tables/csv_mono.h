#pragma once
#include "base/erro.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A file that cannot be imported; the text names the line and the problem.
class ErroArquivo : public Erro {
public:
    using Erro::Erro;
};

// One record of a CSV text and the file line where it begins (1-based).
struct RegistroCsv {
    int linha = 0;
    QStringList campos;
};

// Splits CSV text by RFC 4180 with the given separator: fields may be quoted, a
// doubled quote inside stands for one quote, a quoted field may hold the
// separator or a line break. Fields keep their blanks. Empty lines give no
// record. Malformed quoting throws ErroArquivo naming the line.
QList<RegistroCsv> leCsv(const QByteArray &utf8, char separador);

// The bytes of a text file as UTF-8: a file that is valid UTF-8 stays as it is
// (without a byte-order mark); any other is read as Windows-1252, the code page
// spreadsheets save in.
QByteArray paraUtf8(const QByteArray &bytes);

// One data line of the monophasic reference file, as it goes into MONO.
struct LinhaArquivoMono {
    int linha = 0;
    QString ncm, grupo, inicio, termino, ex;
    QString excluso;   // "S" or "N"
};

// The validity of a MONO row, one rule for the file import and for a typed row:
// INICIO a real date written dd/mm/yyyy; TERMINO blank (no end) or such a date
// not before INICIO.
enum class ProblemaVigencia { Nenhum, Inicio, Termino, TerminoAntesDoInicio };
ProblemaVigencia confereVigencia(const QString &inicio, const QString &termino);

// Reads the whole reference file and checks it before anything is stored: a
// title line, then at least one data line (blank lines skipped), each with at
// least six fields, a non-empty NCM and dates that pass confereVigencia. Fields 1 to 5 are kept as read; field 6 gives "S" only when it
// reads S once blanks and control characters are trimmed. The first problem
// found throws ErroArquivo.
QList<LinhaArquivoMono> leConteudoMono(const QByteArray &bytes, const QString &nomeArquivo);
QList<LinhaArquivoMono> leArquivoMono(const QString &caminho);
