/*
 * Writes CF-e coupons and cancellations into a temporary folder, runs the folder load and then the
 * item import on them, and compares the accepted files, the item rows and the recorded messages
 * with exact lists. The path is in roda: the load fills a file model, its carga feeds the import,
 * and the recorder inside BancoTeste supplies the message texts. A BancoTeste must therefore exist
 * before roda is called. One test leaves this path and gives the same kinds of file to
 * verificaPasta, and another reads public samples when they are present.
 */
#include "banco_teste.h"
#include "fixtures_cfe.h"
#include "fixtures_nfe.h"
#include "zip_teste.h"
#include "import/descricao_importacao.h"
#include "import/situacao_nfe.h"
#include "import/verificacao_xml.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace fixturesCfe;

// CF-e SAT coupons through the load and import the window and the command line use.
class TstImportacaoCfe : public QObject {
    Q_OBJECT

    struct Resultado {
        QStringList aceitos;   // "file|situação|competência"
        QStringList linhas;    // the eight columns joined by "|"
        // Messages of the load and of the import in one list, in the order they were recorded.
        QStringList mensagens;
    };

    // Loaded as the sales of the coupons' issuer.
    static Resultado roda(BancoTeste &b, const QString &pasta, const RegraModelo &regra = regraCfe(),
                          OpcoesPasta op = {})
    {
        Resultado r;
        // Without this, a second run with the same BancoTeste would also return the messages of
        // the first, as in outrasJanelasNaoListamCupons, which runs two rules on one folder.
        b.gravador.limpa();
        ModeloArquivos aceitos;
        ModeloItens itens;
        // The result of executaAcao is dropped on purpose of the checks: a failure shows as a
        // recorded message and as missing rows, and those are what the tests compare.
        executaAcao([&] { carregaPasta(pasta, regra, aceitos, {}, op, CNPJ_EMITENTE); });
        for (const ArquivoAceito &a : aceitos.linhas()) r.aceitos << a.arquivo + u'|' + a.situacao + u'|' + a.competencia;
        // Takes the carga the load has just left in aceitos, so the two actions cannot change
        // places. When no file is fit for import, itens stays empty and the import adds its own
        // message.
        executaAcao([&] { importaItens(aceitos.carga(), regra, itens); });
        for (const LinhaItem &l : itens.linhas()) r.linhas << l.textos().join(u'|');
        r.mensagens = b.gravador.textos();
        return r;
    }

    // Lets the tests write grava unqualified, since this source opens the namespace fixturesCfe
    // and not fixtures.
    static void grava(const QString &pasta, const QString &nome, const QByteArray &conteudo)
    {
        fixtures::grava(pasta, nome, conteudo);
    }

    // Builds the expected sentence with mensagemSituacoes itself, so a test that uses it checks
    // the three counts and not the wording. Counts that are not passed here keep their defaults.
    static QString contagem(int canceladas, int homologacao, int duplicadas)
    {
        ContagemSituacoes c;
        c.canceladas = canceladas;
        c.homologacao = homologacao;
        c.duplicadas = duplicadas;
        return mensagemSituacoes(c);
    }

private Q_SLOTS:
    // The value is vItem, whatever vProd, vDesc, vOutro, vRatDesc and vRatAcr say;
    // an item without NCM comes in with an empty one and is counted.
    void valorDoItem_data()
    {
        QTest::addColumn<QString>("prod");
        QTest::addColumn<QString>("vCFe");
        QTest::addColumn<QString>("ncm");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QStringList>("mensagens");
        // vProd stays at 10.00 in each row, so a result such as 8,75 can come from vItem but not
        // from vProd.
        const QString p = QStringLiteral("<vProd>10.00</vProd><indRegra>A</indRegra>");
        QTest::newRow("só vProd") << p + "<vItem>10.00</vItem>" << "10.00" << "30049099" << "10,00" << QStringList();
        QTest::newRow("vDesc") << p + "<vDesc>1.25</vDesc><vItem>8.75</vItem>" << "8.75" << "30049099" << "8,75"
                               << QStringList();
        QTest::newRow("vOutro") << p + "<vOutro>0.50</vOutro><vItem>10.50</vItem>" << "10.50" << "30049099" << "10,50"
                                << QStringList();
        QTest::newRow("vRatDesc") << p + "<vItem>9.70</vItem><vRatDesc>0.30</vRatDesc><vRatAcr>0.00</vRatAcr>" << "9.70"
                                  << "30049099" << "9,70" << QStringList();
        // Here 10.00 + 1.00 + 0.25 is already 11.25, the vItem. Applying vRatAcr once more would
        // give 11,50.
        QTest::newRow("vRatAcr") << p + "<vOutro>1.00</vOutro><vItem>11.25</vItem><vRatDesc>0.00</vRatDesc>"
                                        "<vRatAcr>0.25</vRatAcr>"
                                 << "11.25" << "30049099" << "11,25" << QStringList();
        QTest::newRow("vDesc e vRatDesc") << p + "<vDesc>1.00</vDesc><vItem>8.50</vItem><vRatDesc>0.50</vRatDesc>"
                                          << "8.50" << "30049099" << "8,50" << QStringList();
        // The comma is read as the decimal separator and the blanks are dropped. The sum check
        // reads the value the same way: 7,05 equals the vCFe of 7.05, so no message is expected.
        QTest::newRow("com brancos e vírgula") << p + "<vItem> 7,05 </vItem>" << "7.05" << "30049099" << "7,05"
                                               << QStringList();
        QTest::newRow("sem NCM") << p + "<vItem>10.00</vItem>" << "10.00" << "" << "10,00"
                                 << QStringList{"1 item(ns) sem NCM: não podem ser classificados."};
        // One cent of difference is enough for the warning, yet the row is imported with its vItem
        // of 10,00 and not adjusted to 10.01.
        QTest::newRow("vItem não fecha com vCFe")
            << p + "<vItem>10.00</vItem>" << "10.01" << "30049099" << "10,00"
            << QStringList{"1 cupom(ns) com a soma de vItem diferente de vCFe serão importados assim mesmo "
                           "(situação \"soma ≠ vCFe\")."};
    }
    void valorDoItem()
    {
        QFETCH(QString, prod);
        QFETCH(QString, vCFe);
        QFETCH(QString, ncm);
        QFETCH(QString, valor);
        QFETCH(QStringList, mensagens);
        BancoTeste b;
        QTemporaryDir d;
        // The coupon has a single item, so vCFe is compared with that one vItem.
        grava(d.path(), "a.xml", cupom(item("5102", prod, ncm), vCFe));
        const Resultado r = roda(b, d.path());
        QCOMPARE(r.mensagens, mensagens);
        // The NCM is put in as given, so the row without NCM expects an empty third column. Month
        // 201903 and number 000021 come from the defaults of cupom, which this test does not
        // override.
        QCOMPARE(r.linhas, QStringList{"7891000100103|DIPIRONA 500MG|" + ncm + u'|' + valor + "|0|201903|a.xml|000021"});
    }

    // What the load leaves out or marks, and what the import then reads.
    void situacoes_data()
    {
        QTest::addColumn<QStringList>("arquivos");   // "name=content"
        QTest::addColumn<QStringList>("aceitos");
        // One entry for each imported item, not for each file: a coupon with two items has its
        // name here twice.
        QTest::addColumn<QStringList>("importados");   // CHAVE of each row
        QTest::addColumn<QStringList>("mensagens");
        const QString a = QString::fromUtf8(cupom(venda("1.00"), "1.00", CHAVE_A));
        // Differs from the first coupon in key, month and number, so the rows can tell which of
        // the two was marked and which was imported.
        const QString bb = QString::fromUtf8(cupom(venda("2.00"), "2.00", CHAVE_B, "20190401", "000022"));
        QTest::newRow("CFeCanc de um cupom da pasta")
            << QStringList{"a.xml=" + a, "b.xml=" + bb, "c.xml=" + QString::fromUtf8(cancelamento(CHAVE_A))}
            << QStringList{"a.xml|cancelada|2019/03", "b.xml|ok|2019/04"} << QStringList{"b.xml"}
            << QStringList{contagem(1, 0, 0)};
        // The name 0.xml puts the cancellation before its sale in name order. The sale must still
        // be marked, so a status cannot be settled from the files read so far; it needs the whole
        // folder.
        QTest::newRow("CFeCanc antes da venda")
            << QStringList{"0.xml=" + QString::fromUtf8(cancelamento(CHAVE_B)), "a.xml=" + a, "b.xml=" + bb}
            << QStringList{"a.xml|ok|2019/03", "b.xml|cancelada|2019/04"} << QStringList{"a.xml"}
            << QStringList{contagem(1, 0, 0)};
        // The key with letters must match between sale and cancellation just as a key of digits
        // does; the other coupon in the folder stays ok.
        QTest::newRow("CFeCanc de cupom com letras na chave")
            << QStringList{"a.xml=" + a, "d.xml=" + QString::fromUtf8(cupom(venda("3.00"), "3.00", CHAVE_LETRAS)),
                           "e.xml=" + QString::fromUtf8(cancelamento(CHAVE_LETRAS))}
            << QStringList{"a.xml|ok|2019/03", "d.xml|cancelada|2019/03"} << QStringList{"a.xml"}
            << QStringList{contagem(1, 0, 0)};
        // A cancellation whose sale is not in the folder changes nothing: it is not listed as a
        // file, not counted, and gives no message.
        QTest::newRow("CFeCanc de venda ausente")
            << QStringList{"a.xml=" + a, "c.xml=" + QString::fromUtf8(cancelamento(CHAVE_B))}
            << QStringList{"a.xml|ok|2019/03"} << QStringList{"a.xml"} << QStringList();
        // The last argument of cupom marks the coupon as issued in the test environment. It stays
        // in the accepted list with that status, but its item is not imported.
        QTest::newRow("homologação")
            << QStringList{"a.xml=" + a,
                           "b.xml=" + QString::fromUtf8(cupom(venda("2.00"), "2.00", CHAVE_B, "20190401", "000022", "2"))}
            << QStringList{"a.xml|ok|2019/03", "b.xml|homologação|2019/04"} << QStringList{"a.xml"}
            << QStringList{contagem(0, 1, 0)};
        // The first copy in name order stays, whichever was written first.
        QTest::newRow("cópia depois")
            << QStringList{"CFeA.xml=" + a, "CFeA_copia.xml=" + a, "b.xml=" + bb}
            << QStringList{"CFeA.xml|ok|2019/03", "CFeA_copia.xml|duplicada|2019/03", "b.xml|ok|2019/04"}
            << QStringList{"CFeA.xml", "b.xml"} << QStringList{contagem(0, 0, 1)};
        // In name order the hyphen comes before the dot and the dot before the underscore. So
        // CFeA-copia.xml precedes CFeA.xml and is the one kept, while CFeA_copia.xml in the row
        // above follows it and is the duplicate.
        QTest::newRow("cópia antes")
            << QStringList{"CFeA.xml=" + a, "CFeA-copia.xml=" + a, "b.xml=" + bb}
            << QStringList{"CFeA-copia.xml|ok|2019/03", "CFeA.xml|duplicada|2019/03", "b.xml|ok|2019/04"}
            << QStringList{"CFeA-copia.xml", "b.xml"} << QStringList{contagem(0, 0, 1)};
        // The sum compared with vCFe includes the item left out for its CFOP: 1.00 + 3.00 is 4.00.
        // If it covered the imported item alone, 1.00 would differ from 4.00 and a second message
        // would appear.
        QTest::newRow("CFOP que não é de venda")
            << QStringList{"a.xml=" + QString::fromUtf8(cupom(venda("1.00") + item("5929", "<vProd>3.00</vProd><vItem>3.00</vItem>"),
                                                            "4.00"))}
            << QStringList{"a.xml|ok|2019/03"} << QStringList{"a.xml"}
            << QStringList{"1 item(ns) com CFOP fora da tabela de vendas: 5929 (1)"};
        QTest::newRow("NF-e e NFC-e ficam de fora")
            << QStringList{"a.xml=" + a, "n.xml=" + QString::fromUtf8(fixtures::nfe(fixtures::prod("5102"))),
                           "c.xml=" + QString::fromUtf8(fixtures::nota(fixtures::ide("65"), fixtures::prod("5102")))}
            << QStringList{"a.xml|ok|2019/03"} << QStringList{"a.xml"} << QStringList();
        // Both actions report here: the load says that no file has the model, then the import says
        // that there is nothing to analyse.
        QTest::newRow("só cancelamento")
            << QStringList{"c.xml=" + QString::fromUtf8(cancelamento(CHAVE_B))} << QStringList() << QStringList()
            << QStringList{"Não existe arquivos modelo 59", "Não existe arquivos para analisar."};
        // Counted only for the coupons that are imported.
        QTest::newRow("sem NCM em cupom cancelado")
            << QStringList{"a.xml=" + QString::fromUtf8(cupom(venda("1.00", "") + venda("2.00", " "), "3.00")),
                           "b.xml=" + QString::fromUtf8(cupom(venda("1.00", ""), "1.00", CHAVE_B)),
                           "c.xml=" + QString::fromUtf8(cancelamento(CHAVE_B))}
            << QStringList{"a.xml|ok|2019/03", "b.xml|cancelada|2019/03"} << QStringList{"a.xml", "a.xml"}
            << QStringList{contagem(1, 0, 0) + " 2 item(ns) sem NCM: não podem ser classificados."};
    }
    void situacoes()
    {
        QFETCH(QStringList, arquivos);
        QFETCH(QStringList, aceitos);
        QFETCH(QStringList, importados);
        QFETCH(QStringList, mensagens);
        BancoTeste b;
        QTemporaryDir d;
        // Splits at the first equals sign and keeps the whole remainder, so those in the XML
        // attributes survive. A file name in the table must not contain one.
        for (const QString &a : arquivos) grava(d.path(), a.section(u'=', 0, 0), a.section(u'=', 1).toUtf8());
        const Resultado r = roda(b, d.path());
        QCOMPARE(r.aceitos, aceitos);
        QStringList chaves;
        // Section 6, counted from zero, is the CHAVE column, which holds the file name. This
        // relies on no earlier column having a vertical bar in its text.
        for (const QString &l : r.linhas) chaves << l.section(u'|', 6, 6);
        QCOMPARE(chaves, importados);
        QCOMPARE(r.mensagens, mensagens);
    }

    // Coupons in a CF-e folder are not NF-e nor NFC-e: the other windows list none.
    void outrasJanelasNaoListamCupons()
    {
        BancoTeste b;
        QTemporaryDir d;
        grava(d.path(), "a.xml", cupom(venda("1.00"), "1.00"));
        grava(d.path(), "c.xml", cancelamento(CHAVE_B));
        for (const RegraModelo &regra : {regraNfe(), regraNfce()}) {
            const Resultado r = roda(b, d.path(), regra);
            QCOMPARE(r.aceitos, QStringList());
            // The first text is taken from the rule under test, so the same line serves both
            // models; the second comes from the import, which still runs with an empty list.
            QCOMPARE(r.mensagens, (QStringList{regra.semArquivos, "Não existe arquivos para analisar."}));
        }
    }

    void cuponsDentroDeZip()
    {
        BancoTeste b;
        QTemporaryDir d;
        grava(d.path(), "a.xml", cupom(venda("1.00"), "1.00"));
        // The cancellation inside the archive names the coupon that lies loose in the folder, so
        // the test also proves that keys are matched across the archive's boundary.
        zipCom(d.filePath("m.zip"), {{"2019/b.xml", cupom(venda("2.00"), "2.00", CHAVE_B, "20190401", "000022")},
                                     {"2019/c.xml", cancelamento(CHAVE_A)}});
        OpcoesPasta op;
        op.zip = true;
        const Resultado r = roda(b, d.path(), regraCfe(), op);
        // A file in an archive is named by the archive followed by its path inside it. The same
        // text goes to the CHAVE column of its rows.
        QCOMPARE(r.aceitos, (QStringList{"a.xml|cancelada|2019/03", "m.zip/2019/b.xml|ok|2019/04"}));
        QCOMPARE(r.linhas, QStringList{"7891000100103|DIPIRONA 500MG|30049099|2,00|0|201904|m.zip/2019/b.xml|000022"});
        QCOMPARE(r.mensagens, QStringList{contagem(1, 0, 0)});
    }

    // The two public coupons were issued in the test environment: the sale is
    // left out as such, the cancellation is no sale.
    void amostrasPublicas()
    {
        const QString pasta = amostras() + QStringLiteral("/cfe");
        if (!QFileInfo::exists(pasta)) QSKIP("public CF-e samples not beside the checkout");
        BancoTeste b;
        const Resultado r = roda(b, pasta);
        QCOMPARE(r.aceitos, QStringList{"cfe-venda-homologacao.xml|homologação|2015/07"});
        QCOMPARE(r.linhas, QStringList());
        // The load counts the test coupon; the import then finds the accepted list without a file
        // it may read, and says so.
        QCOMPARE(r.mensagens, (QStringList{contagem(0, 1, 0), "Não existe arquivos para analisar."}));
    }

    // Errors name the file, as for NF-e.
    void elementoObrigatorioAusente_data()
    {
        // The expected text keeps %1 for the folder, because the temporary path is known only when
        // the test runs.
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("sem vItem") << cupom(item("5102", "<vProd>1.00</vProd>"), "1.00")
                                   << "Elemento vItem não encontrado no arquivo %1/a.xml";
        // One comma is accepted as the decimal separator, as in valorDoItem; a second one makes
        // the text no number.
        QTest::newRow("vItem não numérico") << cupom(item("5102", "<vProd>1.00</vProd><vItem>1,2,3</vItem>"), "1.00")
                                            << "\"1,2,3\" não é um número válido (vItem) no arquivo %1/a.xml";
        QTest::newRow("dEmi sem mês") << cupom(venda("1.00"), "1.00", CHAVE_A, "2019")
                                      << "\"2019\" não é uma data válida (dEmi) no arquivo %1/a.xml";
    }
    void elementoObrigatorioAusente()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, mensagem);
        BancoTeste b;
        QTemporaryDir d;
        grava(d.path(), "a.xml", conteudo);
        const Resultado r = roda(b, d.path());
        QCOMPARE(r.linhas, QStringList());
        // Checked before the element is read: QCOMPARE leaves the test when it fails, so the index
        // below is not used on an empty list.
        QCOMPARE(r.mensagens.size(), 1);
        QCOMPARE(r.mensagens[0], mensagem.arg(d.path()));
    }

    // The folder check of "Correção XML" reads coupons and their cancellations.
    void correcaoXml()
    {
        BancoTeste b;
        QTemporaryDir d;
        grava(d.path(), "a.xml", cupom(venda("1.00"), "1.00"));
        grava(d.path(), "b.xml", cupom(venda("1.00", ""), "1.00", CHAVE_B, "20190401", "000022"));
        // Same content as b.xml, also without NCM, but its row reports the duplicate and not the
        // NCM.
        grava(d.path(), "b2.xml", cupom(venda("1.00", ""), "1.00", CHAVE_B, "20190401", "000022"));
        grava(d.path(), "c.xml", cancelamento(CHAVE_A));
        grava(d.path(), "h.xml", cupom(venda("1.00"), "1.00", CHAVE_C, "20190402", "000023", "2"));
        // Called directly and not through executaAcao; its findings come back in the rows, and the
        // last check wants the recorder empty.
        const ResultadoVerificacao r = verificaPasta(d.path());
        QStringList linhas;
        for (const LinhaVerificacao &l : r.linhas)
            linhas << QStringList{l.arquivo, l.modelo, l.chave, l.numero, l.emissao, l.situacao, l.problema}.join(u'|');
        const QString sat = QStringLiteral("emitido pelo SAT");
        // The cancellation row leaves model, number and issue date empty, hence the runs of bars,
        // and shows the key of the sale it cancels. The sale's row in turn names c.xml as the file
        // of the event.
        QCOMPARE(linhas, (QStringList{
                             "a.xml|59|" + CHAVE_A + "|000021|15/03/2019|" + sat + "|cancelada (evento em c.xml)",
                             "b.xml|59|" + CHAVE_B + "|000022|01/04/2019|" + sat + "|item sem NCM",
                             "b2.xml|59|" + CHAVE_B + "|000022|01/04/2019|" + sat + "|duplicada de b.xml",
                             "c.xml||" + CHAVE_A + "|||cancelamento|evento",
                             "h.xml|59|" + CHAVE_C + "|000023|02/04/2019|" + sat + "|homologação",
                         }));
        QCOMPARE(b.gravador.textos(), QStringList());
    }
};

// Supplies main and runs the private slots. The moc output must be included after the class,
// because a class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TstImportacaoCfe)
#include "tst_importacao_cfe.moc"
