// The consolidated claim of a project with PGDAS-D extracts: the revenue the
// extract already declared as monophasic is taken off before the rate, and
// months whose RBT12 is known are valued tax by tax as the DAS computes them.
#include "apoio_relatorios.h"

#include "reports/consolidado.h"
#include "reports/saida_relatorio.h"

#include <QTemporaryDir>

using namespace relatorio;

class TstConsolidadoExtrato : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoTeste> banco;
    int proj = 0;

    void extrato(const QString &ano, const QString &mes, const QString &rbt12, const QString &rpa, const QString &mono,
                 bool pago = true)
    {
        banco->executa(QStringLiteral("insert into PGDAS (PROJETO, ANO, MES, ORIGEM, RBT12, RPA, MONOFASICA, DECLARACAO, "
                                      "SEQUENCIA, RETIFICADORA, DAS, VENCIMENTO, PAGO, DATA_PAGAMENTO) values "
                                      "(%1, '%2', '%3', 'E', %4, %5, %6, '49046940%2%3001', 1, 'N', '07202625312345678', "
                                      "'2026-09-21', '%7', %8)")
                           .arg(proj)
                           .arg(ano, mes, rbt12, rpa, mono, pago ? QStringLiteral("S") : QStringLiteral("N"),
                                pago ? QStringLiteral("'2026-09-18'") : QStringLiteral("null")));
    }
    void lista(const QString &ano, const QString &mes, const QString &rbt12)
    {
        banco->executa(QStringLiteral("insert into PGDAS (PROJETO, ANO, MES, ORIGEM, RBT12) values (%1, '%2', '%3', 'L', %4)")
                           .arg(proj)
                           .arg(ano, mes, rbt12));
    }

    std::shared_ptr<Documento> prepara(const QString &de, const QString &ate, consolidado::Apuracao *a)
    {
        const QStringList d = de.split(u'-'), t = ate.split(u'-');
        relatorio::TextosPerito perito;
        relatorio::setaPerito(perito);
        return consolidado::prepara(proj, d.value(0), d.value(1), t.value(0), t.value(1), perito, a);
    }

private Q_SLOTS:
    void init()
    {
        banco = std::make_unique<BancoTeste>();
        proj = apoio::projeto(*banco);
        apoio::perito(*banco);
    }
    void cleanup() { banco.reset(); }

    void valorDoMes_data()
    {
        QTest::addColumn<QString>("pis");
        QTest::addColumn<QString>("cofins");
        QTest::addColumn<bool>("comExtrato");
        QTest::addColumn<QString>("segregada");
        QTest::addColumn<QString>("linha");

        // RBT12 528.600,95: effective rate 6,877984 %, shares 0,19 and 0,88. RPA
        // 44.114,00 of which the extract segregated 2.000,00; 42.988,00 found
        // monophasic, so the base is 40.988,00. The DAS taxed 42.114,00; without the
        // base it would have taxed 1.126,00: PIS 79,95 - 2,14 = 77,81 and COFINS
        // 369,03 - 9,87 = 359,16, in all 436,97.
        QTest::newRow("extrato, alíquotas do RBT12") << "0.19" << "0.88" << true << "2000"
                                                      << "08/2026\t1\t42.988,00\t44.114,00\t2.000,00\t40.988,00\t0,88\t0,19\t1,07\t436,97";
        // typed rates keep today's formula, on the base: 1,10 x 40.988,00 / 100 = 450,868
        QTest::newRow("extrato, alíquotas digitadas") << "0.2" << "0.9" << true << "2000"
                                                       << "08/2026\t1\t42.988,00\t44.114,00\t2.000,00\t40.988,00\t0,90\t0,20\t1,10\t450,87";
        // more already segregated than found: nothing to claim
        QTest::newRow("segregada acima da encontrada") << "0.19" << "0.88" << true << "43000"
                                                        << "08/2026\t1\t42.988,00\t44.114,00\t43.000,00\t0,00\t0,88\t0,19\t1,07\t0,00";
        // a list, no extract: the direct product with the exact shares,
        // PIS 81,61 and COFINS 376,68 on 42.988,00 (0,19 + 0,88 would give 459,97)
        QTest::newRow("lista de RBT12") << "0.19" << "0.88" << false << ""
                                        << "08/2026\t1\t42.988,00\t0,88\t0,19\t1,07\t458,29";
    }
    void valorDoMes()
    {
        QFETCH(QString, pis);
        QFETCH(QString, cofins);
        QFETCH(bool, comExtrato);
        QFETCH(QString, segregada);
        QFETCH(QString, linha);
        apoio::aliquota(*banco, proj, "2026", "08", pis, cofins);
        apoio::item(*banco, proj, "NFE", "202608", "OLEO", "42988");
        if (comExtrato) extrato("2026", "08", "528600.95", "44114", segregada);
        else lista("2026", "08", "528600.95");
        consolidado::Apuracao a;
        QVERIFY(prepara("2026-08", "2026-08", &a));
        QCOMPARE(a.comExtrato, comExtrato);
        QCOMPARE(consolidado::linhasTsv(a).first(), linha);
    }

    void semPagamentoConfirmado()
    {
        apoio::aliquota(*banco, proj, "2026", "07", "0.19", "0.88");
        apoio::aliquota(*banco, proj, "2026", "08", "0.19", "0.88");
        apoio::item(*banco, proj, "NFE", "202607", "JUL", "1000");
        apoio::item(*banco, proj, "NFE", "202608", "AGO", "42988");
        apoio::item(*banco, proj, "NFE", "202609", "SET", "10");
        extrato("2026", "08", "528600.95", "44114", "0", false);
        consolidado::Apuracao a;
        const auto doc = prepara("2026-07", "2026-09", &a);
        QVERIFY(doc);
        QVERIFY(a.semPagamento);
        // the value stays; PIS 83,74 - 2,14 and COFINS 386,55 - 9,87
        QCOMPARE(consolidado::linhasTsv(a), (QStringList{"07/2026\t1\t1.000,00\t\t0,00\t1.000,00\t0,88\t0,19\t1,07\t10,70",
                                                          "08/2026\t1\t42.988,00\t44.114,00\t0,00\t42.988,00\t0,88\t0,19\t1,07\t458,28",
                                                          "09/2026\t1\t10,00\t\t0,00\t10,00\t\t\t\tSEM ALÍQUOTA",
                                                          "TOTAL\t2\t43.988,00\t0,00\t43.988,00\t468,98"}));
        QTemporaryDir d;
        const QString pdf = d.filePath(QStringLiteral("c.pdf"));
        salvaPdf(*doc, pdf);
        const QString texto = apoio::simples(apoio::paginasPdf(pdf).join(u' '));
        QVERIFY2(texto.contains(QStringLiteral("JÁ SEGREGADA")), qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("08/2026*")), qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("* pagamento do DAS não confirmado no extrato")), qPrintable(texto));
        QVERIFY(!texto.contains(QStringLiteral("07/2026*")));
    }

    // Updated by SELIC the claim still shows what the extract took off, and explains its mark.
    void atualizadoPelaSelic()
    {
        apoio::aliquota(*banco, proj, "2026", "07", "0.19", "0.88");
        apoio::aliquota(*banco, proj, "2026", "08", "0.19", "0.88");
        apoio::item(*banco, proj, "NFE", "202607", "JUL", "1000");
        apoio::item(*banco, proj, "NFE", "202608", "AGO", "42988");
        extrato("2026", "08", "528600.95", "44114", "988", false);
        banco->executa(QStringLiteral("insert into SELIC (ANOMES, TAXA) values ('202608', 0.5), ('202609', 0.5)"));
        relatorio::TextosPerito perito;
        relatorio::setaPerito(perito);
        consolidado::Apuracao a;
        const auto doc = consolidado::prepara(proj, "2026", "07", "2026", "08", consolidado::AtualizacaoSelic{"2026", "10"},
                                              perito, &a);
        QVERIFY(doc);
        QCOMPARE(banco->gravador.textos(), QStringList());
        QVERIFY(a.comExtrato && a.semPagamento);
        QTemporaryDir d;
        const QString pdf = d.filePath(QStringLiteral("c.pdf"));
        salvaPdf(*doc, pdf);
        const QString texto = apoio::simples(apoio::paginasPdf(pdf).join(u' '));
        for (const char *t : {"SEGREGADA", "BASE", "SELIC %", "ATUALIZADO", "08/2026*", "988,00", "42.000,00",
                              "* pagamento do DAS não confirmado no extrato"})
            QVERIFY2(texto.contains(QString::fromUtf8(t)), qPrintable(QString::fromUtf8(t) + u'\n' + texto));

        salvaExcel(*doc, d.filePath(QStringLiteral("c.xlsx")));
        const auto cs = apoio::celulas(d.filePath(QStringLiteral("c.xlsx")));
        QStringList titulos;
        QString ref = apoio::onde(cs, QStringLiteral("MÊS/ANO"));
        for (int i = 0; i < 12; ++i, ref = apoio::aDireita(ref)) titulos << cs.value(ref).valor;
        QCOMPARE(titulos, (QStringList{"MÊS/ANO", "ITENS", "FATURAMENTO MONOFÁSICO", "RECEITA DECLARADA", "JÁ SEGREGADA", "BASE",
                                       "COFINS%", "PIS%", "TOTAL%", "VALOR A DESONERAR", "SELIC %", "VALOR ATUALIZADO"}));
    }

    // Without extracts nothing of the new columns shows.
    void semExtratoComoHoje()
    {
        apoio::aliquota(*banco, proj, "2026", "08", "0.2", "0.9");
        apoio::item(*banco, proj, "NFE", "202608", "OLEO", "100");
        consolidado::Apuracao a;
        const auto doc = prepara("2026-08", "2026-08", &a);
        QVERIFY(doc);
        QCOMPARE(consolidado::linhasTsv(a), (QStringList{"08/2026\t1\t100,00\t0,90\t0,20\t1,10\t1,10", "TOTAL\t1\t100,00\t1,10"}));
        QTemporaryDir d;
        const QString pdf = d.filePath(QStringLiteral("c.pdf"));
        salvaPdf(*doc, pdf);
        QVERIFY(!apoio::paginasPdf(pdf).join(u' ').contains(QStringLiteral("SEGREGADA")));
    }
};

QTEST_MAIN(TstConsolidadoExtrato)
#include "tst_consolidado_extrato.moc"
