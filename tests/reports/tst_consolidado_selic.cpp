// The consolidated claim updated by SELIC: the SELIC % and the updated value of
// each month, the months out of time left out of every total, a missing rate
// stopping the report, and the PDF and the spreadsheet carrying the columns.
#include "apoio_relatorios.h"

#include "reports/consolidado.h"
#include "reports/saida_relatorio.h"

#include <QTemporaryDir>

using namespace relatorio;

class TstConsolidadoSelic : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoTeste> banco;
    int proj = 0;

    std::shared_ptr<Documento> prepara(const QString &de, const QString &ate, const QString &selic,
                                       consolidado::Apuracao *a = nullptr)
    {
        const QStringList d = de.split(u'-'), t = ate.split(u'-'), s = selic.split(u'-');
        relatorio::TextosPerito perito;
        relatorio::setaPerito(perito);
        return consolidado::prepara(proj, d.value(0), d.value(1), t.value(0), t.value(1),
                                    consolidado::AtualizacaoSelic{s.value(0), s.value(1)}, perito, a);
    }

    // 0,50 a month from 2020 to 2026, the published rates of 12/2024 to 04/2025.
    void taxas()
    {
        banco->executa(QStringLiteral("delete from SELIC"));
        for (int ano = 2020; ano <= 2026; ++ano)
            for (int mes = 1; mes <= 12; ++mes)
                banco->executa(QStringLiteral("insert into SELIC (ANOMES, TAXA) values ('%1%2', 0.5)")
                                   .arg(ano).arg(mes, 2, 10, QLatin1Char('0')));
        const char *publicadas[][2] = {{"202412", "0.93"}, {"202501", "1.01"}, {"202502", "0.99"},
                                       {"202503", "0.96"}, {"202504", "1.06"}};
        for (const auto &p : publicadas)
            banco->executa(QStringLiteral("update SELIC set TAXA = %1 where ANOMES = '%2'").arg(p[1], p[0]));
    }

    void fixture()
    {
        apoio::perito(*banco);
        taxas();
        for (const char *m : {"202105", "202106", "202411", "202412"})
            apoio::aliquota(*banco, proj, QString::fromLatin1(m).left(4), QString::fromLatin1(m).mid(4), "0.6", "3");
        apoio::item(*banco, proj, "NFE", "202105", "MAI21", "100");
        apoio::item(*banco, proj, "NFE", "202106", "JUN21", "200");
        apoio::item(*banco, proj, "NFE", "202410", "OUT24", "80");
        apoio::item(*banco, proj, "NFE", "202411", "NOV24", "1000");
        apoio::item(*banco, proj, "NFCE", "202412", "DEZ24", "500");
    }

private Q_SLOTS:
    void init()
    {
        banco = std::make_unique<BancoTeste>();
        proj = apoio::projeto(*banco);
    }
    void cleanup() { banco.reset(); }

    void linhas_data()
    {
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("ate");
        QTest::addColumn<QString>("selic");
        QTest::addColumn<QStringList>("esperado");
        // paid 12/2024 (due date of 11/2024), claimed 05/2025: 5,02 %; paid 01/2025: 4,01 %
        QTest::newRow("exemplo publicado") << "2024-10" << "2024-12" << "2025-05"
                                           << QStringList{"10/2024\t1\t80,00\t\t\t\tSEM ALÍQUOTA",
                                                          "11/2024\t1\t1.000,00\t3,00\t0,60\t3,60\t36,00\t5,02\t37,81",
                                                          "12/2024\t1\t500,00\t3,00\t0,60\t3,60\t18,00\t4,01\t18,72",
                                                          "TOTAL\t2\t1.500,00\t54,00\t56,53"};
        // paid 06/2021 and 07/2021: both in time in 06/2026 (60 and 59 months); 59 and
        // 58 rates of 0,50, the published ones of 12/2024 to 04/2025 (4,95) among them
        QTest::newRow("60 meses, no prazo") << "2021-05" << "2021-06" << "2026-06"
                                            << QStringList{"05/2021\t1\t100,00\t3,00\t0,60\t3,60\t3,60\t32,95\t4,79",
                                                           "06/2021\t1\t200,00\t3,00\t0,60\t3,60\t7,20\t32,45\t9,54",
                                                           "TOTAL\t2\t300,00\t10,80\t14,33"};
        // in 07/2026 the payment of 06/2021 is 61 months old: out of every total
        QTest::newRow("61 meses, prescrito") << "2021-05" << "2021-06" << "2026-07"
                                             << QStringList{"05/2021\t1\t100,00\t3,00\t0,60\t3,60\t3,60\tPRESCRITO",
                                                            "06/2021\t1\t200,00\t3,00\t0,60\t3,60\t7,20\t32,95\t9,57",
                                                            "TOTAL\t1\t200,00\t7,20\t9,57"};
        QTest::newRow("pedido no mês do pagamento") << "2024-12" << "2024-12" << "2025-01"
                                                    << QStringList{"12/2024\t1\t500,00\t3,00\t0,60\t3,60\t18,00\t1,00\t18,18",
                                                                   "TOTAL\t1\t500,00\t18,00\t18,18"};
    }
    void linhas()
    {
        QFETCH(QString, de);
        QFETCH(QString, ate);
        QFETCH(QString, selic);
        QFETCH(QStringList, esperado);
        fixture();
        consolidado::Apuracao a;
        QVERIFY(prepara(de, ate, selic, &a));
        QCOMPARE(banco->gravador.textos(), QStringList());
        QCOMPARE(consolidado::linhasTsv(a), esperado);
    }

    // Without the update the report is the one of today, whatever the table holds.
    void semAtualizacao()
    {
        fixture();
        consolidado::Apuracao a;
        QVERIFY(prepara("2021-05", "2021-06", "-", &a));
        QCOMPARE(consolidado::linhasTsv(a), (QStringList{"05/2021\t1\t100,00\t3,00\t0,60\t3,60\t3,60",
                                                         "06/2021\t1\t200,00\t3,00\t0,60\t3,60\t7,20",
                                                         "TOTAL\t2\t300,00\t10,80"}));
    }

    void recusas_data()
    {
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("ate");
        QTest::addColumn<QString>("selic");
        QTest::addColumn<QString>("apaga");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("falta um mês") << "2024-11" << "2024-12" << "2025-05" << "202503"
                                      << "Falta na Tabela SELIC a taxa de 03/2025, necessária para atualizar o consolidado "
                                         "até 05/2025. Preencha a tabela em Tabela > Tabela SELIC: BAIXAR TABELA SELIC "
                                         "(série do Banco Central) ou IMPORTAR ARQUIVO (na linha de comando, quiranto-cli "
                                         "selic importar ARQUIVO.csv).";
        QTest::newRow("faltam dois") << "2024-11" << "2024-12" << "2025-05" << "202502,202501"
                                     << "Faltam na Tabela SELIC as taxas de 01/2025, 02/2025, necessárias para atualizar o "
                                        "consolidado até 05/2025. Preencha a tabela em Tabela > Tabela SELIC: BAIXAR TABELA "
                                        "SELIC (série do Banco Central) ou IMPORTAR ARQUIVO (na linha de comando, "
                                        "quiranto-cli selic importar ARQUIVO.csv).";
        QTest::newRow("pago depois do pedido") << "2024-11" << "2024-12" << "2024-12" << ""
                                               << "O período 12/2024 tem o pagamento em 01/2025, depois de 12/2024: informe "
                                                  "em ATUALIZAR PELA SELIC ATÉ o mês do pedido, igual ou posterior ao "
                                                  "pagamento de cada período.";
        QTest::newRow("só o mês") << "2024-11" << "2024-12" << "-05" << "" << consolidado::MSG_SELIC_MES;
        QTest::newRow("mês 13") << "2024-11" << "2024-12" << "2025-13" << "" << consolidado::MSG_SELIC_MES;
    }
    void recusas()
    {
        QFETCH(QString, de);
        QFETCH(QString, ate);
        QFETCH(QString, selic);
        QFETCH(QString, apaga);
        QFETCH(QString, mensagem);
        fixture();
        for (const QString &m : apaga.split(u',', Qt::SkipEmptyParts))
            banco->executa(QStringLiteral("delete from SELIC where ANOMES = '%1'").arg(m));
        consolidado::Apuracao a;
        QVERIFY(!prepara(de, ate, selic, &a));
        QCOMPARE(banco->gravador.textos(), QStringList{mensagem});
        QCOMPARE(banco->gravador.registros[0].titulo, QStringLiteral("Quirantor 0.1"));
        QVERIFY(a.meses.isEmpty());
    }

    // A period out of time needs no rate: 07/2021 counts only for 05/2021, in
    // time in 06/2026 and out of time in 07/2026.
    void prescritoNaoPedeTaxa()
    {
        fixture();
        banco->executa(QStringLiteral("delete from SELIC where ANOMES = '202107'"));
        QVERIFY(!prepara("2021-05", "2021-06", "2026-06"));
        QVERIFY(banco->gravador.ultimoTexto().startsWith(QStringLiteral("Falta na Tabela SELIC a taxa de 07/2021,")));
        banco->gravador.limpa();
        consolidado::Apuracao a;
        QVERIFY(prepara("2021-05", "2021-06", "2026-07", &a));
        QCOMPARE(banco->gravador.textos(), QStringList());
        QVERIFY(a.meses.first().prescrito);
        QVERIFY(a.temPrescrito);
    }

    void arquivos()
    {
        fixture();
        const auto doc = prepara("2021-05", "2021-06", "2026-07");
        QVERIFY(doc);
        QTemporaryDir dir;
        salvaPdf(*doc, dir.filePath(QStringLiteral("c.pdf")));
        const QString t = apoio::simples(apoio::paginasPdf(dir.filePath(QStringLiteral("c.pdf"))).join(u' '));
        QVERIFY2(t.contains(QStringLiteral("SELIC ATÉ: 07/2026")), qPrintable(t));
        QVERIFY2(t.contains(QStringLiteral("05/2021 1 100,00 3,00 0,60 3,60 3,60 PRESCRITO")), qPrintable(t));
        QVERIFY2(t.contains(QStringLiteral("06/2021 1 200,00 3,00 0,60 3,60 7,20 32,95 9,57")), qPrintable(t));
        QVERIFY2(t.contains(QStringLiteral("TOTAL GERAL 1 200,00 7,20 9,57")), qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("SELIC % ATUALIZADO")));
        QVERIFY(t.contains(QStringLiteral("não entram no total geral")));

        salvaExcel(*doc, dir.filePath(QStringLiteral("c.xlsx")));
        const auto cs = apoio::celulas(dir.filePath(QStringLiteral("c.xlsx")));
        auto linha = [&](const QString &primeira) {
            QStringList r;
            QString ref = apoio::onde(cs, primeira);
            for (int i = 0; i < 9; ++i, ref = apoio::aDireita(ref))
                r << (cs.value(ref).numero ? QStringLiteral("#") : QString()) + cs.value(ref).valor;
            return r;
        };
        QCOMPARE(linha(QStringLiteral("MÊS/ANO")),
                 (QStringList{"MÊS/ANO", "ITENS", "FATURAMENTO MONOFÁSICO", "COFINS%", "PIS%", "TOTAL%",
                              "VALOR A DESONERAR", "SELIC %", "VALOR ATUALIZADO"}));
        QCOMPARE(linha(QStringLiteral("05/2021")), (QStringList{"05/2021", "#1", "#100", "#3", "#0.6", "#3.6", "#3.6", "PRESCRITO", ""}));
        QCOMPARE(linha(QStringLiteral("06/2021")), (QStringList{"06/2021", "#1", "#200", "#3", "#0.6", "#3.6", "#7.2", "#32.95", "#9.57"}));
    }
};

QTEST_MAIN(TstConsolidadoSelic)
#include "tst_consolidado_selic.moc"
