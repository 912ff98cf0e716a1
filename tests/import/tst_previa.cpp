/*
 * Runs calculaPrevia over small sets of items and checks the marks, totals, counters and closing
 * message. A test fills table MONO and, where needed, the rates in FATURAMENTO; only then does it
 * build a TabelaMono from carregarNCM(), because the table is made from what that call reads.
 * calculaPrevia writes each mark into the ModeloItens and returns a result, which textosDaPrevia
 * and mensagemDaPrevia turn into text. When it throws there is no result, but marks already
 * written stay in the model.
 */
#include "banco_teste.h"
#include "base/erro.h"
#include "import/previa.h"

#include <QTest>

namespace {

// Items as "NCM|VALOR|ANOMES|MARK".
void enche(ModeloItens &m, const QStringList &itens)
{
    std::vector<LinhaItem> v;
    for (const QString &i : itens) {
        const QStringList c = i.split(u'|');
        LinhaItem l;
        l.codigo = QStringLiteral("P");
        l.ncm = c.value(0);
        // The value uses a comma and no thousands separator, and must parse, as the result is
        // dereferenced without a test.
        l.valor = *Decimal::le(QStringView(c.value(1)), u',');
        l.anoMes = c.value(2).toInt();
        // The fourth field is optional and gives the mark an item has before the pass. Without it
        // the item starts at 0.
        l.marca = marcaDoTexto(c.size() > 3 ? c[3] : QStringLiteral("0"));
        v.push_back(l);
    }
    m.acrescenta(v);
}

QStringList marcasDe(const ModeloItens &m)
{
    QStringList l;
    // Reads the marks as the list shows them, so digits and S or N can be compared as text.
    for (const LinhaItem &r : m.linhas()) l << r.texto(MONO);
    return l;
}

// MONO rows as "NCM|INICIO|TERMINO|EX|EXCLUSO", inserted in order.
void insereMono(BancoTeste &b, const QStringList &linhas)
{
    b.executa(QStringLiteral("delete from MONO"));   // the shipped table is not the fixture
    for (const QString &l : linhas) {
        const QStringList c = l.split(u'|');
        // Missing trailing fields become empty text, not null. An empty TERMINO is thus an empty
        // string in the table.
        b.executa(QStringLiteral("insert into MONO (NCM, INICIO, TERMINO, EX, EXCLUSO) values ('%1','%2','%3','%4','%5')")
                      .arg(c.value(0), c.value(1), c.value(2), c.value(3), c.value(4)));
    }
}

// NCM here is a prefix. 2710 covers 27101932 and gives mark 1; 3401 covers 34011190 but has an EX,
// which gives mark 2; 99999999 matches neither row and stays 0. The empty end date leaves both
// rows in force for March 2019.
const QStringList MONO_EXEMPLO{"2710|01/05/2008|||N", "3401|01/05/2008||01|N"};
const QStringList ITENS_EXEMPLO{"27101932|100,00|201903", "34011190|50,00|201903", "99999999|30,00|201903"};

}

class TstPrevia : public QObject {
    Q_OBJECT

    int m_projeto = 0;

    int novoProjeto(BancoTeste &b)
    {
        b.executa(QStringLiteral("insert into PERICIA (TITULO) values ('P')"));
        return b.escalar(QStringLiteral("select max(ID) from PERICIA")).toInt();
    }

private Q_SLOTS:
    // Totals, counters and the closing message of whole passes.
    void totais_data()
    {
        QTest::addColumn<QStringList>("mono");
        QTest::addColumn<QStringList>("aliquotas");   // "ANO|MES|PIS|COFINS" of the project
        QTest::addColumn<QStringList>("itens");
        QTest::addColumn<QStringList>("marcas");
        QTest::addColumn<QStringList>("totais");      // itens, bruto, mono, %, economia
        QTest::addColumn<QStringList>("contadores");
        QTest::addColumn<QString>("mensagem");

        // The first counter goes with mark 1, the second with mark 2 and the last with mark 4.
        const QStringList cont12{"(1)", "(1)", "(0)", "(0)"};
        // Marks 1 and 2 both count: 100,00 + 50,00 = 150,00 of 180,00, which is 83,33 %. The rates
        // add up to 1 + 3 = 4 %, and 4 % of 150,00 is 6,00.
        QTest::newRow("exemplo com alíquotas")
            << MONO_EXEMPLO << QStringList{"2019|03|1|3"} << ITENS_EXEMPLO << QStringList{"1", "2", "0"}
            << QStringList{"3", "180,00", "150,00", "83,33", "6,00"} << cont12 << QString();
        // Marks and totals do not depend on the rates. Without them just the saving falls to zero,
        // and the message says so.
        QTest::newRow("exemplo sem alíquotas")
            << MONO_EXEMPLO << QStringList{} << ITENS_EXEMPLO << QStringList{"1", "2", "0"}
            << QStringList{"3", "180,00", "150,00", "83,33", "0,00"} << cont12 << textosPrevia::SEM_ALIQUOTAS;
        // Months are compared as text: an item of 201903 looks for 03, so a row with 3 is the same
        // as no row.
        QTest::newRow("mês gravado como 3 não é 03")
            << MONO_EXEMPLO << QStringList{"2019|3|1|3"} << ITENS_EXEMPLO << QStringList{"1", "2", "0"}
            << QStringList{"3", "180,00", "150,00", "83,33", "0,00"} << cont12 << textosPrevia::SEM_ALIQUOTAS;
        // 0.65 + 3.0 gives 3.65 %, and 0,70 at that rate is 0.02555, shown as 0,03.
        QTest::newRow("alíquota real lida com 15 dígitos")
            << MONO_EXEMPLO << QStringList{"2019|03|0.65|3.0"} << QStringList{"27101932|0,70|201903"} << QStringList{"1"}
            << QStringList{"1", "0,70", "0,70", "100,00", "0,03"} << QStringList{"(1)", "(0)", "(0)", "(0)"} << QString();
        // 0.5 % of 1,00 is exactly 0.005. A half cent goes up to 0,01; rounding to the even digit
        // would give 0,00.
        QTest::newRow("meio centavo arredonda para cima")
            << MONO_EXEMPLO << QStringList{"2019|03|0.5|0"} << QStringList{"27101932|1,00|201903"} << QStringList{"1"}
            << QStringList{"1", "1,00", "1,00", "100,00", "0,01"} << QStringList{"(1)", "(0)", "(0)", "(0)"} << QString();
        // March gives 4 % of 100,00 and of 10,00, so 4,00 + 0,40. April gives 2.92 % of 1000,00,
        // so 29,20. May has no rate and adds nothing to the saving, though its 2000,00 is in the
        // totals. The sum is 33,60. March comes back after April, so the rate must follow each
        // item's own month.
        QTest::newRow("cada mês com sua alíquota")
            << MONO_EXEMPLO << QStringList{"2019|03|1|3", "2019|04|0.52|2.4"}
            << QStringList{"27101932|100,00|201903", "27101932|1000,00|201904", "27101932|10,00|201903", "27101932|2000,00|201905"}
            << QStringList{"1", "1", "1", "1"}
            << QStringList{"4", "3.110,00", "3.110,00", "100,00", "33,60"} << QStringList{"(4)", "(0)", "(0)", "(0)"} << QString();
        // The table row starts in 2030, after the items' month. They match by NCM but get mark 4
        // and stay out of the monophase total, which has its own message, different from that for
        // no match at all.
        QTest::newRow("todos fora da vigência")
            << QStringList{"2710|01/05/2030|||N"} << QStringList{"2019|03|1|3"} << QStringList{"27101932|5,00|201903", "27101932|6,00|201903"}
            << QStringList{"4", "4"} << QStringList{"2", "11,00", "0,00", "0,00", "0,00"} << QStringList{"(0)", "(0)", "(0)", "(2)"}
            << textosPrevia::SEM_OCORRENCIA;
        // An item that matches nothing keeps the mark it came with, so S stays S. That old mark
        // does not bring its value into the total.
        QTest::newRow("nenhuma correspondência")
            << MONO_EXEMPLO << QStringList{"2019|03|1|3"} << QStringList{"99999999|5,00|201903", "1234|1,00|201903|S"}
            << QStringList{"0", "S"} << QStringList{"2", "6,00", "0,00", "0,00", "0,00"} << QStringList{"(0)", "(0)", "(0)", "(0)"}
            << textosPrevia::SEM_CORRESPONDENCIA;
        // The excluded row has no EX. Its item keeps mark 0 and is not counted, yet its 40,00 is
        // in the total: 40,00 + 10,00 = 50,00, and 4 % of that is 2,00.
        QTest::newRow("sem EX e excluso conta no total")
            << QStringList{"3401|01/05/2008|||S", "2710|01/05/2008|||N"} << QStringList{"2019|03|1|3"}
            << QStringList{"34011190|40,00|201903", "27101932|10,00|201903"} << QStringList{"0", "1"}
            << QStringList{"2", "50,00", "50,00", "100,00", "2,00"} << QStringList{"(1)", "(0)", "(0)", "(0)"} << QString();
        // With a gross total of zero the percentage is given as 0,00 and nothing is divided by
        // zero. The message is the one for missing rates although March has a rate, as the saving
        // is zero too.
        QTest::newRow("bruto zero")
            << MONO_EXEMPLO << QStringList{"2019|03|1|3"} << QStringList{"27101932|0,00|201903"} << QStringList{"1"}
            << QStringList{"1", "0,00", "0,00", "0,00", "0,00"} << QStringList{"(1)", "(0)", "(0)", "(0)"} << textosPrevia::SEM_ALIQUOTAS;
        // The negative item lowers the gross total to 1.234.567,00 but is not part of the
        // monophase total, which is therefore the larger one. The percentage still rounds to
        // 100,00. The saving is written without thousands separators, unlike the two totals.
        QTest::newRow("agrupamento e negativos")
            << MONO_EXEMPLO << QStringList{"2019|03|1|3"} << QStringList{"27101932|1234567,50|201903", "99999999|-0,50|201903"}
            << QStringList{"1", "0"} << QStringList{"2", "1.234.567,00", "1.234.567,50", "100,00", "49382,70"}
            << QStringList{"(1)", "(0)", "(0)", "(0)"} << QString();
    }
    void totais()
    {
        QFETCH(QStringList, mono);
        QFETCH(QStringList, aliquotas);
        QFETCH(QStringList, itens);
        QFETCH(QStringList, marcas);
        QFETCH(QStringList, totais);
        QFETCH(QStringList, contadores);
        QFETCH(QString, mensagem);
        BancoTeste b;
        const int projeto = novoProjeto(b);
        // Gets 50 % rates for the same month, so a lookup that ignored the project would change
        // the saving visibly.
        const int outro = novoProjeto(b);
        insereMono(b, mono);
        // Another project's rates are never used.
        b.executa(QStringLiteral("insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) values (%1, '2019', '03', 50, 50)").arg(outro));
        for (const QString &a : aliquotas) {
            const QStringList c = a.split(u'|');
            // Year and month are quoted and go in as text, while the rates are pasted as bare SQL
            // numbers.
            b.executa(QStringLiteral("insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) values (%1, '%2', '%3', %4, %5)")
                          .arg(projeto).arg(c[0], c[1], c[2], c[3]));
        }
        ModeloItens m;
        enche(m, itens);
        // Must come after insereMono, or the table would hold the rows shipped with the database.
        const TabelaMono t(carregarNCM());
        const ResultadoPrevia r = calculaPrevia(m, t, projeto);
        QCOMPARE(marcasDe(m), marcas);
        const TotaisPrevia tx = textosDaPrevia(r);
        QCOMPARE((QStringList{tx.itens, tx.bruto, tx.mono, tx.percentual, tx.economia}), totais);
        QCOMPARE((QStringList{tx.contadores[0], tx.contadores[1], tx.contadores[2], tx.contadores[3]}), contadores);
        QCOMPARE(mensagemDaPrevia(r), mensagem);
        // The closing message is returned as text and not shown, so the gravador stays empty even
        // in cases that have one.
        QCOMPARE(b.gravador.textos(), QStringList());
    }

    // A pass that cannot read something stops there: marks set before it stay.
    void falhaParaAPassagem_data()
    {
        QTest::addColumn<QStringList>("mono");
        QTest::addColumn<QString>("aliquota");
        QTest::addColumn<QStringList>("itens");
        QTest::addColumn<QStringList>("marcas");
        // The bad start date does no harm until an item matches its row. The first item is marked
        // 1, the second meets the date and throws, and the third is never looked at.
        QTest::newRow("início inválido")
            << QStringList{"2710|01/05/2008|||N", "3401|maio/2008|||N"} << QString()
            << QStringList{"27101932|1,00|201903", "34011190|1,00|201903", "27101932|1,00|201903"} << QStringList{"1", "0", "0"};
        // The first item matches nothing, so no rate is read for it. The second gets its mark
        // before the rate is read, which is why it shows 1 although the pass failed on it.
        QTest::newRow("alíquota em texto")
            << MONO_EXEMPLO << QStringLiteral("'um'") << QStringList{"99999999|1,00|201903", "27101932|1,00|201903", "27101932|1,00|201903"}
            << QStringList{"0", "1", "0"};
    }
    void falhaParaAPassagem()
    {
        QFETCH(QStringList, mono);
        QFETCH(QString, aliquota);
        QFETCH(QStringList, itens);
        QFETCH(QStringList, marcas);
        BancoTeste b;
        const int projeto = novoProjeto(b);
        insereMono(b, mono);
        if (!aliquota.isEmpty())
            b.executa(QStringLiteral("insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) values (%1, '2019', '03', %2, 1)").arg(projeto).arg(aliquota));
        ModeloItens m;
        enche(m, itens);
        const TabelaMono t(carregarNCM());
        // The table is built outside this check, so the exception has to come from the pass itself
        // and not from loading the table.
        QVERIFY_THROWS_EXCEPTION(ErroConversao, calculaPrevia(m, t, projeto));
        QCOMPARE(marcasDe(m), marcas);
    }
};

QTEST_GUILESS_MAIN(TstPrevia)
#include "tst_previa.moc"
