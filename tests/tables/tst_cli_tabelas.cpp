#include "banco_teste.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// quiranto-cli's table subcommands, run from a copy beside its own database.
class TstCliTabelas : public QObject {
    Q_OBJECT

    QTemporaryDir m_programa;
    QString m_cli;
    QString m_banco;

    using Saida = SaidaCli;

    Saida roda(const QStringList &args) { return rodaCli(m_cli, args); }

    void sql(const QString &comando)
    {
        Tdm m(m_banco);
        QSqlQuery q(m.cn());
        if (!q.exec(comando)) qFatal("%s", qPrintable(comando));
    }

private Q_SLOTS:
    void init()
    {
        m_cli = instalaCli(m_programa.path());
        m_banco = bancoDoCli(m_programa.path());
        sql(QStringLiteral("delete from MONO"));
    }

    void monoImportarEListar()
    {
        sql(QStringLiteral("insert into MONO (NCM,GRUPO,INICIO,TERMINO,EX,EXCLUSO,DIGITADO) values "
                           "('3004','digitado','01/01/2010','','','N','S')"));
        QTemporaryDir d;
        const QString csv = d.path() + QStringLiteral("/t.csv");
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("NCM;GRUPO;INICIO;TERMINO;EX;EXCLUSO\r\n2710;\"Combust\xEDveis\ttab\r\nlinha\";01/05/2008;;;N\r\n"
                " 3303;Perfumes;01/05/2008;31/12/2020;01; S\r\n");
        f.close();
        const Saida imp = roda({"mono", "importar", csv});
        QCOMPARE(imp.mensagens, QStringList());
        QCOMPARE(imp.status, 0);
        QCOMPARE(imp.linhas, QStringList{"2"});
        const Saida lista = roda({"mono", "listar"});
        QCOMPARE(lista.status, 0);
        QCOMPARE(lista.linhas, (QStringList{"3004\tdigitado\t01/01/2010\t\t\tN\tS",
                                            "2710\tCombustíveis\\ttab\\r\\nlinha\t01/05/2008\t\t\tN\tN",
                                            " 3303\tPerfumes\t01/05/2008\t31/12/2020\t01\tS\tN"}));
    }

    // Control characters an older version stored come out escaped, one row a
    // line; a file holding one is refused with its line and changes nothing.
    void monoCaracteresDeControle()
    {
        sql(QStringLiteral("insert into MONO (NCM,GRUPO,INICIO,TERMINO,EX,EXCLUSO,DIGITADO) values "
                           "('3004' || char(0) || '9099', 'g' || char(27) || '[0m' || char(127), '01/05/2008', '', '', 'N', 'N')"));
        QCOMPARE(roda({"mono", "listar"}).linhas,
                 QStringList{"3004\\x009099\tg\\x1B[0m\\x7F\t01/05/2008\t\t\tN\tN"});

        QTemporaryDir d;
        const QString csv = d.path() + QStringLiteral("/t.csv");
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("NCM;GRUPO;INICIO;TERMINO;EX;EXCLUSO\n2710;g;01/05/2008;;;N\n3004") + QByteArray(1, '\0')
                + "9099;g;01/05/2008;;;N\n");
        f.close();
        const Saida s = roda({"mono", "importar", csv});
        QCOMPARE(s.status, 1);
        QCOMPARE(s.mensagens, QStringList{"erroArquivo t.csv, linha 3: caractere de controle (0x00) no campo NCM."});
        QCOMPARE(roda({"mono", "listar"}).linhas.size(), 1);
    }

    void monoArquivoRuim()
    {
        QTemporaryDir d;
        const QString csv = d.path() + QStringLiteral("/t.csv");
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("NCM;GRUPO;INICIO;TERMINO;EX;EXCLUSO\n;g;01/05/2008;;;N\n");
        f.close();
        const Saida s = roda({"mono", "importar", csv});
        QCOMPARE(s.status, 1);
        QCOMPARE(s.mensagens, QStringList{"erroArquivo t.csv, linha 2: NCM vazio."});
        QCOMPARE(s.linhas, QStringList());
        QCOMPARE(roda({"mono", "listar"}).linhas, QStringList());
    }

    void calculadora_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("saida");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("2018 brasileiro") << QStringList{"--anexo", "2018", "500.000,00"} << 0 << "3\t6,73\t0,19\t0,86" << "";
        QTest::newRow("2018 simples") << QStringList{"--anexo", "2018", "500000.00"} << 0 << "3\t6,73\t0,19\t0,86" << "";
        QTest::newRow("2012") << QStringList{"--anexo", "2012", "1100000"} << 0 << "7\t\t0,28\t1,16" << "";
        QTest::newRow("fora") << QStringList{"--anexo", "2018", "4800000.01"} << 1 << ""
                              << "Valor fora das faixas do Anexo I.";
        QTest::newRow("fração de centavo") << QStringList{"--anexo", "2012", "180000.005"} << 1 << ""
                                           << "Valor fora das faixas do Anexo I.";
        QTest::newRow("zero") << QStringList{"--anexo", "2018", "0,00"} << 1 << "" << "Valor inválido";
        QTest::newRow("anexo desconhecido") << QStringList{"--anexo", "2009", "1000"} << 2 << "" << "";
        QTest::newRow("não é número") << QStringList{"--anexo", "2018", "mil"} << 2 << "" << "";
        // a negative amount is a value, not an option
        QTest::newRow("negativo") << QStringList{"--anexo", "2018", "-1,00"} << 1 << ""
                                  << "Valor fora das faixas do Anexo I.";
        QTest::newRow("valor antes da opção") << QStringList{"500.000,00", "--anexo", "2018"} << 0 << "3\t6,73\t0,19\t0,86" << "";
        QTest::newRow("opção=valor") << QStringList{"--anexo=2018", "500.000,00"} << 0 << "3\t6,73\t0,19\t0,86" << "";
        QTest::newRow("opção repetida") << QStringList{"--anexo", "2018", "--anexo", "2012", "1000"} << 2 << "" << "";
        QTest::newRow("opção desconhecida") << QStringList{"--anexo", "2018", "--rbt", "1000"} << 2 << "" << "";
        QTest::newRow("sem valor da opção") << QStringList{"1000", "--anexo"} << 2 << "" << "";
        QTest::newRow("dois valores") << QStringList{"--anexo", "2018", "1000", "2000"} << 2 << "" << "";
    }
    void calculadora()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, saida);
        QFETCH(QString, mensagem);
        const Saida s = roda(QStringList{"calculadora"} + args);
        QCOMPARE(s.status, status);
        QCOMPARE(s.linhas, saida.isEmpty() ? QStringList() : QStringList{saida});
        if (status == 2) QVERIFY(s.mensagens.first().startsWith(QStringLiteral("uso:")));
        else QCOMPARE(s.mensagens, mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
    }

    void aliquota()
    {
        sql(QStringLiteral("insert into PERICIA (ID, TITULO) values (7, 'sete'), (8, 'oito')"));
        sql(QStringLiteral("insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) values (8, '2021', '01', 1, 1)"));
        const QStringList base = {"aliquota", "--projeto", "7", "--ano", "2021"};
        Saida s = roda(base + QStringList{"--mes", "01", "--pis", "0,52", "--cofins", "2.41"});
        QCOMPARE(s.mensagens, QStringList());
        QCOMPARE(s.status, 0);
        s = roda(base + QStringList{"--mes", "01", "--pis", "1"});
        QCOMPARE(s.status, 1);
        QCOMPARE(s.mensagens, QStringList{"Este período já existe para este projeto. REVEJA!"});
        s = roda(base + QStringList{"--pis", "1"});
        QCOMPARE(s.mensagens, QStringList{"Informe o mês de competência!"});
        s = roda({"aliquota", "--projeto", "9", "--ano", "2021", "--mes", "02"});
        QCOMPARE(s.status, 1);
        QCOMPARE(s.mensagens, QStringList{"Projeto 9 não encontrado."});
        QCOMPARE(roda(base + QStringList{"--mes", "02", "--pis", "0,525"}).status, 2);
        // the window's checks of month and year, with its messages
        s = roda(base + QStringList{"--mes", "5", "--pis", "1"});
        QCOMPARE(s.status, 0);
        for (const QString &mes : {"13", "00", "ab", "5x"}) {
            s = roda(base + QStringList{"--mes", mes, "--pis", "1"});
            QCOMPARE(s.status, 1);
            QCOMPARE(s.mensagens, QStringList{"Mês de competência inválido: informe de 01 a 12!"});
        }
        s = roda({"aliquota", "--projeto", "7", "--ano", "19", "--mes", "06"});
        QCOMPARE(s.status, 1);
        QCOMPARE(s.mensagens, QStringList{"Ano de competência inválido: informe o ano com quatro dígitos (AAAA)!"});
        s = roda(base + QStringList{"--mes", "05", "--pis", "1"});
        QCOMPARE(s.mensagens, QStringList{"Este período já existe para este projeto. REVEJA!"});
        sql(QStringLiteral("delete from FATURAMENTO where PROJETO = 7 and MES = '05'"));

        s = roda({"aliquota", "--projeto", "7"});
        QCOMPARE(s.status, 0);
        QCOMPARE(s.linhas, QStringList{"01\t2021\t2,41\t0,52\t2,93"});
        QCOMPARE(roda({"aliquota", "--projeto", "8"}).linhas, QStringList{"01\t2021\t1\t1\t2,00"});
    }

    void semBanco()
    {
        QFile::remove(m_banco);
        for (const QStringList &args : {QStringList{"mono", "listar"}, QStringList{"aliquota", "--projeto", "1"}}) {
            const Saida s = roda(args);
            QCOMPARE(s.status, 2);
            QCOMPARE(s.mensagens.size(), 1);
            QVERIFY2(s.mensagens[0].contains(QStringLiteral("dbquirantor.db")), qPrintable(s.mensagens[0]));
        }
    }
};

QTEST_MAIN(TstCliTabelas)
#include "tst_cli_tabelas.moc"
