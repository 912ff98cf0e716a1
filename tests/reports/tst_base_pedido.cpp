// The claim base of a month, the one computation the monthly result, the
// consolidated claim and the retification mirror share: returns carried, the
// revenue the extract already segregated, the declared revenue as a ceiling.
#include "apoio_relatorios.h"
#include "reports/base_pedido.h"
#include "reports/consolidado.h"
#include "reports/resultado.h"
#include "tables/pgdas.h"

#include "base/formatos.h"

#include <QTest>

using basePedido::Base;
using basePedido::Declarado;

namespace {

Decimal d(const char *s) { return *Decimal::le(std::string_view(s)); }

// The texts of a document's summary band, joined.
QString resumo(const relatorio::Documento &doc)
{
    QStringList r;
    for (int p = 0; p < doc.paginas(); ++p)
        for (const auto &c : doc.colocacoes(p))
            if (c.faixa == relatorio::Documento::Faixa::Resumo) r << doc.textos(c, p);
    return r.join(u' ');
}

}

class TstBasePedido : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void calcula_data()
    {
        QTest::addColumn<QString>("doMes");
        QTest::addColumn<QString>("anterior");     // returns of earlier months still to deduct
        QTest::addColumn<QString>("rpa");          // empty: no extract
        QTest::addColumn<QString>("segregada");
        // compensado, excedente, notas, limite, base
        QTest::addColumn<QStringList>("passos");
        QTest::addColumn<bool>("notasAcima");
        QTest::addColumn<bool>("limitada");

        QTest::newRow("sem extrato") << "1000" << "0" << "" << "" << QStringList{"0", "0", "1000", "0", "1000"} << false << false;
        QTest::newRow("sem extrato, devoluções anteriores")
            << "1000" << "300" << "" << "" << QStringList{"300", "0", "700", "0", "700"} << false << false;
        QTest::newRow("extrato com receita segregada")
            << "1000" << "0" << "5000" << "200" << QStringList{"0", "0", "1000", "4800", "800"} << false << false;
        // the tour's case: notes of 411 mil against a declaration of 177 mil
        QTest::newRow("notas acima da RPA") << "411000" << "0" << "177000" << "0"
                                            << QStringList{"0", "0", "411000", "177000", "177000"} << true << true;
        QTest::newRow("notas acima da RPA, com segregada") << "411000" << "0" << "177000" << "100000"
                                                           << QStringList{"0", "0", "411000", "77000", "77000"} << true
                                                           << true;
        QTest::newRow("notas iguais à RPA") << "5000" << "0" << "5000" << "1000"
                                            << QStringList{"0", "0", "5000", "4000", "4000"} << false << false;
        QTest::newRow("segregada acima das notas") << "500" << "0" << "5000" << "800"
                                                   << QStringList{"0", "0", "500", "4200", "0"} << false << false;
        QTest::newRow("extrato sem receita declarada") << "100" << "0" << "0" << "0"
                                                       << QStringList{"0", "0", "100", "0", "0"} << true << true;
        QTest::newRow("devoluções acima das vendas")
            << "-300" << "50" << "" << "" << QStringList{"0", "350", "0", "0", "0"} << false << false;
        QTest::newRow("devoluções acima das vendas, com extrato")
            << "-300" << "0" << "1000" << "0" << QStringList{"0", "300", "0", "1000", "0"} << false << false;
        QTest::newRow("devoluções anteriores acima das vendas do mês")
            << "200" << "500" << "1000" << "0" << QStringList{"200", "300", "0", "1000", "0"} << false << false;
    }
    void calcula()
    {
        QFETCH(QString, doMes);
        QFETCH(QString, anterior);
        QFETCH(QString, rpa);
        QFETCH(QString, segregada);
        QFETCH(QStringList, passos);
        QFETCH(bool, notasAcima);
        QFETCH(bool, limitada);
        std::optional<Declarado> extrato;
        if (!rpa.isEmpty()) extrato = Declarado{d(qPrintable(rpa)), d(qPrintable(segregada))};
        const Base b = basePedido::calcula(d(qPrintable(doMes)), d(qPrintable(anterior)), extrato);
        const QStringList obtidos{b.compensado.textoPonto(0), b.excedente.textoPonto(0), b.notas.textoPonto(0),
                                  b.limite.textoPonto(0), b.base.textoPonto(0)};
        QCOMPARE(obtidos, passos);
        QCOMPARE(b.temExtrato, !rpa.isEmpty());
        QCOMPARE(b.notasAcima, notasAcima);
        QCOMPARE(b.limitada(), limitada);
        // what the month does not absorb carries on, and nothing is lost or counted twice
        QCOMPARE(b.notas - b.excedente, b.doMes - d(qPrintable(anterior)));
        QVERIFY(b.base <= b.notas);
        if (b.temExtrato) QVERIFY(b.base <= b.limite);
    }

    // The months of a range from the database: returns carried from before the
    // range and through it, extracts but not RBT12 lists.
    void doProjeto()
    {
        BancoTeste banco;
        const int p = apoio::projeto(banco);
        apoio::item(banco, p, "NFE", "202012", "ANTES", "100");
        apoio::item(banco, p, "NFE", "202012", "DEVOLUCAO", "-600");   // 500 carried into the range
        apoio::item(banco, p, "NFE", "202101", "JAN", "300");          // all deducted, 200 carried on
        apoio::item(banco, p, "NFE", "202102", "FEV", "5000");         // 200 deducted; extract: RPA 3000, 1000 segregated
        apoio::item(banco, p, "NFE", "202103", "MAR", "800");          // a list: no declaration
        apoio::item(banco, p, "NFE", "202103", "MAR", "80", "N");      // not monophasic
        apoio::item(banco, p, "NFE", "202104", "ABR", "999");          // after the range
        banco.executa(QStringLiteral("insert into PGDAS (PROJETO, ANO, MES, ORIGEM, RBT12, RPA, MONOFASICA) values "
                                     "(%1, '2021', '02', 'E', 100000, 3000, 1000), (%1, '2021', '03', 'L', 100000, null, null)")
                          .arg(p));
        const basePedido::Meses m = basePedido::doProjeto(p, QStringLiteral("202101"), QStringLiteral("202103"));
        QCOMPARE(m.excedenteAnterior, d("500"));
        QCOMPARE(m.excedenteFinal, Decimal());
        QCOMPARE(m.meses.size(), 3);
        QCOMPARE(m.meses[0].anomes, QStringLiteral("202101"));
        QCOMPARE(m.meses[0].base.compensado, d("300"));
        QCOMPARE(m.meses[0].base.base, Decimal());
        QCOMPARE(m.meses[1].itens, 1);
        QCOMPARE(m.meses[1].base.compensado, d("200"));
        QCOMPARE(m.meses[1].base.notas, d("4800"));
        QVERIFY(m.meses[1].base.notasAcima);
        QCOMPARE(m.meses[1].base.base, d("2000"));
        QVERIFY(!m.meses[2].base.temExtrato);
        QCOMPARE(m.meses[2].itens, 1);
        QCOMPARE(m.meses[2].base.base, d("800"));
    }

    // The amount on the base: typed rates as base x rate; the calculator's rates
    // of a known RBT12 tax by tax as the PGDAS-D computes them.
    void valora_data()
    {
        QTest::addColumn<QString>("origem");   // "E" extract, "L" list, "" none
        QTest::addColumn<QString>("pis");
        QTest::addColumn<QString>("cofins");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("porTributo");
        QTest::addColumn<QStringList>("passos");   // tributada, semBase, impostoTributada, impostoSemBase

        // RBT12 528.600,95 (shares 0,19 and 0,88), RPA 44.114,00 of which 2.000,00 segregated,
        // notes 42.988,00, base 40.988,00: the DAS taxed 42.114,00, and 1.126,00 without the
        // base: PIS 79,95 + COFINS 369,03 less PIS 2,14 + COFINS 9,87
        QTest::newRow("extrato, alíquotas do RBT12") << "E" << "0.19" << "0.88" << "436.97" << true
                                                     << QStringList{"42114", "1126", "448.98", "12.01"};
        // 1,10 x 40.988,00 / 100 = 450,868
        QTest::newRow("extrato, alíquotas digitadas") << "E" << "0.2" << "0.9" << "450.87" << false
                                                      << QStringList{"0", "0", "0", "0"};
        QTest::newRow("lista, alíquotas do RBT12") << "L" << "0.19" << "0.88" << "458.29" << true
                                                   << QStringList{"42988", "0", "458.29", "0"};
        QTest::newRow("sem registro") << "" << "0.19" << "0.88" << "459.97" << false << QStringList{"0", "0", "0", "0"};
    }
    void valora()
    {
        QFETCH(QString, origem);
        QFETCH(QString, pis);
        QFETCH(QString, cofins);
        QFETCH(QString, valor);
        QFETCH(bool, porTributo);
        QFETCH(QStringList, passos);
        pgdas::Registro r;
        r.ano = QStringLiteral("2026");
        r.mes = QStringLiteral("08");
        r.origem = origem;
        r.rbt12 = d("528600.95");
        std::optional<Declarado> extrato;
        if (origem == QLatin1String("E")) {
            r.rpa = d("44114");
            r.monofasica = d("2000");
            extrato = Declarado{r.rpa, r.monofasica};
        }
        const Base b = basePedido::calcula(d("42988"), Decimal(), extrato);
        const basePedido::Valor v = basePedido::valora(QStringLiteral("202608"), b, d(qPrintable(pis)),
                                                       d(qPrintable(cofins)), origem.isEmpty() ? nullptr : &r, 2);
        QCOMPARE(v.valor.textoPonto(2), d(qPrintable(valor)).textoPonto(2));
        QCOMPARE(v.porTributo, porTributo);
        QCOMPARE((QStringList{v.tributada.textoPonto(0), v.semBase.textoPonto(0), v.impostoTributada.textoPonto(2),
                              v.impostoSemBase.textoPonto(2)}),
                 (QStringList{passos[0], passos[1], d(qPrintable(passos[2])).textoPonto(2),
                              d(qPrintable(passos[3])).textoPonto(2)}));
        if (v.porTributo) QCOMPARE(v.impostoTributada - v.impostoSemBase, v.valor);
    }
    // The monthly result and the consolidated claim give a month the same
    // base and the same value, print the steps, and both warn of notes above
    // the declaration.
    void mesmoMesNosDoisRelatorios_data()
    {
        QTest::addColumn<QStringList>("itens");      // values of 2021-03, after 2021-02's
        QTest::addColumn<QString>("fevereiro");      // the February sum (returns negative)
        QTest::addColumn<QString>("rpa");            // empty: no extract
        QTest::addColumn<QString>("segregada");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("valor");          // at 3,00 + 0,60
        QTest::addColumn<bool>("acima");

        QTest::newRow("sem extrato") << QStringList{"1000", "500"} << "10" << "" << "" << "1500" << "54.00" << false;
        QTest::newRow("extrato com receita segregada")
            << QStringList{"1000", "500"} << "10" << "9000" << "300" << "1200" << "43.20" << false;
        // the tour's month: notes of 411 mil against 177 mil declared
        QTest::newRow("notas acima da RPA")
            << QStringList{"411000"} << "10" << "177000" << "0" << "177000" << "6372.00" << true;
        // February's returns exceed its sales by 400: deducted from March
        QTest::newRow("devoluções acima das vendas")
            << QStringList{"1000"} << "-400" << "" << "" << "600" << "21.60" << false;
    }
    void mesmoMesNosDoisRelatorios()
    {
        QFETCH(QStringList, itens);
        QFETCH(QString, fevereiro);
        QFETCH(QString, rpa);
        QFETCH(QString, segregada);
        QFETCH(QString, base);
        QFETCH(QString, valor);
        QFETCH(bool, acima);
        BancoTeste banco;
        const int p = apoio::projeto(banco);
        apoio::perito(banco);
        apoio::aliquota(banco, p, "2021", "03", "0.6", "3");
        apoio::item(banco, p, "NFE", "202102", "FEV", fevereiro);
        for (const QString &v : itens) apoio::item(banco, p, "NFE", "202103", "MAR", v);
        if (!rpa.isEmpty())
            banco.executa(QStringLiteral("insert into PGDAS (PROJETO, ANO, MES, ORIGEM, RBT12, RPA, MONOFASICA, PAGO) "
                                         "values (%1, '2021', '03', 'E', 900000, %2, %3, 'S')")
                              .arg(p)
                              .arg(rpa, segregada));
        relatorio::TextosPerito perito;
        resultado::Figuras f;
        const auto mensal = resultado::prepara(p, QStringLiteral("2021"), QStringLiteral("03"), perito, &f);
        QVERIFY(mensal);
        consolidado::Apuracao a;
        const auto cons = consolidado::prepara(p, "2021", "03", "2021", "03", perito, &a);
        QVERIFY(cons);
        QCOMPARE(a.meses.size(), 1);
        const consolidado::Mes &m = a.meses[0];

        QCOMPARE(f.base.base, d(qPrintable(base)));
        QCOMPARE(m.passos.base, d(qPrintable(base)));
        QCOMPARE(f.v.arredondado(2), d(qPrintable(valor)));
        QCOMPARE(m.valor, d(qPrintable(valor)));

        // the printed steps: the monthly summary shows the base and what led to it
        const resultado::TextosFiguras t = resultado::textos(f);
        QCOMPARE(t.base, formatos::formata(relatorio::MASCARA_VALOR, d(qPrintable(base))));
        QCOMPARE(t.declarada.isEmpty(), rpa.isEmpty());
        const QString textoMensal = resumo(*mensal);
        QVERIFY2(textoMensal.contains(t.base) && textoMensal.contains(t.devolucoes), qPrintable(textoMensal));
        // the claim's line: BASE x TOTAL% / 100 is its value
        const QStringList linha = consolidado::linhasTsv(a).first().split(u'\t');
        QVERIFY(linha.contains(t.base));
        QCOMPARE(linha.last(), t.v);

        const QString aviso = QStringLiteral("acima de toda a receita declarada no PGDAS-D");
        QCOMPARE(textoMensal.contains(aviso), acima);
        QCOMPARE(resumo(*cons).contains(aviso), acima);
        QCOMPARE(a.notasAcima, acima);
    }

    // A month out of time keeps its base printed and leaves the totals.
    void prescritoMostraABase()
    {
        BancoTeste banco;
        const int p = apoio::projeto(banco);
        apoio::aliquota(banco, p, "2019", "01", "0.6", "3");
        apoio::aliquota(banco, p, "2024", "01", "0.6", "3");
        apoio::item(banco, p, "NFE", "201901", "ANTIGO", "2000");
        apoio::item(banco, p, "NFE", "202401", "NOVO", "1000");
        banco.executa(QStringLiteral("insert into PGDAS (PROJETO, ANO, MES, ORIGEM, RBT12, RPA, MONOFASICA, PAGO, "
                                     "DATA_PAGAMENTO) values (%1, '2019', '01', 'E', 900000, 1500, 100, 'S', '2019-02-20')")
                          .arg(p));
        for (int ano = 2019; ano <= 2025; ++ano)
            for (int mes = 1; mes <= 12; ++mes)
                banco.executa(QStringLiteral("insert or replace into SELIC (ANOMES, TAXA) values ('%1%2', 0.5)")
                                  .arg(ano)
                                  .arg(mes, 2, 10, QLatin1Char('0')));
        relatorio::TextosPerito perito;
        consolidado::Apuracao a;
        const auto doc = consolidado::prepara(p, "2019", "01", "2024", "01", consolidado::AtualizacaoSelic{"2025", "06"},
                                              perito, &a);
        QVERIFY(doc);
        QCOMPARE(a.meses.size(), 2);
        QVERIFY(a.meses[0].prescrito);
        QCOMPARE(a.meses[0].passos.base, d("1400"));
        const QStringList linhas = consolidado::linhasTsv(a);
        QCOMPARE(linhas[0], QStringLiteral("01/2019\t1\t2.000,00\t1.500,00\t100,00\t1.400,00\t3,00\t0,60\t3,60\t50,40\tPRESCRITO"));
        // the totals hold January 2024 only
        QVERIFY2(linhas.last().startsWith(QStringLiteral("TOTAL\t1\t1.000,00\t0,00\t1.000,00\t36,00\t")), qPrintable(linhas.last()));
        QVERIFY(resumo(*doc).contains(QStringLiteral("acima de toda a receita declarada")));
    }
};

QTEST_MAIN(TstBasePedido)
#include "tst_base_pedido.moc"
