// quiranto-cli espelho, run as a user would, from a copy beside its own
// database: the lines per period on stdout, the warnings on stderr.
#include "apoio_relatorios.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

// Checks the espelho subcommand from end to end: a small tax case is written to the database
// beside an installed copy of the program, and each run's stdout, stderr and exit status are
// compared with exact text. initTestCase has to succeed first, since the table of cases and the
// file test both use the program path and the rows it leaves in the shared temporary folder.
// Across the cases, status 0 goes with an empty stderr, 1 with warnings or a refusal, and 2 with
// the usage text. Status 1 does not imply an empty stdout: periods that merely raise warnings
// still get their lines.
class TstCliEspelho : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Empty until initTestCase fills it, so roda cannot be used earlier.
    QString cli;

    using Saida = TextoCli;
    Saida roda(const QStringList &args) { return rodaCliTexto(cli, args, dir.path()); }

private Q_SLOTS:
    // A failed QVERIFY leaves this function at once and Qt Test then skips the remaining tests, so
    // no command runs against a half-filled database.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        cli = instalaCli(dir.path());
        {
            auto cn = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            cn.setDatabaseName(bancoDoCli(dir.path()));
            QVERIFY(cn.open());
            QSqlQuery q(cn);
            // 07/2026 without an extract; 08/2026 declared without qualifiers;
            // 09/2026 declared as the shared reference but 2.988,00 of notes
            // missing; 10/2026 with an item saved before its facts were kept
            const char *extrato = "insert into PGDAS (PROJETO, ANO, MES, ORIGEM, RBT12, RPA, MONOFASICA, DECLARACAO, "
                                  "SEQUENCIA, RETIFICADORA, DAS, VENCIMENTO, PAGO, DATA_PAGAMENTO) values "
                                  "(1, '2026', '%1', 'E', 528600.95, 44114, 0, '1122233320260%1001', 1, 'N', "
                                  "'0720262531234567%1', '2026-%2-21', 'S', '2026-%2-18')";
            // The extract template takes a period's month and the month after it: 08 and 09 give
            // tax due on 2026-09-21 and paid on 2026-09-18, the date the SELIC cases start from.
            // All three extracts declare 44114. The activities of August and October are "Sem",
            // with COFINS, PIS and ICMS charged on the whole amount; September's is "Com", and its
            // two PGDAS_PARCELA rows, 1126 and 42988, add up to the same 44114.
            QStringList sql{
                "insert into PERICIA (TITULO, CNPJ) values ('A', '11222333000181')",
                QString::fromLatin1(extrato).arg("08", "09"),
                QString::fromLatin1(extrato).arg("09", "10"),
                QString::fromLatin1(extrato).arg("10", "11"),
                "insert into PGDAS_ATIVIDADE (ID, PROJETO, ANO, MES, ESTABELECIMENTO, ORDEM, ATIVIDADE, RECEITA, IRPJ, "
                "CSLL, COFINS, PIS, CPP, ICMS, IPI, ISS, TOTAL) values "
                "(1, 1, '2026', '08', '11222333000181', 1, 'Revenda de mercadorias, exceto para o exterior - Sem "
                "substituição tributária/tributação monofásica/antecipação com encerramento de tributação', 44114, "
                "166.88, 106.20, 386.55, 83.74, 1274.34, 1016.44, 0, 0, 3034.15),"
                "(2, 1, '2026', '09', '11222333000181', 1, 'Revenda de mercadorias, exceto para o exterior - Com "
                "substituição tributária/tributação monofásica/antecipação com encerramento de tributação', 44114, "
                "166.88, 106.19, 9.87, 2.14, 1274.35, 0, 0, 0, 1559.43),"
                "(3, 1, '2026', '10', '11222333000181', 1, 'Revenda de mercadorias, exceto para o exterior - Sem "
                "substituição tributária/tributação monofásica/antecipação com encerramento de tributação', 44114, "
                "166.88, 106.20, 386.55, 83.74, 1274.34, 1016.44, 0, 0, 3034.15)",
                "insert into PGDAS_PARCELA (ATIVIDADE, NUMERO, VALOR, ST_ICMS, MONO) values "
                "(2, 1, 1126, 'S', 'N'), (2, 2, 42988, 'S', 'S')",
                "insert into QUIRANTO (PERICIA, TIPO, ANOMES, CODPROD, DESCRICAO, NCM, VALOR, MONO, NNFE, "
                "ESTABELECIMENTO, ICMSST) values "
                "(1, 'NFE', '202607', 'A', 'OLEO', '27101932', 50, 'S', '1', '11222333000181', 'N'),"
                "(1, 'NFE', '202608', 'B', 'PNEU', '40111000', 1126, 'N', '2', '11222333000181', 'S'),"
                "(1, 'NFE', '202608', 'C', 'OLEO', '27101932', 42988, 'S', '3', '11222333000181', 'S'),"
                "(1, 'NFE', '202609', 'B', 'PNEU', '40111000', 1126, 'N', '4', '11222333000181', 'S'),"
                "(1, 'NFE', '202609', 'C', 'OLEO', '27101932', 40000, 'S', '5', '11222333000181', 'S'),"
                "(1, 'NFE', '202610', 'C', 'OLEO', '27101932', 44114, 'S', '6', null, null)",
                "delete from SELIC",
                "insert into SELIC (ANOMES, TAXA) values ('202610', 0.5), ('202611', 0.75)",
            };
            // These statements create no table, so the schema must already be in the database. The
            // PERICIA row names no ID, while the later rows and the --projeto 1 arguments count on
            // it being 1. SELIC is emptied before its two rates go in, which guarantees that
            // 12/2026 has none for the missing-rate case.
            for (const QString &s : sql) QVERIFY2(q.exec(s), qPrintable(q.lastError().text() + u' ' + s));
        }
        // The block above has already destroyed the query and the connection object. Qt warns that
        // the connection is still in use if either is alive when it is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    }

    // Qt Test calls this before comandos, which then runs once per row. In err, each entry is one
    // line of stderr, an empty list means silence, and a lone "*" means that only the start of the
    // usage text is checked.
    void comandos_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QStringList>("err");

        // In the EST line, the 1126 with ICMS-ST alone and the 42988 that is also MONO are the
        // second and fourth amounts; the notes' sum and the declared revenue close the line. A
        // TRIB line gives the declared tax, the recomputed one and the first minus the second: for
        // COFINS, 386,55 - 9,87 = 376,68. A negative difference therefore means that more is due
        // than was declared.
        const QString agosto = QStringLiteral(
            "EST\t08/2026\t11.222.333/0001-81\t0,00\t1.126,00\t0,00\t42.988,00\t44.114,00\t44.114,00\n"
            "TRIB\t08/2026\tIRPJ\t166,88\t166,88\t0,00\n"
            "TRIB\t08/2026\tCSLL\t106,20\t106,19\t0,01\n"
            "TRIB\t08/2026\tCOFINS\t386,55\t9,87\t376,68\n"
            "TRIB\t08/2026\tPIS\t83,74\t2,14\t81,60\n"
            "TRIB\t08/2026\tCPP\t1.274,34\t1.274,35\t-0,01\n"
            "TRIB\t08/2026\tICMS\t1.016,44\t0,00\t1.016,44\n");
        // the 2.988,00 the notes lack are keyed as plain resale and taxed so
        const QString setembro = QStringLiteral(
            "EST\t09/2026\t11.222.333/0001-81\t0,00\t1.126,00\t0,00\t40.000,00\t41.126,00\t44.114,00\n"
            "TRIB\t09/2026\tIRPJ\t166,88\t166,88\t0,00\n"
            "TRIB\t09/2026\tCSLL\t106,19\t106,19\t0,00\n"
            "TRIB\t09/2026\tCOFINS\t9,87\t36,05\t-26,18\n"
            "TRIB\t09/2026\tPIS\t2,14\t7,81\t-5,67\n"
            "TRIB\t09/2026\tCPP\t1.274,35\t1.274,35\t0,00\n"
            "TRIB\t09/2026\tICMS\t0,00\t68,85\t-68,85\n");
        // Warnings come in period order, and a row below picks September's three by position with
        // mid(1, 3), so an entry added before them shifts that slice. The amounts follow from the
        // lines above: 44.114,00 - 41.126,00 = 2.988,00 and 26,18 + 5,67 = 31,85.
        const QStringList avisos{
            "07/2026: período não apurado. Sem extrato do PGDAS-D importado: importe o extrato do período em "
            "Alíquotas PIS/COFINS, IMPORTAR EXTRATOS PGDAS-D.",
            "09/2026: estabelecimento 11.222.333/0001-81: FALTAM ARQUIVOS XML — notas 41.126,00, declarado 44.114,00; "
            "a diferença de 2.988,00 vai como revenda sem substituição tributária/tributação monofásica (A).",
            "09/2026: a retificação aumenta o PIS e a COFINS devidos em 31,85: o período não entra no total a restituir.",
            "09/2026: a retificação aumenta o ICMS devido em 68,85.",
            "10/2026: período não apurado. Itens salvos sem o estabelecimento e o ICMS-ST: importe de novo os XML do mês.",
        };
        // August's credit adds the COFINS and PIS differences, 376,68 + 81,60 = 458,28, and keeps
        // ICMS in its own column; the one-cent differences of CSLL and CPP stay out. September's
        // negative amounts are printed but not netted, so TOTAL repeats August's figures.
        QTest::newRow("espelho") << QStringList{"espelho", "--projeto", "1", "--de", "2026-07", "--ate", "2026-10"} << 1
                                 << "SEM_EXTRATO\t07/2026\n" + agosto + "CRED\t08/2026\t458,28\t1.016,44\n" + setembro
                                        + "CRED\t09/2026\t-31,85\t-68,85\nREIMPORTAR\t10/2026\nTOTAL\t458,28\t1.016,44\n"
                                 << avisos;
        // paid 18/09/2026, claimed in 12/2026: 0,50 + 0,75 + 1,00; the month
        // whose retification raises what is due has nothing to update
        QTest::newRow("espelho com SELIC")
            << QStringList{"espelho", "--projeto", "1", "--de", "2026-08", "--ate", "2026-09", "--selic-ate", "2026-12"} << 1
            << agosto + "CRED\t08/2026\t458,28\t1.016,44\t2,25\t468,59\n" + setembro
                   + "CRED\t09/2026\t-31,85\t-68,85\t1,75\t0,00\nTOTAL\t458,28\t1.016,44\t468,59\n"
            << avisos.mid(1, 3);
        // August alone raises no warning, which is what brings the status down to 0 with the same
        // lines as before.
        QTest::newRow("um mês sem nada a dizer")
            << QStringList{"espelho", "--projeto", "1", "--de", "2026-08", "--ate", "2026-08"} << 0
            << agosto + "CRED\t08/2026\t458,28\t1.016,44\nTOTAL\t458,28\t1.016,44\n" << QStringList();
        // A payment in 09/2026 claimed in 01/2027 needs the rates of 10, 11 and 12/2026, and the
        // last is not in the table. The claim in 12/2026 above works without it because the
        // claim's own month counts as a flat 1,00: the sum is 2,25 and 458,28 x 1,0225 gives
        // 468,59. A missing rate stops the whole report, so stdout stays empty.
        QTest::newRow("falta taxa SELIC")
            << QStringList{"espelho", "--projeto", "1", "--de", "2026-08", "--ate", "2026-08", "--selic-ate", "2027-01"}
            << 1 << QString()
            << QStringList{"Falta na Tabela SELIC a taxa de 12/2026, necessária para atualizar o espelho até 01/2027. "
                           "Preencha a tabela em Tabela > Tabela SELIC: BAIXAR TABELA SELIC (série do Banco Central) ou "
                           "IMPORTAR ARQUIVO (na linha de comando, quiranto-cli selic importar ARQUIVO.csv)."};
        QTest::newRow("invertido") << QStringList{"espelho", "--projeto", "1", "--de", "2026-09", "--ate", "2026-08"} << 1
                                   << QString()
                                   << QStringList{"O período DE deve ser anterior ou igual ao período ATÉ."};
        // 2026-13 has the right shape and fails only on the month's range, so it gets a specific
        // message and status 1 instead of the usage text.
        QTest::newRow("mês inválido") << QStringList{"espelho", "--projeto", "1", "--de", "2026-13", "--ate", "2026-08"}
                                      << 1 << QString()
                                      << QStringList{"Informe o período do espelho: mês e ano em DE e em ATÉ."};
        QTest::newRow("SELIC inválida")
            << QStringList{"espelho", "--projeto", "1", "--de", "2026-08", "--ate", "2026-08", "--selic-ate", "2026-13"}
            << 1 << QString()
            << QStringList{"Informe em ATUALIZAR PELA SELIC ATÉ o mês e o ano do pedido, ou deixe os dois em branco."};
        // An unknown project is refused here, not reported as an empty result.
        QTest::newRow("projeto inexistente")
            << QStringList{"espelho", "--projeto", "9", "--de", "2026-08", "--ate", "2026-08"} << 1 << QString()
            << QStringList{"Projeto 9 não encontrado."};
        // A month not written as year, hyphen, month is a usage error with status 2, unlike the
        // out-of-range 2026-13 above.
        QTest::newRow("SELIC sem hífen")
            << QStringList{"espelho", "--projeto", "1", "--de", "2026-08", "--ate", "2026-08", "--selic-ate", "12/2026"}
            << 2 << QString() << QStringList{"*"};
        QTest::newRow("sem ATÉ") << QStringList{"espelho", "--projeto", "1", "--de", "2026-08"} << 2 << QString()
                                 << QStringList{"*"};
    }
    void comandos()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QStringList, err);
        const Saida s = roda(args);
        QCOMPARE(s.out, out);
        // The closing newline is added only when lines are expected; otherwise a silent command
        // would be required to print a blank line.
        if (err == QStringList{"*"}) QVERIFY2(s.err.startsWith(QStringLiteral("uso:")), qPrintable(s.err));
        else QCOMPARE(s.err, err.isEmpty() ? QString() : err.join(u'\n') + u'\n');
        QCOMPARE(s.status, status);
    }

    // --pdf and --xlsx write the report's files beside the lines.
    void arquivos()
    {
        const QString pdf = dir.filePath(QStringLiteral("e.pdf")), xlsx = dir.filePath(QStringLiteral("e.xlsx"));
        // August is the period without warnings, so status 0 can be required together with the
        // files.
        const Saida s = roda({"espelho", "--projeto", "1", "--de", "2026-08", "--ate", "2026-08", "--pdf", pdf, "--xlsx", xlsx});
        QCOMPARE(s.status, 0);
        QVERIFY(s.out.endsWith(QStringLiteral("TOTAL\t458,28\t1.016,44\n")));
        // The pages are joined first, so the checks hold whichever page a text falls on.
        const QString texto = apoio::simples(apoio::paginasPdf(pdf).join(u' '));
        QVERIFY2(texto.contains(QStringLiteral("ESPELHO DA RETIFICAÇÃO DO PGDAS-D")), qPrintable(texto.left(400)));
        QVERIFY(texto.contains(QStringLiteral("11.222.333/0001-81")));
        QVERIFY(texto.contains(QStringLiteral("458,28")));
        // Any cell is enough here; the figures themselves are looked up in the PDF text.
        QVERIFY(!apoio::celulas(xlsx).isEmpty());
    }
};

QTEST_MAIN(TstCliEspelho)
#include "tst_cli_espelho.moc"
