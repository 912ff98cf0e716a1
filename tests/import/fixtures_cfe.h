#pragma once
#include <QByteArray>
#include <QString>

// Small CF-e SAT coupons for the tests: no namespace on CFe, the software
// house's CNPJ in ide, ICMSTot repeating the amounts outside prod and the
// signature in its own namespace, as in real files.
namespace fixturesCfe {

// The coupons' issuer, the company of the tests' projects.
inline const QString CNPJ_EMITENTE = QStringLiteral("08723218000186");

inline const QString CHAVE_A = QStringLiteral("35190308723218000186599000040190000215133401");
inline const QString CHAVE_B = QStringLiteral("35190308723218000186599000040190000225133402");
inline const QString CHAVE_C = QStringLiteral("35190308723218000186599000040190000235133403");
// A coupon of an issuer with an alphanumeric CNPJ (12.ABC.345/01DE-35).
inline const QString CHAVE_LETRAS = QStringLiteral("352607" "12ABC34501DE35" "599000040190000245133404");

// One det/prod; `valores` holds vProd and what follows it (vDesc, vOutro,
// vItem, vRatDesc, vRatAcr). An empty `ncm` leaves the element out.
inline QString item(const QString &cfop, const QString &valores, const QString &ncm = QStringLiteral("30049099"),
                    const QString &cProd = QStringLiteral("7891000100103"),
                    const QString &xProd = QStringLiteral("dipirona 500mg"))
{
    const QString elNcm = ncm.isEmpty() ? QString() : QStringLiteral("<NCM>%1</NCM>").arg(ncm);
    return QStringLiteral("<det nItem=\"1\"><prod><cProd>%1</cProd><cEAN>%1</cEAN><xProd>%2</xProd>%3"
                          "<CFOP>%4</CFOP><uCom>UN</uCom><qCom>1.0000</qCom><vUnCom>1.00</vUnCom>%5</prod>"
                          "<imposto><ICMS><ICMSSN102><Orig>0</Orig><CSOSN>102</CSOSN></ICMSSN102></ICMS>"
                          "<PIS><PISSN><CST>49</CST></PISSN></PIS></imposto></det>")
        .arg(cProd, xProd, elNcm, cfop, valores);
}

// A plain sales item worth `v` (vProd = vItem).
inline QString venda(const QString &v, const QString &ncm = QStringLiteral("30049099"),
                     const QString &xProd = QStringLiteral("dipirona 500mg"))
{
    return item(QStringLiteral("5102"), QStringLiteral("<vProd>%1</vProd><indRegra>A</indRegra><vItem>%1</vItem>").arg(v),
                ncm, QStringLiteral("7891000100103"), xProd);
}

inline QByteArray cupom(const QString &dets, const QString &vCFe, const QString &chave = CHAVE_A,
                        const QString &dEmi = QStringLiteral("20190315"), const QString &nCFe = QStringLiteral("000021"),
                        const QString &tpAmb = QStringLiteral("1"))
{
    return QStringLiteral(
               "<?xml version=\"1.0\"?>\n<CFe><infCFe Id=\"CFe%1\" versao=\"0.08\" versaoDadosEnt=\"0.08\">"
               "<ide><cUF>35</cUF><cNF>513340</cNF><mod>59</mod><nserieSAT>900004019</nserieSAT>"
               "<nCFe>%2</nCFe><dEmi>%3</dEmi><hEmi>154423</hEmi><cDV>8</cDV><tpAmb>%4</tpAmb>"
               "<CNPJ>16716114000172</CNPJ><signAC>SGR-SAT</signAC><numeroCaixa>002</numeroCaixa></ide>"
               "<emit><CNPJ>08723218000186</CNPJ><xNome>DROGARIA</xNome><IE>149626224113</IE></emit><dest/>%5"
               "<total><ICMSTot><vICMS>0.00</vICMS><vProd>999.99</vProd><vDesc>99.00</vDesc><vOutro>9.00</vOutro>"
               "</ICMSTot><vCFe>%6</vCFe></total><pgto><MP><cMP>01</cMP><vMP>%6</vMP></MP></pgto></infCFe>"
               "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><Reference URI=\"#CFe%1\">"
               "<DigestValue>abc=</DigestValue></Reference></SignedInfo><SignatureValue>xyz=</SignatureValue>"
               "</Signature></CFe>\n")
        .arg(chave, nCFe, dEmi, tpAmb, dets, vCFe)
        .toUtf8();
}

// The cancellation of the sale `chaveVenda`; it has an ide of model 59 too.
inline QByteArray cancelamento(const QString &chaveVenda, const QString &chave = CHAVE_C)
{
    return QStringLiteral(
               "<?xml version=\"1.0\"?>\n<CFeCanc><infCFe Id=\"CFe%1\" chCanc=\"CFe%2\" versao=\"0.08\">"
               "<dEmi>20190316</dEmi><hEmi>175840</hEmi><ide><cUF>35</cUF><mod>59</mod>"
               "<nserieSAT>900004019</nserieSAT><nCFe>000037</nCFe><dEmi>20190316</dEmi><hEmi>175921</hEmi>"
               "<CNPJ>16716114000172</CNPJ></ide><emit><CNPJ>08723218000186</CNPJ></emit><dest/>"
               "<total><vCFe>2.00</vCFe></total></infCFe></CFeCanc>\n")
        .arg(chave, chaveVenda)
        .toUtf8();
}

}
