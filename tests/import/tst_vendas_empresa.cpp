/*
 * Builds small folders of generated invoices, runs the load and the import over them, and checks
 * which documents count as the company's sales, which are deducted and which are left out with a
 * message. The documents come from documentoDe, with its products from item; roda then passes the
 * folder through load and import and flattens the outcome into strings that the tests compare. A
 * last test asks the folder verification for the same classification. The documents share one
 * running number, which gives each call a new key, so a duplicate has to be made by writing the
 * same bytes twice.
 */
#include "banco_teste.h"
#include "fixtures_nfe.h"
#include "base/cnpj.h"
#include "import/importacao_nfe.h"
#include "import/situacao_nfe.h"
#include "import/tipo_documento.h"
#include "import/verificacao_xml.h"

#include <QTemporaryDir>
#include <QTest>

using namespace fixtures;

namespace {

// Takes the first twelve characters, the eight of the root and the four of the establishment, and
// appends the check digits calculated for them.
QString comDv(const QString &base12) { return base12 + cnpj::digitos(base12); }

// The company (two establishments of one root), numeric and alphanumeric,
// and the others a folder holds.
const QString MATRIZ = comDv("112223330001");
// Same root as MATRIZ, 11222333, with establishment 0002: the tests expect both to be treated as
// one company.
const QString FILIAL = comDv("112223330002");
const QString ALFA = comDv("12ABC3450001");
const QString ALFA_FILIAL = comDv("12ABC3450002");
const QString FORNECEDOR = comDv("998887770001");
const QString CLIENTE = comDv("445556660001");
const QString OUTRA = comDv("778889990001");
// Eleven digits: the length alone makes documentoDe write a CPF tag in place of a CNPJ one.
const QString CPF = QStringLiteral("12345678909");

// Goes into the key and into nNF, not into the XML's serie tag. It is never reset, so keys stay
// distinct across the tests of one run.
int serie = 0;

// An authorised NF-e or NFC-e from `emit` to `dest` (CNPJ or CPF; empty: no
// recipient), tpNF 1 exit or 0 entry, with a key of its own.
QByteArray documentoDe(const QString &mod, const QString &emit, const QString &dest, int tpNF, const QString &dets,
                       const QString &dhEmi = QStringLiteral("2019-03-15T10:00:00-03:00"))
{
    // An eleven-digit issuer is padded to fourteen so that the key keeps its length.
    const QString emitente = emit.size() == 11 ? QStringLiteral("000") + emit : emit;
    // The parts add up to 44 characters: 6 + 14 + 2 + 3 + 9 + 1 + 8 + 1. The year and month are
    // fixed at 1903 whatever dhEmi says, and the last digit is a constant, not calculated.
    const QString chave = QStringLiteral("3519") + QStringLiteral("03") + emitente + mod + QStringLiteral("001")
        + QString::number(++serie).rightJustified(9, u'0') + QStringLiteral("1") + QStringLiteral("00000001")
        + QStringLiteral("0");
    auto parte = [](const QString &doc) {
        return doc.isEmpty() ? QString() : QStringLiteral("<%1>%2</%1>").arg(doc.size() == 11 ? "CPF" : "CNPJ", doc);
    };
    const QString destino = dest.isEmpty() ? QString() : QStringLiteral("<dest>%1<xNome>D</xNome></dest>").arg(parte(dest));
    // The running number was advanced while building the key, so nNF repeats the number the key
    // holds. The key fills both the Id and chNFe, and the protocol says 100 until a test replaces
    // it.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe>"
               "<infNFe Id=\"NFe%1\" versao=\"4.00\"><ide><cUF>35</cUF><natOp>X</natOp><mod>%2</mod><serie>1</serie>"
               "<nNF>%3</nNF><dhEmi>%4</dhEmi><tpNF>%5</tpNF><tpAmb>1</tpAmb></ide>"
               "<emit>%6<xNome>E</xNome></emit>%7%8</infNFe></NFe>"
               "<protNFe versao=\"4.00\"><infProt><chNFe>%1</chNFe><cStat>100</cStat></infProt></protNFe></nfeProc>\n")
        .arg(chave, mod, QString::number(serie), dhEmi, QString::number(tpNF), parte(emit), destino, dets)
        .toUtf8();
}

QByteArray nfeDe(const QString &emit, const QString &dest, int tpNF, const QString &dets,
                 const QString &dhEmi = QStringLiteral("2019-03-15T10:00:00-03:00"))
{
    return documentoDe(QStringLiteral("55"), emit, dest, tpNF, dets, dhEmi);
}

// The value is written with a point, as in the XML; the imported lines show it with a comma, so
// 10.00 comes back as 10,00.
QString item(const QString &cfop, const QString &valor, const QString &codigo)
{
    return prod(cfop, QStringLiteral("<vProd>%1</vProd>").arg(valor), QStringLiteral("item"), codigo);
}

// Plain strings in list order, so one comparison covers content, order and count.
struct Resultado {
    QStringList aceitos;    // "file:situação"
    QStringList itens;      // "code|value|yyyymm"
    QStringList mensagens;
};

// Clears the recorder first, so the messages belong to this run even when a test calls it twice
// with the same BancoTeste. The import takes its input from the load's own result, so the load
// must come first. It is attempted even if no document can be imported, which lets the tests see
// the message for that case.
Resultado roda(BancoTeste &b, const QString &pasta, const QString &empresa, const RegraModelo &regra = regraNfe())
{
    Resultado r;
    b.gravador.limpa();
    ModeloArquivos aceitos;
    ModeloItens itens;
    executaAcao([&] { carregaPasta(pasta, regra, aceitos, {}, {}, empresa); });
    for (const ArquivoAceito &a : aceitos.linhas()) r.aceitos << a.arquivo + u':' + a.situacao;
    executaAcao([&] { importaItens(aceitos.carga(), regra, itens); });
    for (const LinhaItem &l : itens.linhas())
        r.itens << l.texto(CODIGO) + u'|' + l.texto(VALOR) + u'|' + l.texto(MESANO);
    r.mensagens = b.gravador.textos();
    return r;
}

// Gets the expected text from mensagemTipos itself, so the tests check the four counts and not the
// wording. Mind the order: purchases, other issuers, entries, returns.
QString tipos(int compras, int outros, int entradas, int devolucoes)
{
    ContagemTipos c;
    c.compras = compras;
    c.outroEmitente = outros;
    c.entradas = entradas;
    c.devolucoes = devolucoes;
    return mensagemTipos(c);
}

}

// Whose documents are sales: the company's exits are, a purchase, another
// company's document and another entry are not, a return is deducted.
class TstVendasEmpresa : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The accepted column lists each file with its status, including those that yield no item; the
    // items column holds just what was imported. The messages must match in full, so an empty list
    // means that the run was silent.
    void tiposDeDocumento_data()
    {
        QTest::addColumn<QString>("empresa");
        QTest::addColumn<QByteArrayList>("arquivos");   // a.xml, b.xml, ... in this order
        QTest::addColumn<QStringList>("aceitos");
        QTest::addColumn<QStringList>("itens");
        QTest::addColumn<QStringList>("mensagens");

        // The branch's sale counts although the project holds the head office's CNPJ, because both
        // have the same root.
        QTest::newRow("venda da matriz e da filial")
            << MATRIZ
            << QByteArrayList{nfeDe(MATRIZ, CLIENTE, 1, item("5102", "10.00", "A")),
                              nfeDe(FILIAL, CPF, 1, item("5405", "5.00", "B"))}
            << QStringList{"a.xml:ok", "b.xml:ok"} << QStringList{"A|10,00|201903", "B|5,00|201903"} << QStringList();
        // The distributor's invoice carries a sales CFOP: it still is a purchase.
        QTest::newRow("compra de medicamentos do distribuidor")
            << MATRIZ
            << QByteArrayList{nfeDe(MATRIZ, CPF, 1, item("5405", "10.00", "A")),
                              nfeDe(FORNECEDOR, FILIAL, 1, item("5405", "700.00", "C") + item("6403", "300.00", "D"))}
            << QStringList{"a.xml:ok", "b.xml:compra"} << QStringList{"A|10,00|201903"}
            << QStringList{tipos(1, 0, 0, 0)};
        // The document stays in the list with its status but gives no item, so a second message
        // says there is nothing to analyse.
        QTest::newRow("nota de outra empresa")
            << MATRIZ << QByteArrayList{nfeDe(OUTRA, CLIENTE, 1, item("5102", "99.00", "X"))}
            << QStringList{"a.xml:outro emitente"} << QStringList()
            << QStringList{tipos(0, 1, 0, 0), "Não existe arquivos para analisar."};
        // The return comes out negative and in 201904: the month follows dhEmi, since the key
        // still says 1903.
        QTest::newRow("devolução pela entrada da empresa")
            << MATRIZ
            << QByteArrayList{nfeDe(MATRIZ, CLIENTE, 1, item("5102", "50.00", "A")),
                              nfeDe(MATRIZ, CLIENTE, 0, item("1202", "20.00", "A"), "2019-04-02T09:00:00-03:00")}
            << QStringList{"a.xml:ok", "b.xml:devolução de venda"} << QStringList{"A|50,00|201903", "A|-20,00|201904"}
            << QStringList{tipos(0, 0, 0, 1)};
        // A customer's exit to the branch with CFOP 5202 is a return. Its 5949 item is dropped and
        // reported without changing the document's kind. The issue time, 23:59:59 at -03:00, is
        // already June 1 in UTC, yet the month stays 201905.
        QTest::newRow("devolução emitida pelo cliente")
            << MATRIZ
            << QByteArrayList{nfeDe(CLIENTE, FILIAL, 1, item("5202", "12.34", "A") + item("5949", "1.00", "Z"),
                                    "2019-05-31T23:59:59-03:00")}
            << QStringList{"a.xml:devolução de venda"} << QStringList{"A|-12,34|201905"}
            << QStringList{tipos(0, 0, 0, 1), "1 item(ns) com CFOP fora da tabela de vendas: 5949 (1)"};
        // The customer's return CFOP on the company's own entry is no return of its sale.
        QTest::newRow("entrada da empresa que não é devolução")
            << MATRIZ
            << QByteArrayList{nfeDe(MATRIZ, CPF, 0, item("1102", "8.00", "E")),
                              nfeDe(MATRIZ, CLIENTE, 0, item("5202", "8.00", "F"))}
            << QStringList{"a.xml:entrada", "b.xml:entrada"} << QStringList()
            << QStringList{tipos(0, 0, 2, 0), "Não existe arquivos para analisar."};
        // Issued by the company as an exit, so the status is ok; it is the CFOP table that keeps
        // 5152 out of the revenue. The count in brackets is of items, two here, not of documents.
        QTest::newRow("transferência entre estabelecimentos")
            << MATRIZ
            << QByteArrayList{nfeDe(MATRIZ, FILIAL, 1, item("5152", "40.00", "T") + item("5152", "2.00", "U"))}
            << QStringList{"a.xml:ok"} << QStringList()
            << QStringList{"2 item(ns) com CFOP fora da tabela de vendas: 5152 (2)"};
        // The recipient is a CPF, which cannot match the company's root, so this is another
        // issuer's document and not a purchase.
        QTest::newRow("compra feita por pessoa física da empresa não é da empresa")
            << MATRIZ << QByteArrayList{nfeDe(FORNECEDOR, CPF, 1, item("5102", "3.00", "P"))}
            << QStringList{"a.xml:outro emitente"} << QStringList()
            << QStringList{tipos(0, 1, 0, 0), "Não existe arquivos para analisar."};
        // The root 12ABC345 goes through the sale, the purchase and both forms of return: the
        // company's own entry with 2411 and a customer's exit with 6411.
        QTest::newRow("CNPJ alfanumérico: venda, compra e devolução")
            << ALFA
            << QByteArrayList{nfeDe(ALFA_FILIAL, CPF, 1, item("5102", "30.00", "A")),
                              nfeDe(FORNECEDOR, ALFA, 1, item("5405", "100.00", "C")),
                              nfeDe(ALFA, CLIENTE, 0, item("2411", "7.50", "A"), "2019-04-10T10:00:00-03:00"),
                              nfeDe(CLIENTE, ALFA_FILIAL, 1, item("6411", "2.50", "A"), "2019-06-10T10:00:00-03:00")}
            << QStringList{"a.xml:ok", "b.xml:compra", "c.xml:devolução de venda", "d.xml:devolução de venda"}
            << QStringList{"A|30,00|201903", "A|-7,50|201904", "A|-2,50|201906"} << QStringList{tipos(1, 0, 0, 2)};
        // The other company shares the first eight digits of no one: a root, not a prefix.
        QTest::newRow("mesma raiz com letras minúsculas no arquivo")
            << ALFA << QByteArrayList{nfeDe(ALFA.toLower(), CPF, 1, item("5102", "1.00", "A"))}
            << QStringList{"a.xml:ok"} << QStringList{"A|1,00|201903"} << QStringList();
        // With no CNPJ to compare, even the supplier's 700,00 is imported. The entry is ok too,
        // but 1202 is outside the sales table and adds nothing. The 2 agrees with the two issuer
        // roots, 11222333 and 99888777.
        QTest::newRow("sem CNPJ no projeto, tudo conta como venda")
            << QString()
            << QByteArrayList{nfeDe(MATRIZ, CPF, 1, item("5102", "10.00", "A")),
                              nfeDe(FORNECEDOR, MATRIZ, 1, item("5405", "700.00", "C")),
                              nfeDe(MATRIZ, CLIENTE, 0, item("1202", "20.00", "A"))}
            << QStringList{"a.xml:ok", "b.xml:ok", "c.xml:ok"} << QStringList{"A|10,00|201903", "C|700,00|201903"}
            << QStringList{mensagemSemCnpj(2), "1 item(ns) com CFOP fora da tabela de vendas: 1202 (1)"};
    }
    void tiposDeDocumento()
    {
        QFETCH(QString, empresa);
        QFETCH(QByteArrayList, arquivos);
        QFETCH(QStringList, aceitos);
        QFETCH(QStringList, itens);
        QFETCH(QStringList, mensagens);
        BancoTeste b;
        QTemporaryDir d;
        // Files are named by position, a.xml, b.xml and so on, so the expected lists can name
        // them; this naming has room for 26 files.
        for (int i = 0; i < arquivos.size(); ++i) grava(d.path(), QString(QChar(u'a' + i)) + ".xml", arquivos[i]);
        const Resultado r = roda(b, d.path(), empresa);
        QCOMPARE(r.aceitos, aceitos);
        QCOMPARE(r.itens, itens);
        QCOMPARE(r.mensagens, mensagens);
    }

    // An NFC-e sale returned by the company's entry NF-e in the next month: each
    // window imports its own model, the return deducted in its own month.
    void devolucaoDeVendaNfce()
    {
        BancoTeste b;
        QTemporaryDir d;
        // An empty recipient leaves the dest tag out altogether.
        grava(d.path(), "nfce.xml", documentoDe("65", MATRIZ, QString(), 1, item("5405", "80.00", "R")));
        grava(d.path(), "nfce2.xml", documentoDe("65", OUTRA, QString(), 1, item("5405", "5.00", "S")));
        grava(d.path(), "dev.xml", nfeDe(MATRIZ, CPF, 0, item("1411", "80.00", "R"), "2019-04-01T08:00:00-03:00"));
        // Under the NFC-e rule dev.xml is not even listed; under the default NF-e rule below, the
        // two NFC-e files add neither items nor counts.
        const Resultado nfce = roda(b, d.path(), MATRIZ, regraNfce());
        QCOMPARE(nfce.itens, QStringList{"R|80,00|201903"});
        QCOMPARE(nfce.aceitos, (QStringList{"nfce.xml:ok", "nfce2.xml:outro emitente"}));
        const Resultado nfe = roda(b, d.path(), MATRIZ);
        QCOMPARE(nfe.itens, QStringList{"R|-80,00|201904"});
        QCOMPARE(nfe.mensagens, QStringList{tipos(0, 0, 0, 1)});
    }

    // A cancelled purchase is counted once, as cancelled; a duplicate return
    // is deducted once.
    void situacaoAntesDoTipo()
    {
        BancoTeste b;
        QTemporaryDir d;
        // One document is kept and written twice. A second call to nfeDe would advance the running
        // number, and the files would no longer be duplicates.
        const QByteArray devolucao = nfeDe(MATRIZ, CLIENTE, 0, item("1202", "20.00", "A"));
        grava(d.path(), "a.xml", devolucao);
        grava(d.path(), "b.xml", devolucao);
        // Changing the protocol status from 100 to 101 is all that makes this purchase a cancelled
        // one.
        grava(d.path(), "c.xml", QByteArray(nfeDe(FORNECEDOR, MATRIZ, 1, item("5405", "9.00", "C")))
                                     .replace("<cStat>100</cStat>", "<cStat>101</cStat>"));
        const Resultado r = roda(b, d.path(), MATRIZ);
        QCOMPARE(r.aceitos, (QStringList{"a.xml:devolução de venda", "b.xml:duplicada", "c.xml:cancelada"}));
        QCOMPARE(r.itens, QStringList{"A|-20,00|201903"});
        ContagemSituacoes s;
        s.canceladas = 1;
        s.duplicadas = 1;
        // Status and kind share a single message, status first. The duplicate adds nothing to the
        // returns and the cancelled purchase nothing to the purchases, so the kinds show one
        // return alone.
        QCOMPARE(r.mensagens, QStringList{mensagemSituacoes(s) + u' ' + tipos(0, 0, 0, 1)});
    }

    // A client's folder as it comes: sales of two establishments in NF-e,
    // purchases from distributors, a transfer, returns, fuel and online sales.
    // Without the CNPJ the claim counted the purchases and missed the returns;
    // with it, the revenue is the sales net of returns, and the messages say
    // what was left out.
    void pastaDeClienteReal()
    {
        BancoTeste b;
        QTemporaryDir d;
        int n = 0;
        // Zero-padded to three digits, so sorting by name keeps the order of writing, from
        // n001.xml to n075.xml.
        auto nome = [&] { return QStringLiteral("n%1.xml").arg(++n, 3, 10, QChar(u'0')); };
        // 40 sales of 100,00 by the head office and 20 of 50,00 by the branch.
        for (int i = 0; i < 40; ++i) grava(d.path(), nome(), nfeDe(MATRIZ, CPF, 1, item("5405", "100.00", "M")));
        for (int i = 0; i < 20; ++i) grava(d.path(), nome(), nfeDe(FILIAL, CLIENTE, 1, item("5102", "50.00", "F")));
        // Fuel to consumers and an online sale to another state.
        for (int i = 0; i < 5; ++i) grava(d.path(), nome(), nfeDe(MATRIZ, CPF, 1, item("5656", "200.00", "G")));
        grava(d.path(), nome(), nfeDe(FILIAL, CPF, 1, item("6108", "150.00", "W")));
        // Medicines bought from the distributor (CFOP 5405/6403, the company as recipient).
        for (int i = 0; i < 6; ++i)
            grava(d.path(), nome(), nfeDe(FORNECEDOR, MATRIZ, 1, item("5405", "60.00", "C") + item("6403", "40.00", "D")));
        // The transfer of 300,00 is outside the sales table and adds to neither total below.
        grava(d.path(), nome(), nfeDe(MATRIZ, FILIAL, 1, item("5152", "300.00", "T")));
        // This return of 100,00 and the customer's one of 50,00 on the next line make the 150
        // deducted once the CNPJ is known; without it they add nothing.
        grava(d.path(), nome(), nfeDe(MATRIZ, CPF, 0, item("1202", "100.00", "M"), "2019-04-05T10:00:00-03:00"));
        grava(d.path(), nome(), nfeDe(CLIENTE, FILIAL, 1, item("5202", "50.00", "F"), "2019-04-06T10:00:00-03:00"));

        // The same folder is run twice, first without the CNPJ, so the two totals differ by the
        // classification alone: 6750 less 600 of purchases and 150 of returns gives 6000.
        const Resultado semCnpj = roda(b, d.path(), QString());
        Decimal antes;
        // Takes the middle field of code|value|month and reads it with a decimal comma. The result
        // is dereferenced unchecked, so each line must hold a readable value.
        for (const QString &l : semCnpj.itens) antes += *Decimal::le(l.section(u'|', 1, 1), u',');
        // Sales 4000 + 1000 + 1000 + 150 and the purchases' 600 counted as sales.
        QCOMPARE(antes, *Decimal::le(u"6750"));

        const Resultado r = roda(b, d.path(), MATRIZ);
        Decimal depois;
        for (const QString &l : r.itens) depois += *Decimal::le(l.section(u'|', 1, 1), u',');
        QCOMPARE(depois, *Decimal::le(u"6000"));   // 6150 of sales less 150 of returns
        QCOMPARE(r.mensagens, (QStringList{tipos(6, 0, 0, 2), "1 item(ns) com CFOP fora da tabela de vendas: 5152 (1)"}));
        // Four establishments issued these files, but head office and branch share a root, which
        // agrees with the 3 expected here.
        QCOMPARE(semCnpj.mensagens.first(), mensagemSemCnpj(3));
    }

    // "Correção XML" tells each document's kind against the company's CNPJ.
    void tipoNaCorrecaoXml()
    {
        BancoTeste b;
        QTemporaryDir d;
        grava(d.path(), "a.xml", nfeDe(MATRIZ, CPF, 1, item("5102", "1.00", "A")));
        grava(d.path(), "b.xml", nfeDe(FORNECEDOR, FILIAL, 1, item("5405", "1.00", "B")));
        grava(d.path(), "c.xml", nfeDe(OUTRA, CPF, 1, item("5102", "1.00", "C")));
        grava(d.path(), "d.xml", nfeDe(MATRIZ, CPF, 0, item("1202", "1.00", "D")));
        grava(d.path(), "e.xml", nfeDe(CLIENTE, MATRIZ, 1, item("6202", "1.00", "E")));
        grava(d.path(), "f.xml", nfeDe(MATRIZ, FORNECEDOR, 0, item("1102", "1.00", "F")));
        // Well-formed XML that is no invoice: it still gets a line, with an empty kind, whether or
        // not a CNPJ is given.
        grava(d.path(), "g.xml", "<x/>");
        QStringList com, sem;
        // The loop keeps the temporary result alive because linhas is a data member of it; a
        // function returning a reference would not do so before C++23.
        for (const LinhaVerificacao &l : verificaPasta(d.path(), {}, false, MATRIZ).linhas) com << l.documento;
        for (const LinhaVerificacao &l : verificaPasta(d.path()).linhas) sem << l.documento;
        QCOMPARE(com, (QStringList{"venda", "compra", "outro emitente", "devolução de venda", "devolução de venda",
                                   "entrada", ""}));
        // Without a CNPJ the six invoices are marked as not checked, where the import would have
        // counted them as sales.
        QCOMPARE(sem, (QStringList(6, "não conferido") << ""));
    }
};

// No widgets are used here, so a QCoreApplication is enough and the test needs no display.
QTEST_GUILESS_MAIN(TstVendasEmpresa)
#include "tst_vendas_empresa.moc"
