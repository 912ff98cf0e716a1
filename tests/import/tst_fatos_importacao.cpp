// What an import reads for the PGDAS-D retification, and what a save keeps of
// it: the company's establishment on each document (the issuer of its sales
// and of its own return entries, the recipient of a customer's return) and
// whether each item's ICMS was charged by substitution (CSOSN 500, CST 60).
#include "banco_teste.h"
#include "fixtures_cfe.h"
#include "fixtures_nfe.h"
#include "base/cnpj.h"
#include "import/documentos_lista.h"
#include "import/importacao_nfe.h"
#include "import/itens_salvos.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Computes the check digits instead of writing them out, which also serves a base with letters, as
// ALFA's.
QString comDv(const QString &base12) { return base12 + cnpj::digitos(base12); }

// MATRIZ and FILIAL share their first eight characters, the company's root, and differ in the
// branch number: 0001 and 0002.
const QString MATRIZ = comDv("112223330001");
const QString FILIAL = comDv("112223330002");
const QString ALFA = comDv("12ABC3450001");
const QString CLIENTE = comDv("445556660001");
const QString CPF = QStringLiteral("12345678909");

// Shared by all the rows of a run, so that no two generated documents have the same number or
// access key.
int serie = 0;

// One det with its ICMS group (`icms`: the group's element, its code
// element and the code, as "ICMSSN500/CSOSN/500"; empty: no ICMS group).
QString det(const QString &cfop, const QString &valor, const QString &codigo, const QString &icms)
{
    QString imposto;
    if (!icms.isEmpty()) {
        // "ICMSSN500/CSOSN/500" gives the group ICMSSN500, holding a CSOSN element with the value
        // 500. All three parts must be there, since they are indexed without a check.
        const QStringList g = icms.split(u'/');
        imposto = QStringLiteral("<ICMS><%1><orig>0</orig><%2>%3</%2></%1></ICMS>").arg(g[0], g[1], g[2]);
    }
    // The PIS group of every item carries CST 60, the code that means substitution in ICMS. An
    // item without an ICMS group would be read as ST if the search went outside that group.
    return QStringLiteral("<det nItem=\"1\"><prod><cProd>%1</cProd><cEAN>SEM GTIN</cEAN><xProd>item</xProd>"
                          "<NCM>27101932</NCM><CFOP>%2</CFOP><uCom>UN</uCom><qCom>1.0000</qCom><vProd>%3</vProd>"
                          "</prod><imposto>%4<PIS><PISAliq><CST>60</CST></PISAliq></PIS></imposto></det>")
        .arg(codigo, cfop, valor, imposto);
}

// An authorised NF-e (55) or NFC-e (65) from `emit` to `dest` (CNPJ or CPF,
// empty: none), tpNF 1 exit or 0 entry.
QByteArray documento(const QString &mod, const QString &emit, const QString &dest, int tpNF, const QString &dets)
{
    // The access key has 14 places for the issuer, so a CPF of 11 digits is padded with three
    // zeros.
    const QString emitente = emit.size() == 11 ? QStringLiteral("000") + emit : emit;
    // The parts add up to the 44 characters of a key: 6 + 14 + 2 + 3 + 9 + 10. The counter is
    // advanced here, before the XML is put together, so the number inside the key and the one in
    // nNF are the same.
    const QString chave = QStringLiteral("351903") + emitente + mod + QStringLiteral("001")
        + QString::number(++serie).rightJustified(9, u'0') + QStringLiteral("1000000010");
    // The length alone tells the two kinds apart: 11 characters make a CPF element, any other
    // length a CNPJ.
    auto parte = [](const QString &doc) {
        return QStringLiteral("<%1>%2</%1>").arg(doc.size() == 11 ? "CPF" : "CNPJ", doc);
    };
    const QString destino = dest.isEmpty() ? QString() : QStringLiteral("<dest>%1<xNome>D</xNome></dest>").arg(parte(dest));
    // The key goes both in the Id and in the protocol, whose status 100 is that of an authorised
    // document. The multi-argument arg replaces all the markers in one pass, so a percent sign
    // inside the items would not be taken for one.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe>"
               "<infNFe Id=\"NFe%1\" versao=\"4.00\"><ide><cUF>35</cUF><natOp>X</natOp><mod>%2</mod><serie>1</serie>"
               "<nNF>%3</nNF><dhEmi>2019-03-15T10:00:00-03:00</dhEmi><tpNF>%4</tpNF><tpAmb>1</tpAmb></ide>"
               "<emit>%5<xNome>E</xNome><CRT>1</CRT></emit>%6%7</infNFe></NFe>"
               "<protNFe versao=\"4.00\"><infProt><chNFe>%1</chNFe><cStat>100</cStat></infProt></protNFe></nfeProc>\n")
        .arg(chave, mod, QString::number(serie), QString::number(tpNF), parte(emit), destino, dets)
        .toUtf8();
}

// "code|establishment as listed|ST" of each imported row.
QStringList importa(BancoTeste &b, const QString &pasta, const RegraModelo &regra, const QString &empresa,
                    ModeloItens &itens)
{
    ModeloArquivos aceitos;
    // The company's CNPJ is given to the load and not to the import, which works from what the
    // load accepted.
    executaAcao([&] { carregaPasta(pasta, regra, aceitos, {}, {}, empresa); });
    executaAcao([&] { importaItens(aceitos.carga(), regra, itens); });
    QStringList r;
    for (const LinhaItem &l : itens.linhas())
        r << l.texto(CODIGO) + u'|' + l.texto(ESTABELECIMENTO) + u'|' + l.texto(ICMSST);
    // Drops the messages of this import so that they don't mix with those of later steps.
    b.gravador.limpa();
    return r;
}

// "code|ESTABELECIMENTO|ICMSST" of the saved rows, in table order.
QStringList salvos(BancoTeste &b)
{
    QStringList r;
    // Without ifnull a single null column would make the whole concatenated row null, and
    // group_concat would leave it out unnoticed; "<null>" keeps it visible and distinct from an
    // empty text.
    const QString t = b.escalar("select group_concat(CODPROD || '|' || ifnull(ESTABELECIMENTO, '<null>') || '|' || "
                                "ifnull(ICMSST, '<null>'), ';') from (select * from QUIRANTO order by ID)")
                          .toString();
    // Splitting an empty string would give a list with one empty element, so an empty table has to
    // be left as an empty list.
    if (!t.isEmpty()) r = t.split(u';');
    return r;
}

int projeto(BancoTeste &b)
{
    b.executa(QStringLiteral("insert into PERICIA (TITULO) values ('P')"));
    // The highest ID is that of the project just inserted, as each test works on its own new
    // database object.
    return b.escalar(QStringLiteral("select max(ID) from PERICIA")).toInt();
}

}

Q_DECLARE_METATYPE(RegraModelo)

class TstFatosImportacao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each item's ICMS group decides; the document its establishment. A
    // return's items enter negative in the bucket of their own code.
    void documentos_data()
    {
        // Empty when the project has no CNPJ, in which case the issuer is taken as the
        // establishment.
        QTest::addColumn<QString>("empresa");
        QTest::addColumn<RegraModelo>("regra");
        QTest::addColumn<QByteArrayList>("arquivos");
        QTest::addColumn<QStringList>("itens");
        const QString fm = cnpj::formata(MATRIZ), ff = cnpj::formata(FILIAL), fa = cnpj::formata(ALFA);
        // The CFOP is mixed on purpose with the ICMS code: 5405 appears with CSOSN 500 and with
        // 202, and only the first is ST. The last item has no ICMS group at all.
        const QString itensMistos = det("5405", "10.00", "ST", "ICMSSN500/CSOSN/500")
            + det("5102", "5.00", "SN", "ICMSSN102/CSOSN/102") + det("5405", "3.00", "SUBST", "ICMSSN202/CSOSN/202")
            + det("5405", "2.00", "CST60", "ICMS60/CST/60") + det("5102", "1.00", "CST10", "ICMS10/CST/10")
            + det("5102", "1.00", "ISS", "");
        // The %1 stands for the establishment, which changes from row to row while the ST answers
        // stay the same.
        const QStringList mistos{"ST|%1|S", "SN|%1|N", "SUBST|%1|N", "CST60|%1|S", "CST10|%1|N", "ISS|%1|N"};
        auto com = [](QStringList l, const QString &c) {
            for (QString &s : l) s = s.arg(c);
            return l;
        };
        // The project has the head office's CNPJ and the issuer is the branch: the document is
        // accepted and its items are listed under the branch.
        QTest::newRow("NF-e da filial") << MATRIZ << regraNfe()
                                        << QByteArrayList{documento("55", FILIAL, CLIENTE, 1, itensMistos)}
                                        << com(mistos, ff);
        QTest::newRow("NFC-e da matriz") << MATRIZ << regraNfce()
                                         << QByteArrayList{documento("65", MATRIZ, QString(), 1, itensMistos)}
                                         << com(mistos, fm);
        QTest::newRow("sem CNPJ no projeto: o emitente") << QString() << regraNfe()
                                                         << QByteArrayList{documento("55", ALFA, CPF, 1, itensMistos)}
                                                         << com(mistos, fa);
        // With tpNF 0 the branch itself issues the return's entry, so the establishment is the
        // issuer although the customer is the other party.
        QTest::newRow("devolução pela entrada da filial")
            << MATRIZ << regraNfe()
            << QByteArrayList{documento("55", FILIAL, CLIENTE, 0, det("1411", "4.00", "DEV", "ICMSSN500/CSOSN/500"))}
            << QStringList{"DEV|" + ff + "|S"};
        // Here the customer issues an exit with purchase return codes, and the company's side is
        // the recipient. The two items show that ST is still decided item by item.
        QTest::newRow("devolução emitida pelo cliente: o destinatário")
            << MATRIZ << regraNfe()
            << QByteArrayList{documento("55", CLIENTE, FILIAL, 1, det("5411", "4.00", "DEV", "ICMS60/CST/60")
                                                                      + det("5202", "1.00", "DEV2", "ICMS00/CST/00"))}
            << QStringList{"DEV|" + ff + "|S", "DEV2|" + ff + "|N"};
        // A CPF is not an establishment, so that field stays empty; the ICMS code is read all the
        // same.
        QTest::newRow("emitente pessoa física, sem CNPJ") << QString() << regraNfe()
                                                          << QByteArrayList{documento("55", CPF, QString(), 1,
                                                                                      det("5102", "1.00", "P", "ICMSSN500/CSOSN/500"))}
                                                          << QStringList{"P||S"};
    }
    void documentos()
    {
        QFETCH(QString, empresa);
        QFETCH(RegraModelo, regra);
        QFETCH(QByteArrayList, arquivos);
        QFETCH(QStringList, itens);
        BancoTeste b;
        QTemporaryDir d;
        // Names the files a.xml, b.xml and so on by their position.
        for (int i = 0; i < arquivos.size(); ++i) fixtures::grava(d.path(), QString(QChar(u'a' + i)) + ".xml", arquivos[i]);
        ModeloItens lista;
        QCOMPARE(importa(b, d.path(), regra, empresa, lista), itens);

        // Saved as read, the CNPJ without its mask; reloaded as it was.
        const int p = projeto(b);
        // Saved under "NFE" whatever the row's rule is, NFC-e included, and read back below under
        // the same name and project.
        QVERIFY(salvaItens(QStringLiteral("NFE"), p, lista.linhas()));
        QStringList esperado;
        for (const QString &i : itens) {
            QStringList c = i.split(u'|');
            // Turns "11.222.333/0001-81" into "11222333000181". Where there is no CNPJ the text
            // stays empty, so the saved column is expected to hold an empty text and not null.
            c[1].remove(QRegularExpression(QStringLiteral("[./-]")));
            esperado << c.join(u'|');
        }
        QCOMPARE(salvos(b), esperado);
        QStringList volta;
        for (const LinhaItem &l : carregaItensSalvos(QStringLiteral("NFE"), p))
            volta << l.texto(CODIGO) + u'|' + l.texto(ESTABELECIMENTO) + u'|' + l.texto(ICMSST);
        // The reloaded rows are compared with the masked form, so the mask has to come back when
        // the field is shown.
        QCOMPARE(volta, itens);
        // The documents are of March 2019, inside the range. As their facts were saved, no month
        // may be asked for again, not even for the issuer without a CNPJ.
        QCOMPARE(mesesParaReimportar(p, *Competencia::doAnoMes(u"201901"), *Competencia::doAnoMes(u"201912")),
                 QStringList());
    }

    // A document read again for its facts is in the list once: the same items
    // give their facts to the rows already there (their place and marks kept),
    // changed items replace them; other documents are untouched.
    void completaFatos_data()
    {
        QTest::addColumn<QStringList>("antes");      // "key|file|code|value|ST" (ST "?": unknown), then a mark
        QTest::addColumn<QStringList>("lidas");      // rows just read: "key|file|code|value|ST"
        QTest::addColumn<QStringList>("depois");     // "key|code|value|ST|mark"
        // The first two count documents and the third counts rows: two matching rows of one
        // document give 1, 0, 2.
        QTest::addColumn<QList<int>>("contagem");    // completed, replaced, rows gone
        // Five rows go in and three come out: the two just read give their facts to the old ones
        // and are dropped, and the old ones keep their marks S and N.
        QTest::newRow("os mesmos itens") << QStringList{"K1|a|P1|1.00|?|S", "K1|a|P2|2.00|?|N", "K2|b|Q|3.00|N|N"}
                                         << QStringList{"K1|a|P1|1.00|S", "K1|a|P2|2.00|N"}
                                         << QStringList{"K1|P1|1,00|S|S", "K1|P2|2,00|N|N", "K2|Q|3,00|N|N"}
                                         << QList<int>{1, 0, 2};
        // A value of 1.50 against 1.00 means the items differ, so the old row goes and the two
        // read stay where they were, after K2 and without a classification. The marks of the old
        // row are lost with it.
        QTest::newRow("itens mudaram") << QStringList{"K1|a|P1|1.00|?|S", "K2|b|Q|3.00|N|N"}
                                       << QStringList{"K1|a|P1|1.50|S", "K1|a|P3|2.00|N"}
                                       << QStringList{"K2|Q|3,00|N|N", "K1|P1|1,50|S|0", "K1|P3|2,00|N|0"}
                                       << QList<int>{0, 1, 0};
        // With no key to compare, the file name makes the match, and the old row also receives the
        // key K1.
        QTest::newRow("salvo sem chave, pelo arquivo") << QStringList{"|a|P1|1.00|?|S"} << QStringList{"K1|a|P1|1.00|S"}
                                                       << QStringList{"K1|P1|1,00|S|S"} << QList<int>{1, 0, 1};
        // The key is enough for a match even when the file was moved.
        QTest::newRow("mesma chave, outro arquivo") << QStringList{"K1|velho/a|P1|1.00|?|N"}
                                                    << QStringList{"K1|novo/a|P1|1.00|N"}
                                                    << QStringList{"K1|P1|1,00|N|N"} << QList<int>{1, 0, 1};
        // K3 has no earlier rows, so it stays as read and enters none of the counts.
        QTest::newRow("documento novo ao lado") << QStringList{"K1|a|P1|1.00|?|S"}
                                                << QStringList{"K1|a|P1|1.00|S", "K3|c|R|4.00|N"}
                                                << QStringList{"K1|P1|1,00|S|S", "K3|R|4,00|N|0"} << QList<int>{1, 0, 1};
        // a row with the facts is never taken for one without
        QTest::newRow("com os fatos fica") << QStringList{"K1|a|P1|1.00|N|S"} << QStringList{"K9|z|Z|9.00|S"}
                                           << QStringList{"K1|P1|1,00|N|S", "K9|Z|9,00|S|0"} << QList<int>{0, 0, 0};
        // The sign is part of the value compared, and it survives the completion.
        QTest::newRow("devolução negativa") << QStringList{"K1|a|P1|-1.00|?|S"} << QStringList{"K1|a|P1|-1.00|S"}
                                            << QStringList{"K1|P1|-1,00|S|S"} << QList<int>{1, 0, 1};
    }
    void completaFatos()
    {
        QFETCH(QStringList, antes);
        QFETCH(QStringList, lidas);
        QFETCH(QStringList, depois);
        QFETCH(QList<int>, contagem);
        std::vector<LinhaItem> v;
        auto linha = [](const QString &t) {
            const QStringList c = t.split(u'|');
            LinhaItem l;
            l.documento = c[0];
            l.chave = c[1];
            l.codigo = c[2];
            l.valor = *Decimal::le(QStringView(c[3]), u'.');
            l.icmsSt = icmsStDoTexto(c[4]);
            // Rows of unknown ST start without an establishment, so the check after the call
            // proves that they received one.
            if (l.icmsSt != IcmsSt::Desconhecido) l.estabelecimento = MATRIZ;
            // Rows just read have five fields and no mark, and so start unclassified, shown as "0"
            // in the expected text.
            l.marca = c.size() > 5 ? marcaDoTexto(c[5]) : Marca::NaoClassificado;
            return l;
        };
        for (const QString &a : antes) v.push_back(linha(a));
        // The border between the rows already in the list and those just read; it must be taken
        // before the second group is added.
        const size_t inicio = v.size();
        for (const QString &a : lidas) v.push_back(linha(a));
        // The leading :: is needed because the test slot of the same name hides the function. The
        // vector is changed in place, and the counts are returned.
        const FatosCompletados c = ::completaFatos(v, inicio);
        QStringList r;
        for (const LinhaItem &l : v) {
            // Values are read with a point and shown with a comma: 1.00 comes back as "1,00".
            r << QStringList{l.documento, l.codigo, l.texto(VALOR), l.texto(ICMSST), l.texto(MONO)}.join(u'|');
            QCOMPARE(l.estabelecimento, MATRIZ);
        }
        QCOMPARE(r, depois);
        QCOMPARE((QList<int>{c.completados, c.substituidos, c.linhas}), contagem);
    }

    // A CF-e SAT coupon: the issuer under emit, not the software house's CNPJ
    // in ide; its items' CSOSN.
    void cupom()
    {
        using namespace fixturesCfe;
        BancoTeste b;
        QTemporaryDir d;
        // Swaps the whole ICMS group of the second sale. If the fixture's text no longer matched,
        // nothing would be replaced and the expected S would fail.
        const QString st = venda("2.00").replace("<ICMSSN102><Orig>0</Orig><CSOSN>102</CSOSN></ICMSSN102>",
                                                "<ICMSSN500><Orig>0</Orig><CSOSN>500</CSOSN></ICMSSN500>");
        // The total is the sum of the two sales, 1.00 + 2.00.
        fixtures::grava(d.path(), "a.xml", fixturesCfe::cupom(venda("1.00") + st, "3.00"));
        ModeloItens lista;
        const QString e = cnpj::formata(CNPJ_EMITENTE);
        // Both items have the same product code, so only the order and the last field tell them
        // apart.
        QCOMPARE(importa(b, d.path(), regraCfe(), CNPJ_EMITENTE, lista),
                 (QStringList{"7891000100103|" + e + "|N", "7891000100103|" + e + "|S"}));
    }

    // Real files read where they are: their issuers' CNPJ and their items'
    // codes (CSOSN 102 of a Simples NFC-e, CST 40 and 10 of NF-e outside it).
    void amostras_data()
    {
        QTest::addColumn<RegraModelo>("regra");
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("estabelecimento");
        QTest::addColumn<QString>("st");   // of every item
        QTest::addColumn<int>("itens");
        QTest::newRow("NFC-e do Simples, CSOSN 102") << regraNfce() << "NFCeProd1.xml" << "10.422.724/0001-87" << "N" << 3;
        QTest::newRow("NF-e, CST 40") << regraNfe() << "26180875335849000115550010000016871192213331-nfe.xml"
                                      << "75.335.849/0001-15" << "N" << 3;
        QTest::newRow("NF-e do substituto, CST 10") << regraNfe() << "nfe_reforma_tributaria.xml" << "00.127.786/0001-02" << "N" << 1;
    }
    void amostras()
    {
        QFETCH(RegraModelo, regra);
        QFETCH(QString, arquivo);
        QFETCH(QString, estabelecimento);
        QFETCH(QString, st);
        QFETCH(int, itens);
        // Without the samples folder the rows are skipped, not failed.
        if (!QDir(::amostras()).exists()) QSKIP("the shared invoice samples are not beside this checkout");
        BancoTeste b;
        ModeloItens lista;
        // The whole folder is imported under the row's rule, and the rows of the file wanted are
        // picked out below by their key. No company is given, so the establishment is the issuer.
        importa(b, ::amostras(), regra, QString(), lista);
        QStringList lidos;
        for (const LinhaItem &l : lista.linhas())
            if (l.chave == arquivo) lidos << l.texto(ESTABELECIMENTO) + u'|' + l.texto(ICMSST);
        // The count is compared first: with no rows read, the loop below would check nothing and
        // pass.
        QCOMPARE(lidos.size(), itens);
        for (const QString &l : lidos) QCOMPARE(l, estabelecimento + u'|' + st);
    }
};

// Runs with a core application only, so this test needs no display.
QTEST_GUILESS_MAIN(TstFatosImportacao)
#include "tst_fatos_importacao.moc"
