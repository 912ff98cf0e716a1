#include "banco_teste.h"
#include "base/plataforma.h"
#include "fixtures_nfe.h"
#include "zip_teste.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace fixtures;

// quiranto-cli run as a user would, from a copy beside its own database.
class TstCliNfe : public QObject {
    Q_OBJECT

    QTemporaryDir m_programa;
    QString m_cli;

    using Saida = SaidaCli;

    Saida roda(const QStringList &args) { return roda(m_cli, args); }

    static Saida roda(const QString &cli, const QStringList &args) { return rodaCli(cli, args); }

private Q_SLOTS:
    void initTestCase()
    {
        m_cli = instalaCli(m_programa.path());
    }

    void linhasSeparadasPorTabulacao()
    {
        QTemporaryDir d;
        grava(d.path(), "a.xml", nota(ide("65"), prod("5102", "<vProd>9</vProd>", "nfce", "X")));
        grava(d.path(), "b.xml", nfe(prod("5102", "<vProd>100.00</vProd><vDesc>10.00</vDesc><vFrete>5.50</vFrete>"
                                                  "<vOutro>0.45</vOutro>", "óleo diesel s10", "P1")
                                         + prod("5949", "<vProd>1</vProd>", "não venda", "P2"),
                                     "2020-12-31T23:59:59-03:00", "42"));
        grava(d.path(), "c.xml", QByteArray());
        const Saida s = roda({"importar", d.path()});
        // The line left out for its CFOP is told, as the window tells it.
        QCOMPARE(s.mensagens, QStringList{"1 item(ns) com CFOP fora da tabela de vendas: 5949 (1)"});
        QCOMPARE(s.status, 1);
        QCOMPARE(s.linhas, QStringList{"P1\tóLEO DIESEL S10\t27101932\t95,95\t0\t202012\tb.xml\t42"});
        QCOMPARE(roda({"importar", "--modelo", "55", d.path()}).linhas, s.linhas);
    }

    void mensagensNoErroPadrao()
    {
        QTemporaryDir d;
        grava(d.path(), "a.xml", nfe(prod("5102", "<vProd>1</vProd>", "um", "A")));
        grava(d.path(), "b.xml", "<nfeProc>");
        grava(d.path(), "c.xml", nfe(prod("5102", "<vProd>1</vProd>", "tres", "C")));
        const Saida s = roda({"importar", d.path()});
        QCOMPARE(s.status, 1);
        QCOMPARE(s.mensagens, QStringList{"erro neste arquivo " + d.path() + "/b.xml"});
        QCOMPARE(s.linhas.size(), 1);
        QVERIFY(s.linhas[0].startsWith("A\tUM\t"));
    }

    void erroDaImportacaoMantemLinhasAnteriores()
    {
        QTemporaryDir d;
        grava(d.path(), "a.xml", nfe(prod("5102", "<vProd>1</vProd>", "um", "A")
                                     + prod("5102", "<vProd>1,2,3</vProd>", "dois", "B")));
        const Saida s = roda({"importar", d.path()});
        QCOMPARE(s.status, 1);
        QCOMPARE(s.mensagens.size(), 1);
        QVERIFY2(s.mensagens[0].contains("1,2,3"), qPrintable(s.mensagens[0]));
        QCOMPARE(s.linhas.size(), 1);
    }

    void semArquivosDoModelo()
    {
        QTemporaryDir d;
        const Saida s = roda({"importar", d.path()});
        QCOMPARE(s.status, 1);
        QCOMPARE(s.mensagens, (QStringList{"Não existe arquivos modelo 55", "Não existe arquivos para analisar."}));
        QCOMPARE(s.linhas, QStringList());
    }

    // The database is checked before the folder: one line naming it, status 2.
    void bancoIndisponivel_data()
    {
        QTest::addColumn<QByteArray>("conteudo");   // empty: no file at all
        QTest::newRow("ausente") << QByteArray();
        QTest::newRow("não é um banco") << QByteArray(4096, 'x');
    }
    void bancoIndisponivel()
    {
        QFETCH(QByteArray, conteudo);
        QTemporaryDir programa;
        const QString cli = programa.path() + QLatin1Char('/') + plataforma::nomeExecutavel(QStringLiteral("quiranto-cli"));
        QVERIFY(QFile::copy(m_cli, cli));
        QVERIFY(QDir().mkpath(programa.path() + QStringLiteral("/db")));
        const QString banco = programa.path() + QStringLiteral("/db/dbquirantor.db");
        if (!conteudo.isEmpty()) grava(programa.path() + QStringLiteral("/db"), "dbquirantor.db", conteudo);
        QTemporaryDir d;
        grava(d.path(), "a.xml", nfe(prod("5102")));
        grava(d.path(), "b.xml", "<quebrado>");
        const Saida s = roda(cli, {"importar", d.path()});
        QCOMPARE(s.status, 2);
        QCOMPARE(s.linhas, QStringList());
        QCOMPARE(s.mensagens.size(), 1);
        QVERIFY2(s.mensagens[0].contains(QDir::toNativeSeparators(banco)), qPrintable(s.mensagens[0]));
    }

    // --subpastas and --zip, alone and together; a damaged archive is named on stderr.
    void subpastasEZip_data()
    {
        QTest::addColumn<QStringList>("opcoes");
        QTest::addColumn<QStringList>("chaves");
        QTest::newRow("nenhuma") << QStringList() << QStringList{"a.xml"};
        QTest::newRow("subpastas") << QStringList{"--subpastas"} << QStringList{"2020/01/b.xml", "a.xml"};
        QTest::newRow("zip") << QStringList{"--zip"} << QStringList{"a.xml", "m.zip/mar/c.xml"};
        QTest::newRow("as duas") << QStringList{"--zip", "--subpastas"}
                                 << QStringList{"2020/01/b.xml", "2020/n.zip/d.xml", "a.xml", "m.zip/mar/c.xml"};
    }
    void subpastasEZip()
    {
        QFETCH(QStringList, opcoes);
        QFETCH(QStringList, chaves);
        QTemporaryDir d;
        QVERIFY(QDir(d.path()).mkpath("2020/01"));
        grava(d.path(), "a.xml", nfe(prod("5102", "<vProd>1</vProd>", "um", "A")));
        grava(d.path() + "/2020/01", "b.xml", nfe(prod("5102", "<vProd>2</vProd>", "dois", "B")));
        zipCom(d.path() + "/m.zip", {{"mar/c.xml", nfe(prod("5102", "<vProd>3</vProd>", "tres", "C"))}});
        zipCom(d.path() + "/2020/n.zip", {{"d.xml", nfe(prod("5102", "<vProd>4</vProd>", "quatro", "D"))}});
        const Saida s = roda(QStringList{"importar"} + opcoes + QStringList{d.path()});
        QCOMPARE(s.mensagens, QStringList());
        QCOMPARE(s.status, 0);
        QStringList lidas;
        for (const QString &l : s.linhas) lidas << l.section('\t', 6, 6);
        QCOMPARE(lidas, chaves);

        grava(d.path(), "m.zip", "PK\3\4 cortado");
        const Saida r = roda(QStringList{"importar", "--modelo", "55"} + opcoes + QStringList{d.path()});
        if (!opcoes.contains("--zip")) {
            QCOMPARE(r.status, 0);
            QCOMPARE(r.linhas, s.linhas);
            return;
        }
        QCOMPARE(r.status, 1);
        QCOMPARE(r.mensagens, QStringList{"Arquivo ZIP inválido: " + d.path() + "/m.zip"});
        QCOMPARE(r.linhas.size(), chaves.indexOf("a.xml") + 1);
    }

    void usoErrado_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("nada") << QStringList();
        QTest::newRow("outro comando") << QStringList{"exportar", "/tmp"};
        QTest::newRow("sem pasta") << QStringList{"importar"};
        QTest::newRow("modelo sem valor") << QStringList{"importar", "--modelo"};
        QTest::newRow("modelo desconhecido") << QStringList{"importar", "--modelo", "99", "/tmp"};
        QTest::newRow("opção desconhecida") << QStringList{"importar", "--rapido", "/tmp"};
        QTest::newRow("duas pastas") << QStringList{"importar", "/tmp", "/var"};
        QTest::newRow("zip sem pasta") << QStringList{"importar", "--zip"};
        QTest::newRow("projeto na importação") << QStringList{"importar", "--projeto", "1", "/tmp"};
    }
    void usoErrado()
    {
        QFETCH(QStringList, args);
        const Saida s = roda(args);
        QCOMPARE(s.status, 2);
        QCOMPARE(s.linhas, QStringList());
    }
};

QTEST_GUILESS_MAIN(TstCliNfe)
#include "tst_cli_nfe.moc"
