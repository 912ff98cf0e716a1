// quiranto-cli resultado / produtos / consolidado, run as a user would, from a
// copy beside its own database.
#include "apoio_relatorios.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

class TstCliRelatorios : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString cli;

    using Saida = TextoCli;
    Saida roda(const QStringList &args) { return rodaCliTexto(cli, args, dir.path()); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        cli = instalaCli(dir.path());
        const QString banco = bancoDoCli(dir.path());
        {
            auto cn = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            cn.setDatabaseName(banco);
            QVERIFY(cn.open());
            QSqlQuery q(cn);
            for (const char *sql : {
                     "insert into PERICIA (TITULO) values ('A')",
                     "insert into PERITO (NOME, CATEGORIA, CONSELHO, UF, REGISTRO) values ('MARIA', 'CONTADOR', 'CRC', 'GO', '1')",
                     "insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) values (1, '2023', '01', 0.6, 3)",
                     "insert into QUIRANTO (PERICIA, TIPO, ANOMES, CODPROD, DESCRICAO, NCM, VALOR, MONO, NNFE) values "
                     "(1, 'NFE', '202301', 'A', 'OLEO', '27101932', 100, 'S', '1'),"
                     "(1, 'NFE', '202301', 'B', 'FILTRO', '84213100', 50, 'S', '2'),"
                     "(1, 'NFE', '202301', 'C', 'CAMISA', '61091000', 1234.5, 'N', '3'),"
                     "(1, 'NFE', '202302', 'D', 'FEV', '27101932', 80, 'S', '4')"})
                QVERIFY2(q.exec(QString::fromLatin1(sql)), qPrintable(q.lastError().text()));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    }

    void comandos_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QString semRegistros =
            QStringLiteral("Não há registros para impressão ou Verifique parâmetro PIS/COFINS do período.\n");
        QTest::newRow("resultado") << QStringList{"resultado", "--projeto", "1", "--ano", "2023", "--mes", "01"} << 0
                                   << "2\t150,00\t3,00\t0,60\t3,60\t5,40\t0,00\t\t0,00\t150,00\n" << "";
        // "1" is January, as the consolidated claim reads it
        QTest::newRow("resultado mês 1") << QStringList{"resultado", "--projeto", "1", "--ano", "2023", "--mes", "1"}
                                         << 0 << "2\t150,00\t3,00\t0,60\t3,60\t5,40\t0,00\t\t0,00\t150,00\n" << "";
        QTest::newRow("resultado sem alíquota")
            << QStringList{"resultado", "--projeto", "1", "--ano", "2023", "--mes", "02"} << 1 << "" << semRegistros;
        QTest::newRow("resultado chave vazia") << QStringList{"resultado", "--projeto", "1", "--ano", "", "--mes", ""}
                                               << 1 << "" << "Informe o mês e ano de referência.\n";
        QTest::newRow("produtos") << QStringList{"produtos", "--projeto", "1"} << 0 << "4\t1.464,50\n" << "";
        QTest::newRow("produtos de projeto vazio") << QStringList{"produtos", "--projeto", "9"} << 0 << "0\t0,00\n" << "";
        QTest::newRow("consolidado")
            << QStringList{"consolidado", "--projeto", "1", "--de", "2022-12", "--ate", "2023-02"} << 0
            << "01/2023\t2\t150,00\t3,00\t0,60\t3,60\t5,40\n02/2023\t1\t80,00\t\t\t\tSEM ALÍQUOTA\nTOTAL\t2\t150,00\t5,40\n"
            << "";
        QTest::newRow("consolidado invertido")
            << QStringList{"consolidado", "--projeto", "1", "--de", "2023-02", "--ate", "2023-01"} << 1 << ""
            << "O período DE deve ser anterior ou igual ao período ATÉ.\n";
        QTest::newRow("sem projeto") << QStringList{"resultado", "--ano", "2023", "--mes", "01"} << 2 << "" << "*";
        QTest::newRow("opção desconhecida") << QStringList{"produtos", "--projeto", "1", "--x", "1"} << 2 << "" << "*";
        QTest::newRow("projeto não numérico") << QStringList{"produtos", "--projeto", "um"} << 2 << "" << "*";
    }
    void comandos()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Saida s = roda(args);
        QCOMPARE(s.status, status);
        QCOMPARE(s.out, out);
        if (err == QLatin1String("*")) QVERIFY(s.err.startsWith(QStringLiteral("uso:")));
        else QCOMPARE(s.err, err);
    }

    // --pdf and --xlsx write the report's files; nothing is written when there
    // is nothing to print.
    void arquivos()
    {
        const QString pdf = dir.filePath(QStringLiteral("r.pdf")), xlsx = dir.filePath(QStringLiteral("r.xlsx"));
        Saida s = roda({"resultado", "--projeto", "1", "--ano", "2023", "--mes", "02", "--pdf", pdf, "--xlsx", xlsx});
        QCOMPARE(s.status, 1);
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(!QFile::exists(xlsx));
        s = roda({"resultado", "--projeto", "1", "--ano", "2023", "--mes", "01", "--pdf", pdf, "--xlsx", xlsx});
        QCOMPARE(s.status, 0);
        QVERIFY(apoio::simples(apoio::paginasPdf(pdf).join(u' ')).contains(QStringLiteral("VALOR A DESONERAR: 5,40")));
        const auto cs = apoio::celulas(xlsx);
        QCOMPARE(cs.value(apoio::aDireita(apoio::onde(cs, QStringLiteral("VALOR A DESONERAR:")))).valor, QStringLiteral("5.4"));
    }
};

QTEST_MAIN(TstCliRelatorios)
#include "tst_cli_relatorios.moc"
