// The one reading of a document's header and items that the load, the import
// and the folder check share: which element an ide lacks first in each
// caller's order, the last ide's fields, issuer and recipient, and an item's
// fields and value by layout.
#include "base/erro.h"
#include "import/leitor_nfe.h"
#include "import/leitura_documento.h"

#include <QTest>

namespace {

// `corpo` inside infNFe (or infCFe for a coupon) of a document with that root.
QByteArray documento(const QByteArray &corpo, bool cupom = false)
{
    // The key after "CFe" in the Id has 44 digits and comes back as `chave` in the coupon rows.
    // The invoice root gets no Id, so its rows expect an empty key.
    return cupom ? "<CFe><infCFe Id=\"CFe35150761099008000141599000026310000100500297\">" + corpo + "</infCFe></CFe>"
                 : "<nfeProc><NFe><infNFe>" + corpo + "</infNFe></NFe></nfeProc>";
}

// Parses a document and keeps its ide and prod nodes. The nodes are pugixml handles into the tree,
// not copies, so they are good only while this object lives.
struct Lido {
    DocumentoXml doc;
    std::vector<pugi::xml_node> ides, prods;
    explicit Lido(const QByteArray &xml)
    {
        std::vector<char> b(xml.begin(), xml.end());
        doc.carregaMemoria(b, b.size(), QStringLiteral("x.xml"));
        // One call fills both lists. A document without one of the two elements leaves that list
        // empty, as the header rows do with `prods`.
        doc.elementos("ide", ides, "prod", prods);
    }
};

// Turns the null pointer that means "nothing is missing" into "-", so a row can state that result
// as text and a failed comparison prints it.
QString falta(const CabecalhoDocumento &c, std::initializer_list<CampoIde> ordem)
{
    const char *f = c.falta(ordem);
    return f ? QString::fromLatin1(f) : QStringLiteral("-");
}

// An ide that lacks nothing in either order. competencia() also puts it second, where its March
// date must win over January.
const QByteArray IDE = "<ide><mod>55</mod><nNF>12</nNF><dhEmi>2019-03-15T10:22:31-03:00</dhEmi><tpNF>1</tpNF></ide>";

}

// The table tests join the fields they read with '|', so a row gives its whole result as one
// string and an empty field shows as nothing between two bars.
class TstLeituraDocumento : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cabecalho_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("comoCupom");         // read with the coupon's layout
        QTest::addColumn<bool>("cupom");             // the layout the root tells
        QTest::addColumn<QString>("faltaVerificacao"); // mod, date, number of each ide
        QTest::addColumn<QString>("faltaImportacao");  // date, number of each ide
        QTest::addColumn<QString>("ultimo");         // mod|date|number of the last ide
        QTest::addColumn<QString>("partes");         // issuer|recipient|entry
        QTest::addColumn<QString>("chave");

        // The issuer's CNPJ loses its blanks and its letters go to upper case. The recipient's
        // CNPJ is there but empty, so the CPF is taken.
        QTest::newRow("nota completa")
            << documento(IDE + "<emit><CNPJ> 12abc34501de35 </CNPJ></emit><dest><CNPJ></CNPJ><CPF>12345678909</CPF></dest>")
            << false << false << "-" << "-" << "55|2019-03-15T10:22:31-03:00|12" << "12ABC34501DE35|12345678909|0"
            << "";
        // Every ide is looked at in document order, each one's fields in the caller's order.
        QTest::newRow("primeiro sem nNF, último sem mod")
            << documento("<ide><mod>65</mod><dhEmi>2019-01-02</dhEmi></ide><ide><dhEmi>2019-02-03</dhEmi><nNF>7</nNF></ide>")
            << false << false << "nNF" << "nNF" << "|2019-02-03|7" << "||0" << "";
        // The two orders part here. With mod asked for, the first ide already fails; without it
        // the first ide passes and the second one's missing dhEmi is reported. The last ide then
        // prints as 55||2.
        QTest::newRow("primeiro sem mod, último sem dhEmi")
            << documento("<ide><nNF>1</nNF><dhEmi>2019-01-02</dhEmi></ide><ide><mod>55</mod><nNF>2</nNF></ide>")
            << false << false << "mod" << "dhEmi" << "55||2" << "||0" << "";
        // tpNF 0 together with this issuer gives entry 1. Without a dest element the recipient
        // stays empty and is no error.
        QTest::newRow("entrada emitida, emitente por CPF")
            << documento("<ide><mod>55</mod><nNF>3</nNF><dhEmi>2020-12-31T23:59:59-03:00</dhEmi><tpNF>0</tpNF></ide>"
                         "<emit><CPF>98765432100</CPF></emit>")
            << false << false << "-" << "-" << "55|2020-12-31T23:59:59-03:00|3" << "98765432100||1" << "";
        // The coupon's layout takes the number from nCFe and the date from dEmi. Both stay text:
        // 000263 keeps its zeros and the date has no dashes.
        QTest::newRow("cupom")
            << documento("<ide><mod>59</mod><nCFe>000263</nCFe><dEmi>20150718</dEmi></ide><emit><CNPJ>61099008000141</CNPJ></emit>", true)
            << true << true << "-" << "-" << "59|20150718|000263" << "61099008000141||0"
            << "35150761099008000141599000026310000100500297";
        // The load with the NF-e rule reads a coupon as an invoice.
        QTest::newRow("cupom lido como nota")
            << documento("<ide><mod>59</mod><nCFe>000263</nCFe><dEmi>20150718</dEmi></ide>", true) << false << true
            << "dhEmi" << "dhEmi" << "59||" << "||0" << "35150761099008000141599000026310000100500297";
    }
    void cabecalho()
    {
        QFETCH(QByteArray, xml);
        QFETCH(bool, comoCupom);
        QFETCH(bool, cupom);
        QFETCH(QString, faltaVerificacao);
        QFETCH(QString, faltaImportacao);
        QFETCH(QString, ultimo);
        QFETCH(QString, partes);
        QFETCH(QString, chave);
        Lido l(xml);
        // The layout the root tells is checked apart from the one used for reading, since one row
        // reads a coupon's root with the invoice's layout.
        QCOMPARE(leiauteDe(l.doc.documento()) == Leiaute::Cupom, cupom);
        CabecalhoDocumento c;
        leCabecalho(l.doc.documento(), l.ides, comoCupom ? Leiaute::Cupom : Leiaute::Nota, c);
        // One reading answers both orders: falta() is asked twice on the same header, and only the
        // list of fields changes.
        QCOMPARE(falta(c, {CampoIde::Modelo, CampoIde::Data, CampoIde::Numero}), faltaVerificacao);
        QCOMPARE(falta(c, {CampoIde::Data, CampoIde::Numero}), faltaImportacao);
        // Every row has at least one ide, so there is a last one to return.
        const IdeLido &u = c.ultimo();
        // An absent field prints as empty text, so this comparison does not tell a missing element
        // from an empty one.
        auto t = [](const std::optional<std::string> &s) { return s ? QString::fromStdString(*s) : QString(); };
        QCOMPARE(t(u.modelo) + '|' + t(u.data) + '|' + t(u.numero), ultimo);
        QCOMPARE(QString::fromStdString(c.partes.emitente + '|' + c.partes.destinatario + '|')
                     + (c.partes.entrada ? '1' : '0'),
                 partes);
        QCOMPARE(QString::fromStdString(c.situacao.chave), chave);
    }

    // The month of the last ide, by layout.
    void competencia()
    {
        // Declared outside the block so that it outlives the first document: the month asked for
        // below must come from what the header holds, not from nodes that went away with `l`.
        CabecalhoDocumento c;
        {
            Lido l(documento("<ide><mod>55</mod><dhEmi>2019-01-31T08:00:00-03:00</dhEmi></ide>" + IDE));
            leCabecalho(l.doc.documento(), l.ides, Leiaute::Nota, c);
        }
        QCOMPARE(c.competencia(), QStringLiteral("2019/03"));
        // Where the month's digits start in the date text: 2019-03-15 has four digits and a dash
        // before them, hence 5; 20150718 has no dash, hence 4.
        QCOMPARE(c.posicaoMes(), 5);
        Lido l(documento("<ide><mod>59</mod><dEmi>20150718</dEmi><nCFe>1</nCFe></ide>", true));
        // Read into the same header, which still holds the two ides of the invoice.
        leCabecalho(l.doc.documento(), l.ides, Leiaute::Cupom, c);
        QCOMPARE(c.competencia(), QStringLiteral("2015/07"));
        QCOMPARE(c.posicaoMes(), 4);
        // One ide and not three: a new reading replaces the earlier list instead of adding to it.
        QCOMPARE(c.ides.size(), size_t(1));
    }

    void item_data()
    {
        QTest::addColumn<QByteArray>("prod");
        QTest::addColumn<bool>("cupom");
        QTest::addColumn<bool>("somaAcrescimos");
        QTest::addColumn<QString>("esperado");   // code|description|NCM|value, or the error's text
        QTest::addColumn<bool>("semNcm");

        // 100.00 - 10.00 + 5.50 + 0.45 = 95.95 with the additions, and 100.00 - 10.00 = 90.00 with
        // the discount alone. The expected description keeps its small ó, because only the ASCII
        // letters are raised.
        const QByteArray nota = "<cProd>7</cProd><xProd>óleo diesel s10</xProd><NCM>27101921</NCM><vProd>100.00</vProd>"
                                "<vDesc>10.00</vDesc><vFrete>5.50</vFrete><vOutro>0.45</vOutro>";
        QTest::newRow("NF-e soma os acréscimos") << nota << false << true << "7|óLEO DIESEL S10|27101921|95.95" << false;
        QTest::newRow("NFC-e só o desconto") << nota << false << false << "7|óLEO DIESEL S10|27101921|90.00" << false;
        QTest::newRow("nota sem NCM") << QByteArray("<cProd>7</cProd><xProd>a</xProd><vProd>1</vProd>") << false << true
                                      << "Elemento NCM não encontrado no arquivo x.xml" << true;
        // The message quotes the text as it stands and names the element. "1a" is refused whole,
        // not read as 1.
        QTest::newRow("valor que não é número")
            << QByteArray("<cProd>7</cProd><xProd>a</xProd><NCM>1</NCM><vProd>1a</vProd>") << false << true
            << "\"1a\" não é um número válido (vProd) no arquivo x.xml" << false;
        // This item also lacks NCM and has a vProd that is no number, yet cProd is the one
        // reported, which fixes the order of the checks.
        QTest::newRow("falta cProd antes de tudo") << QByteArray("<xProd>a</xProd><vProd>x</vProd>") << false << true
                                                   << "Elemento cProd não encontrado no arquivo x.xml" << true;
        // A coupon's item: vItem whatever vProd and vDesc say; NCM may be absent.
        QTest::newRow("cupom") << QByteArray("<cProd>9</cProd><xProd>agua</xProd><NCM> </NCM><vProd>3.00</vProd>"
                                             "<vDesc>1.00</vDesc><vItem> 2,50 </vItem>")
                               << true << false << "9|AGUA| |2.50" << true;
        // With no NCM element the field comes out empty, while the row above keeps the blank it
        // was given. Both count as without NCM, and 2.5 prints with two decimals.
        QTest::newRow("cupom sem NCM") << QByteArray("<cProd>9</cProd><xProd>agua</xProd><vItem>2.5</vItem>") << true
                                       << false << "9|AGUA||2.50" << true;
        // vProd does not stand in for a missing vItem.
        QTest::newRow("cupom sem vItem") << QByteArray("<cProd>9</cProd><xProd>agua</xProd><vProd>2.5</vProd>") << true
                                         << false << "Elemento vItem não encontrado no arquivo x.xml" << true;
    }
    void item()
    {
        QFETCH(QByteArray, prod);
        QFETCH(bool, cupom);
        QFETCH(bool, somaAcrescimos);
        QFETCH(QString, esperado);
        QFETCH(bool, semNcm);
        Lido l(documento("<det><prod>" + prod + "</prod></det>", cupom));
        // Checked before prods[0] is used below.
        QCOMPARE(l.prods.size(), size_t(1));
        QString r;
        ItemDocumento i;
        // Stands for the value of an earlier item. The coupon without NCM expects an empty field,
        // so leItem must overwrite it when the same object is used again.
        i.ncm = "antes";
        try {
            leItem(l.prods[0], cupom ? Leiaute::Cupom : Leiaute::Nota, somaAcrescimos, QStringLiteral("x.xml"), i);
            r = QString::fromStdString(i.codigo + '|' + i.descricao + '|' + i.ncm + '|') + i.valor.textoPonto();
        } catch (const Erro &e) {
            // The error's text goes into the same variable as the fields, so one column holds
            // either outcome.
            r = e.texto();
        }
        QCOMPARE(r, esperado);
        // Asked of the node itself, so it holds for the rows where leItem threw as well.
        QCOMPARE(itemSemNcm(l.prods[0]), semNcm);
    }
};

QTEST_GUILESS_MAIN(TstLeituraDocumento)
#include "tst_leitura_documento.moc"
