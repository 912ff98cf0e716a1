#pragma once
// Helpers of the report tests: fixture rows, the text of a PDF and the cells of
// a spreadsheet (read through minizip, no outside program).
#include "banco_teste.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QString>
#include <QTest>
#include "zip_teste.h"

#include <memory>
#include <poppler-document.h>
#include <poppler-page.h>

namespace apoio {

inline void item(BancoTeste &b, int projeto, const QString &tipo, const QString &anomes, const QString &desc,
                 const QString &valor, const QString &mono = QStringLiteral("S"), const QString &nnfe = QStringLiteral("1"))
{
    b.executa(QStringLiteral("insert into QUIRANTO (PERICIA, TIPO, ANOMES, CODPROD, DESCRICAO, NCM, VALOR, MONO, NNFE) "
                             "values (%1, '%2', '%3', 'P-%4', '%4', '27101932', %5, '%6', '%7')")
                  .arg(projeto).arg(tipo, anomes, desc, valor, mono, nnfe));
}

inline void aliquota(BancoTeste &b, int projeto, const QString &ano, const QString &mes, const QString &pis,
                     const QString &cofins)
{
    b.executa(QStringLiteral("insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) values (%1, '%2', '%3', %4, %5)")
                  .arg(projeto).arg(ano, mes, pis, cofins));
}

inline int projeto(BancoTeste &b)
{
    b.executa(QStringLiteral("insert into PERICIA (TITULO) values ('Teste')"));
    return b.escalar(QStringLiteral("select max(ID) from PERICIA")).toInt();
}

inline void perito(BancoTeste &b)
{
    b.executa(QStringLiteral("insert into PERITO (NOME, CATEGORIA, CONSELHO, UF, REGISTRO) "
                             "values ('MARIA DA SILVA', 'CONTADOR', 'CRC', 'GO', '12345')"));
}

// The text of a PDF as pdftotext reads it, pages split at form feeds. Where
// pdftotext cannot be started (a Windows test under Wine has only the host's,
// which it cannot wait for) Poppler's own physical layout reads it: the same
// text engine pdftotext -layout drives.
inline QStringList paginasPdf(const QString &pdf)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        QFile f(pdf);
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QByteArray dados = f.readAll();
        std::unique_ptr<poppler::document> doc(poppler::document::load_from_raw_data(dados.constData(), int(dados.size())));
        if (!doc || doc->is_locked()) return {};
        QStringList paginas;
        for (int i = 0; i < doc->pages(); ++i) {
            std::unique_ptr<poppler::page> pg(doc->create_page(i));
            const poppler::byte_array u = pg ? pg->text(poppler::rectf(), poppler::page::physical_layout).to_utf8()
                                             : poppler::byte_array();
            paginas << QString::fromUtf8(u.data(), qsizetype(u.size()));
        }
        return paginas;
    }
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    QStringList paginas = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty()) paginas.removeLast();
    return paginas;
}

// Runs of blanks made one: pdftotext lays columns out with spaces.
inline QString simples(const QString &s) { return s.simplified(); }

struct Celula {
    QString valor;
    bool numero = false;
    bool formatoMoeda = false;
};

// One entry of a ZIP archive; empty with `erro` set when the archive or the
// entry cannot be read.
inline QByteArray entradaZip(const QString &arquivo, const QString &entrada, QString *erro)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        *erro = QStringLiteral("não é um ZIP legível: %1").arg(arquivo);
        return {};
    }
    zipio::Leitura zip(f);
    if (!zip.aberta()) {
        *erro = QStringLiteral("não é um ZIP legível: %1").arg(arquivo);
        return {};
    }
    if (!zipio::nomes(zip.handle()).contains(entrada)) {
        *erro = QStringLiteral("%1 não tem a entrada %2").arg(arquivo, entrada);
        return {};
    }
    bool ok = false;
    const QByteArray dados = zipio::leEntrada(zip.handle(), entrada, &ok);
    if (!ok) *erro = QStringLiteral("entrada %2 de %1 ilegível").arg(arquivo, entrada);
    return dados;
}

// The cells of a sheet (the first unless told) by reference ("A1"); "#,##0.00" is the only
// number format the exporter defines, so a styled number cell is in it. A file
// that cannot be read fails the running test with the reason and gives no cells.
inline QMap<QString, Celula> celulas(const QString &xlsx, int folha = 1)
{
    QString erro;
    const QString xml = QString::fromUtf8(entradaZip(xlsx, QStringLiteral("xl/worksheets/sheet%1.xml").arg(folha), &erro));
    const QString estilos =
        erro.isEmpty() ? QString::fromUtf8(entradaZip(xlsx, QStringLiteral("xl/styles.xml"), &erro)) : QString();
    if (!erro.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("planilha ilegível: ") + erro), __FILE__, __LINE__);
        return {};
    }
    const bool temMoeda = estilos.contains(QStringLiteral("formatCode=\"#,##0.00\""));

    QMap<QString, Celula> r;
    static const QRegularExpression re(QStringLiteral("<c r=\"([A-Z]+\\d+)\"([^>]*)>(.*?)</c>"));
    static const QRegularExpression reV(QStringLiteral("<v>(.*?)</v>"));
    static const QRegularExpression reT(QStringLiteral("<t[^>]*>(.*?)</t>"));
    auto it = re.globalMatch(xml);
    while (it.hasNext()) {
        const auto m = it.next();
        Celula c;
        const QString atrib = m.captured(2), corpo = m.captured(3);
        if (atrib.contains(QStringLiteral("t=\"inlineStr\"")) || atrib.contains(QStringLiteral("t=\"s\""))) {
            c.valor = reT.match(corpo).captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        } else {
            c.numero = true;
            c.valor = reV.match(corpo).captured(1);
            c.formatoMoeda = temMoeda && atrib.contains(QStringLiteral("s=\""));
        }
        r.insert(m.captured(1), c);
    }
    return r;
}

// The reference of the first cell holding this text.
inline QString onde(const QMap<QString, Celula> &cs, const QString &texto)
{
    for (auto it = cs.constBegin(); it != cs.constEnd(); ++it)
        if (!it->numero && it->valor == texto) return it.key();
    return {};
}

// The cell right of a reference ("B3" for "A3").
inline QString aDireita(const QString &ref)
{
    int i = 0;
    while (i < ref.size() && ref[i].isLetter()) ++i;
    if (i == 0) return {};  // no such cell: the comparison that follows fails
    QString col = ref.left(i);
    col[col.size() - 1] = QChar(col.back().unicode() + 1);
    return col + ref.mid(i);
}

}
