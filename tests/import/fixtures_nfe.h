#pragma once
#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

// Small invoice files written into a test's temporary folder. Every invoice
// carries the traps of real files: ICMSTot repeats the amounts outside prod, and
// the signature lives in another namespace.
namespace fixtures {

inline QString prod(const QString &cfop, const QString &valores = QStringLiteral("<vProd>10.00</vProd>"),
                    const QString &xProd = QStringLiteral("produto"),
                    const QString &cProd = QStringLiteral("P1"), const QString &ncm = QStringLiteral("27101932"))
{
    return QStringLiteral("<det nItem=\"1\"><prod><cProd>%1</cProd><cEAN>SEM GTIN</cEAN><xProd>%2</xProd>"
                          "<NCM>%3</NCM><CFOP>%4</CFOP><uCom>UN</uCom><qCom>1.0000</qCom>%5</prod>"
                          "<imposto><ICMS><ICMS00><vBC>1.00</vBC></ICMS00></ICMS></imposto></det>")
        .arg(cProd, xProd, ncm, cfop, valores);
}

inline QString ide(const QString &mod, const QString &dhEmi = QStringLiteral("2019-03-15T10:22:31-03:00"),
                   const QString &nNF = QStringLiteral("123"))
{
    return QStringLiteral("<ide><cUF>35</cUF><natOp>VENDA</natOp><mod>%1</mod><serie>1</serie>"
                          "<nNF>%2</nNF><dhEmi>%3</dhEmi><tpNF>1</tpNF></ide>")
        .arg(mod, nNF, dhEmi);
}

inline QByteArray nota(const QString &ideXml, const QString &dets)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
               "<NFe><infNFe Id=\"NFe1\" versao=\"4.00\">%1<emit><xNome>EMITENTE</xNome></emit>%2"
               "<total><ICMSTot><vProd>999.99</vProd><vDesc>99.00</vDesc><vFrete>9.00</vFrete>"
               "<vSeg>9.00</vSeg><vOutro>9.00</vOutro><vNF>999.99</vNF></ICMSTot></total>"
               "</infNFe><ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\">"
               "<ds:SignedInfo><ds:Reference URI=\"#NFe1\"><ds:DigestValue>abc=</ds:DigestValue>"
               "</ds:Reference></ds:SignedInfo><ds:SignatureValue>xyz=</ds:SignatureValue></ds:Signature>"
               "</NFe><protNFe versao=\"4.00\"><infProt><cStat>100</cStat></infProt></protNFe></nfeProc>\n")
        .arg(ideXml, dets)
        .toUtf8();
}

inline QByteArray nfe(const QString &dets, const QString &dhEmi = QStringLiteral("2019-03-15T10:22:31-03:00"),
                      const QString &nNF = QStringLiteral("123"))
{
    return nota(ide(QStringLiteral("55"), dhEmi, nNF), dets);
}

inline void grava(const QString &pasta, const QString &nome, const QByteArray &conteudo)
{
    QFile f(pasta + u'/' + nome);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(f.fileName()));
    QCOMPARE(f.write(conteudo), qint64(conteudo.size()));
}

}
