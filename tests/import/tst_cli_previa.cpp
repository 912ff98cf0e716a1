#include "banco_teste.h"
#include "base/plataforma.h"
#include "fixtures_nfe.h"
#include "zip_teste.h"
#include "import/importacao_nfe.h"
#include "import/previa.h"

#include <QDir>
#include <QCoreApplication>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace fixtures;

// quiranto-cli previa, salvar and itens, run beside their own database copy.
class TstCliPrevia : public QObject {
    Q_OBJECT

    QTemporaryDir m_programa;
    QString m_cli;
    QString m_banco;

    using Saida = SaidaCli;

    Saida roda(const QStringList &args) { return rodaCli(m_cli, args, 120000); }

    void sql(const QString &texto)
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("cli"));
        QSqlQuery q(db);
        if (!q.exec(texto)) qFatal("%s: %s", qPrintable(texto), qPrintable(q.lastError().text()));
    }

    QString pasta(QTemporaryDir &d, const QString &modelo)
    {
        const auto itens = prod("5102", "<vProd>100.00</vProd>", "gasolina", "A", "27101932")
            + prod("5102", "<vProd>50.00</vProd>", "sabonete", "B", "34011190")
            + prod("5102", "<vProd>30.00</vProd>", "outro", "C", "99999999");
        grava(d.path(), "a.xml", nota(ide(modelo, "2019-03-15T10:22:31-03:00", "42"), itens));
        return d.path();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_cli = instalaCli(m_programa.path());
        m_banco = bancoDoCli(m_programa.path());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("cli"));
        db.setDatabaseName(m_banco);
        QVERIFY(db.open());
        sql("delete from MONO");
        sql("insert into MONO (NCM, INICIO, TERMINO, EX, EXCLUSO) values ('2710', '01/05/2008', '', '', 'N')");
        sql("insert into MONO (NCM, INICIO, TERMINO, EX, EXCLUSO) values ('3401', '01/05/2008', '', '01', 'N')");
        sql("insert into PERICIA (ID, TITULO) values (7, 'P')");
        sql("insert into PERICIA (ID, TITULO) values (8, 'Q')");
        sql("insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) values (7, '2019', '03', 1, 3)");
    }

    void cleanupTestCase() { QSqlDatabase::removeDatabase(QStringLiteral("cli")); }

    void previaComoAJanela_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<int>("projeto");
        QTest::addColumn<QString>("totais");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("NF-e") << "55" << 7 << "#TOTAIS\t3\t180,00\t150,00\t83,33\t6,00" << QStringList();
        QTest::newRow("NFC-e") << "65" << 7 << "#TOTAIS\t3\t180,00\t150,00\t83,33\t6,00" << QStringList();
        QTest::newRow("sem alíquotas") << "55" << 8 << "#TOTAIS\t3\t180,00\t150,00\t83,33\t0,00"
                                       << QStringList{textosPrevia::SEM_ALIQUOTAS};
    }
    void previaComoAJanela()
    {
        QFETCH(QString, modelo);
        QFETCH(int, projeto);
        QFETCH(QString, totais);
        QFETCH(QStringList, mensagens);
        QTemporaryDir d;
        const Saida s = roda({"previa", "--projeto", QString::number(projeto), "--modelo", modelo, pasta(d, modelo)});
        QCOMPARE(s.mensagens, mensagens);
        QCOMPARE(s.status, mensagens.isEmpty() ? 0 : 1);
        QCOMPARE(s.linhas, (QStringList{"A\tGASOLINA\t27101932\t100,00\t1\t201903\ta.xml\t42",
                                        "B\tSABONETE\t34011190\t50,00\t2\t201903\ta.xml\t42",
                                        "C\tOUTRO\t99999999\t30,00\t0\t201903\ta.xml\t42",
                                        "#CONTADORES\t1\t1\t0\t0", totais}));
    }

    // salvar replaces only its type; itens shows what a reopened window shows.
    void salvarEItens()
    {
        QTemporaryDir d55, d65;
        Saida s = roda({"salvar", "--projeto", "7", pasta(d55, "55")});
        QCOMPARE(s.mensagens, QStringList());
        QCOMPARE(s.status, 0);
        QCOMPARE(s.linhas.last(), QStringLiteral("#SALVOS\t3"));
        s = roda({"salvar", "--projeto", "7", "--modelo", "65", pasta(d65, "65")});
        QCOMPARE(s.status, 0);
        const Saida nfe = roda({"itens", "--projeto", "7"});
        QCOMPARE(nfe.status, 0);
        QCOMPARE(nfe.linhas, (QStringList{"A\tGASOLINA\t27101932\t100,00\tS\t201903\ta.xml\t42",
                                          "B\tSABONETE\t34011190\t50,00\tN\t201903\ta.xml\t42",
                                          "C\tOUTRO\t99999999\t30,00\tN\t201903\ta.xml\t42"}));
        QCOMPARE(roda({"itens", "--projeto", "7", "--modelo", "65"}).linhas, nfe.linhas);
        QCOMPARE(roda({"itens", "--projeto", "8"}).linhas, QStringList());

        // An empty folder saves nothing and deletes nothing.
        QTemporaryDir vazia;
        s = roda({"salvar", "--projeto", "7", vazia.path()});
        QCOMPARE(s.status, 1);
        QVERIFY2(s.mensagens.contains("não há registro para salvar."), qPrintable(s.mensagens.join('|')));
        QCOMPARE(roda({"itens", "--projeto", "7"}).linhas, nfe.linhas);
    }

    // previa and salvar load with --subpastas and --zip as importar does; the
    // saved CHAVE carries the entry's name.
    void subpastasEZip()
    {
        QTemporaryDir d;
        pasta(d, "55");
        QVERIFY(QDir(d.path()).mkpath("2019"));
        zipCom(d.path() + "/2019/mar.zip",
               {{"notas/b.xml", nota(ide("55", "2019-03-20T10:00:00-03:00", "43"),
                                     prod("5102", "<vProd>20.00</vProd>", "diesel", "D", "27101921"))}});
        Saida s = roda({"previa", "--projeto", "8", "--zip", d.path()});
        QCOMPARE(s.linhas.size(), 3 + 2);
        s = roda({"previa", "--projeto", "8", "--subpastas", "--zip", d.path()});
        QCOMPARE(s.status, 1);   // project 8 has no rates for the month
        QCOMPARE(s.linhas.first(), QStringLiteral("D\tDIESEL\t27101921\t20,00\t1\t201903\t2019/mar.zip/notas/b.xml\t43"));
        QCOMPARE(s.linhas.size(), 4 + 2);
        s = roda({"salvar", "--projeto", "8", "--zip", "--subpastas", d.path()});
        QCOMPARE(s.linhas.last(), QStringLiteral("#SALVOS\t4"));
        const Saida salvos = roda({"itens", "--projeto", "8"});
        QCOMPARE(salvos.linhas.first(), QStringLiteral("D\tDIESEL\t27101921\t20,00\tS\t201903\t2019/mar.zip/notas/b.xml\t43"));
        QCOMPARE(salvos.linhas.size(), 4);
    }

    void projetoInexistente()
    {
        QTemporaryDir d;
        for (const QStringList &args : {QStringList{"previa", "--projeto", "99", pasta(d, "55")},
                                        QStringList{"salvar", "--projeto", "99", d.path()},
                                        QStringList{"itens", "--projeto", "99"}}) {
            const Saida s = roda(args);
            QCOMPARE(s.status, 1);
            QCOMPARE(s.mensagens, QStringList{"Projeto 99 não encontrado."});
            QCOMPARE(s.linhas, QStringList());
        }
    }

    // Without a usable database each command stops with one line and status 2.
    void bancoAusente()
    {
        QTemporaryDir outro;
        const QString cli = outro.path() + QLatin1Char('/') + plataforma::nomeExecutavel(QStringLiteral("quiranto-cli"));
        QVERIFY(QFile::copy(m_cli, cli));
        QTemporaryDir d;
        const QString cliAnterior = m_cli;
        m_cli = cli;
        for (const QStringList &args : {QStringList{"previa", "--projeto", "7", pasta(d, "55")},
                                        QStringList{"itens", "--projeto", "7"}}) {
            const Saida s = roda(args);
            QCOMPARE(s.status, 2);
            QCOMPARE(s.mensagens.size(), 1);
            QVERIFY2(s.mensagens[0].contains(QDir::toNativeSeparators(outro.path() + "/db/dbquirantor.db")), qPrintable(s.mensagens[0]));
            QCOMPARE(s.linhas, QStringList());
        }
        m_cli = cliAnterior;
    }

    void usoErrado_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("previa sem projeto") << QStringList{"previa", "/tmp"};
        QTest::newRow("previa sem pasta") << QStringList{"previa", "--projeto", "7"};
        QTest::newRow("projeto não numérico") << QStringList{"previa", "--projeto", "sete", "/tmp"};
        QTest::newRow("modelo desconhecido") << QStringList{"salvar", "--projeto", "7", "--modelo", "57", "/tmp"};
        QTest::newRow("itens com pasta") << QStringList{"itens", "--projeto", "7", "/tmp"};
        QTest::newRow("opção desconhecida") << QStringList{"itens", "--projeto", "7", "--todos"};
        QTest::newRow("itens não lê pasta") << QStringList{"itens", "--projeto", "7", "--zip"};
    }
    void usoErrado()
    {
        QFETCH(QStringList, args);
        const Saida s = roda(args);
        QCOMPARE(s.status, 2);
        QCOMPARE(s.linhas, QStringList());
    }

    // On a generated folder the command gives what the core gives in process.
    void pastaGeradaIgualAoNucleo()
    {
        const QString gerador = QStringLiteral(QUIRANTO_SOURCE_DIR) + QStringLiteral("/../shared/tools/gen_invoices.py");
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (!QFile::exists(gerador) || python.isEmpty()) QSKIP("invoice generator not beside the checkout");
        QTemporaryDir d;
        QProcess g;
        g.start(python, {gerador, d.path(), "--files", "60", "--model", "mixed", "--seed", "9", "--months", "2019-01:2019-04"});
        QVERIFY(g.waitForFinished(120000));
        QCOMPARE(g.exitCode(), 0);
        sql("insert into MONO (NCM, INICIO, TERMINO, EX, EXCLUSO) values ('', '01/03/2019', '', '', 'N')");
        sql("insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) values (7, '2019', '01', 0.52, 2.41)");
        sql("insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) values (7, '2019', '04', 0.6, 2.77)");
        const Saida s = roda({"previa", "--projeto", "7", d.path()});

        QStringList esperado;
        {
            Tdm modulo(m_banco);
            Tdm *anterior = dm;
            dm = &modulo;
            GravadorDialogos gravador;
            DialogosInstalados instalados(&gravador);
            ModeloArquivos aceitos;
            ModeloItens itens;
            carregaPasta(d.path(), regraNfe(), aceitos);
            importaItens(aceitos.carga(), regraNfe(), itens);
            const ResultadoPrevia r = calculaPrevia(itens, TabelaMono(carregarNCM()), 7);
            for (const LinhaItem &l : itens.linhas()) esperado << l.textos().join(u'\t');
            const TotaisPrevia t = textosDaPrevia(r);
            esperado << QStringLiteral("#CONTADORES\t%1\t%2\t%3\t%4").arg(r.contadores[0]).arg(r.contadores[1])
                            .arg(r.contadores[2]).arg(r.contadores[3]);
            esperado << QStringList{"#TOTAIS", t.itens, t.bruto, t.mono, t.percentual, t.economia}.join(u'\t');
            dm = anterior;
        }
        QVERIFY(esperado.size() > 10);
        QCOMPARE(s.linhas, esperado);
        // Each generated invoice has an issuer of its own, unchecked without
        // the project's CNPJ; the generator's other CFOPs are counted.
        QCOMPARE(s.mensagens.size(), 2);
        QVERIFY2(s.mensagens[0].startsWith("O projeto não tem o CNPJ da empresa"), qPrintable(s.mensagens[0]));
        QVERIFY2(s.mensagens[1].contains("com CFOP fora da tabela de vendas: "), qPrintable(s.mensagens[1]));
        QCOMPARE(s.status, 1);
        sql("delete from MONO where NCM = ''");
    }
};

QTEST_GUILESS_MAIN(TstCliPrevia)
#include "tst_cli_previa.moc"
