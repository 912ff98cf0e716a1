#pragma once
#include "fixtures_nfe.h"

// Invoices with an access key and an authorisation status, and the event files
// that cancel them, as a company's system hands them over.
namespace fixtures {

inline const QString K1 = QStringLiteral("35210258716523000119550000000573661346317847");
inline const QString K2 = QStringLiteral("35210258716523000119550000000573671346317850");
inline const QString K9 = QStringLiteral("35210258716523000119550000000999991346317899");
// Keys of an issuer with an alphanumeric CNPJ (12.ABC.345/01DE-35).
inline const QString KA1 = QStringLiteral("352607" "12ABC34501DE35" "550010000000011000000017");
inline const QString KA2 = QStringLiteral("352607" "12ABC34501DE35" "550010000000021000000023");

inline const char *const DECLARACAO = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

inline QString nfeAssinada(const QString &chave, const QString &cProd, const QString &tpAmb)
{
    const QString ideAmb = QString(ide(QStringLiteral("55"))).replace("</ide>", "<tpAmb>" + tpAmb + "</tpAmb></ide>");
    return QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe%1\" versao=\"4.00\">"
                          "%2<emit><xNome>EMITENTE</xNome></emit>%3</infNFe></NFe>")
        .arg(chave, ideAmb, prod("5102", "<vProd>1</vProd>", "item", cProd));
}

// An invoice: the bare signed file when `cStat` is empty, else the authorised
// one with its protocol, followed by `anexo` inside the root.
inline QByteArray documento(const QString &chave, const QString &cProd, const QString &cStat = QStringLiteral("100"),
                           const QString &anexo = {}, const QString &tpAmb = QStringLiteral("1"))
{
    if (cStat.isEmpty()) return (DECLARACAO + nfeAssinada(chave, cProd, tpAmb)).toUtf8();
    return (DECLARACAO
            + QStringLiteral("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">%1"
                             "<protNFe versao=\"4.00\"><infProt><tpAmb>%5</tpAmb><chNFe>%2</chNFe><cStat>%3</cStat>"
                             "</infProt></protNFe>%4</nfeProc>")
                  .arg(nfeAssinada(chave, cProd, tpAmb), chave, cStat, anexo, tpAmb))
        .toUtf8();
}

inline QString retEvento(const QString &chave, const QString &tpEvento, const QString &cStat)
{
    return QStringLiteral("<retEvento versao=\"1.00\"><infEvento><tpAmb>1</tpAmb><cStat>%3</cStat>"
                          "<chNFe>%1</chNFe><tpEvento>%2</tpEvento><nSeqEvento>1</nSeqEvento></infEvento></retEvento>")
        .arg(chave, tpEvento, cStat);
}

// An event file; without `cStat` the request was never registered.
inline QByteArray evento(const QString &chave, const QString &tpEvento, const QString &cStat = QStringLiteral("135"))
{
    const QString ev = QStringLiteral("<evento versao=\"1.00\"><infEvento Id=\"ID%2%101\"><tpAmb>1</tpAmb>"
                                      "<chNFe>%1</chNFe><tpEvento>%2</tpEvento><nSeqEvento>1</nSeqEvento>"
                                      "</infEvento></evento>")
                           .arg(chave, tpEvento);
    if (cStat.isEmpty()) return (DECLARACAO + ev).toUtf8();
    return (DECLARACAO + QStringLiteral("<procEventoNFe versao=\"1.00\">") + ev + retEvento(chave, tpEvento, cStat)
            + QStringLiteral("</procEventoNFe>"))
        .toUtf8();
}

inline QByteArray cancelamentoAntigo(const QString &chave)
{
    return (DECLARACAO
            + QStringLiteral("<procCancNFe versao=\"2.00\"><cancNFe versao=\"2.00\"><infCanc><chNFe>%1</chNFe>"
                             "</infCanc></cancNFe><retCancNFe versao=\"2.00\"><infCanc><cStat>101</cStat>"
                             "<chNFe>%1</chNFe></infCanc></retCancNFe></procCancNFe>")
                  .arg(chave))
        .toUtf8();
}

inline QString contagem(int canceladas, int denegadas, int homologacao, int duplicadas)
{
    return QStringLiteral("%1 documento(s) cancelado(s), %2 denegado(s), %3 de homologação e %4 duplicado(s) "
                          "não serão importados.")
        .arg(canceladas)
        .arg(denegadas)
        .arg(homologacao)
        .arg(duplicadas);
}

}
