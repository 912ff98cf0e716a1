#include "banco_teste.h"
#include "fixtures_cfe.h"
#include "fixtures_nfe.h"
#include "import/situacao_nfe.h"
#include "import/tipo_documento.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>

using namespace fixturesCfe;

// quiranto-cli --modelo 59 run as a user would, from a copy beside its own database.
class TstCliCfe : public QObject {
    Q_OBJECT

    QTemporaryDir m_programa;
    QString m_cli;

    SaidaCli roda(const QStringList &args) { return rodaCli(m_cli, args); }

    QVariant sql(const QString &texto)
    {
        QVariant v;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tst_cli_cfe"));
            db.setDatabaseName(bancoDoCli(m_programa.path()));
            if (!db.open()) qFatal("database");
            QSqlQuery q(db);
            if (!q.exec(texto)) qFatal("%s", qPrintable(texto));
            if (q.next()) v = q.value(0);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("tst_cli_cfe"));
        return v;
    }

    // gen_cupons.py into `pasta`; the counts it prints by name.
    static QHash<QString, int> gera(const QString &pasta, const QStringList &extra)
    {
        const QString gerador = QStringLiteral(QUIRANTO_SOURCE_DIR) + QStringLiteral("/bench/gen_cupons.py");
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        QHash<QString, int> contagens;
        if (python.isEmpty()) return contagens;
        QProcess g;
        g.start(python, QStringList{gerador, pasta} + extra);
        if (!g.waitForFinished(120000) || g.exitCode() != 0) qFatal("gen_cupons.py: %s", g.readAllStandardError().constData());
        for (const QByteArray &l : g.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> c = l.split(' ');
            if (c.size() == 2) contagens.insert(QString::fromUtf8(c[0]), c[1].toInt());
        }
        return contagens;
    }

private Q_SLOTS:
    void initTestCase() { m_cli = instalaCli(m_programa.path()); }

    // A generated folder with every trap: the rows are exactly those a correct
    // reading gives, and the messages tell what was left out and counted; with
    // no CNPJ given, first that the issuer was not checked.
    void pastaGerada()
    {
        QTemporaryDir d;
        const QString esperado = d.filePath("esperado.tsv");
        const QString pasta = d.filePath("cupons");
        const QHash<QString, int> c = gera(pasta, {"--files", "400", "--seed", "7", "--traps", "--expected", esperado});
        if (c.isEmpty()) QSKIP("python3 not found");
        QVERIFY(c.value("canceladas") > 0 && c.value("homologacao") > 0 && c.value("duplicadas") > 0);
        QVERIFY(c.value("sem_ncm") > 0 && c.value("soma_diferente") > 0);
        QFile f(esperado);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList linhas = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(linhas.size() > 500);

        const SaidaCli s = roda({"importar", "--modelo", "59", pasta});
        QCOMPARE(s.linhas, linhas);
        ContagemSituacoes n;
        n.canceladas = c.value("canceladas");
        n.homologacao = c.value("homologacao");
        n.duplicadas = c.value("duplicadas");
        const QString mensagem = mensagemSituacoes(n)
            + QStringLiteral(" %1 item(ns) sem NCM: não podem ser classificados.").arg(c.value("sem_ncm"))
            + QStringLiteral(" %1 cupom(ns) com a soma de vItem diferente de vCFe serão importados assim mesmo "
                             "(situação \"soma ≠ vCFe\").").arg(c.value("soma_diferente"));
        QCOMPARE(s.mensagens.size(), 3);
        QCOMPARE(s.mensagens[0], mensagemSemCnpj(1));
        QCOMPARE(s.mensagens[1], mensagem);
        QVERIFY(c.value("fora_cfop") > 0);
        QVERIFY2(s.mensagens[2].startsWith(QStringLiteral("%1 item(ns) com CFOP fora da tabela de vendas: ").arg(c.value("fora_cfop"))),
                 qPrintable(s.mensagens[2]));
        QCOMPARE(s.status, 1);
    }

    // A clean folder prints its rows and nothing else but, with no CNPJ given,
    // that its issuer was not checked.
    void pastaSemArmadilhas()
    {
        QTemporaryDir d;
        const QString esperado = d.filePath("esperado.tsv");
        const QString pasta = d.filePath("cupons");
        if (gera(pasta, {"--files", "50", "--seed", "3", "--expected", esperado}).isEmpty()) QSKIP("python3 not found");
        QFile f(esperado);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const SaidaCli s = roda({"importar", "--modelo", "59", pasta});
        QCOMPARE(s.mensagens, QStringList{mensagemSemCnpj(1)});
        QCOMPARE(s.status, 1);
        QCOMPARE(s.linhas, QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts));
        // The other models see no coupon.
        const SaidaCli nfe = roda({"importar", pasta});
        QCOMPARE(nfe.linhas, QStringList());
        QCOMPARE(nfe.mensagens, (QStringList{"Não existe arquivos modelo 55", "Não existe arquivos para analisar."}));
    }

    // previa, salvar and itens keep the coupons apart from the NF-e items of the
    // project, and the products listing counts them with the others.
    void previaSalvarItens()
    {
        QTemporaryDir d;
        fixtures::grava(d.path(), "a.xml", cupom(venda("10.00", "30049099") + venda("5.50", ""), "15.50"));
        // The coupons' issuer is the project's company.
        sql("insert into PERICIA (ID, TITULO, CNPJ) values (7, 'P', '08723218000186')");
        sql("delete from MONO");
        sql("insert into MONO (NCM, INICIO, TERMINO, EX, EXCLUSO) values ('3004', '01/01/2010', '', '', 'N')");
        sql("insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) values (7, '2019', '03', 1, 3)");
        sql("insert into QUIRANTO (PERICIA, TIPO, ANOMES, CODPROD, DESCRICAO, NCM, VALOR, CHAVE, MONO, NNFE) "
            "values (7, 'NFE', '201903', 'X', 'NF', '1', 2.5, 'n.xml', 'N', '9')");

        const SaidaCli p = roda({"previa", "--projeto", "7", "--modelo", "59", d.path()});
        QCOMPARE(p.mensagens, QStringList{"1 item(ns) sem NCM: não podem ser classificados."});
        QCOMPARE(p.linhas, (QStringList{"7891000100103\tDIPIRONA 500MG\t30049099\t10,00\t1\t201903\ta.xml\t000021",
                                        "7891000100103\tDIPIRONA 500MG\t\t5,50\t0\t201903\ta.xml\t000021",
                                        "#CONTADORES\t1\t0\t0\t0", "#TOTAIS\t2\t15,50\t10,00\t64,52\t0,40"}));

        const SaidaCli s = roda({"salvar", "--projeto", "7", "--modelo", "59", d.path()});
        QCOMPARE(s.linhas.last(), QStringLiteral("#SALVOS\t2"));
        QCOMPARE(sql("select count(*) from QUIRANTO where PERICIA = 7 and TIPO = 'CFE'").toInt(), 2);
        QCOMPARE(sql("select count(*) from QUIRANTO where PERICIA = 7 and TIPO = 'NFE'").toInt(), 1);

        const SaidaCli i = roda({"itens", "--projeto", "7", "--modelo", "59"});
        QCOMPARE(i.status, 0);
        QCOMPARE(i.linhas, (QStringList{"7891000100103\tDIPIRONA 500MG\t30049099\t10,00\tS\t201903\ta.xml\t000021",
                                        "7891000100103\tDIPIRONA 500MG\t\t5,50\tN\t201903\ta.xml\t000021"}));
        QCOMPARE(roda({"itens", "--projeto", "7"}).linhas.size(), 1);
        const SaidaCli produtos = roda({"produtos", "--projeto", "7"});
        QCOMPARE(produtos.linhas, QStringList{"3\t18,00"});
    }

    void usoErrado()
    {
        for (const QStringList &args : {QStringList{"importar", "--modelo", "58", "x"},
                                        QStringList{"itens", "--projeto", "7", "--modelo"}}) {
            const SaidaCli s = roda(args);
            QCOMPARE(s.status, 2);
            QVERIFY(s.mensagens.join(u'\n').contains("--modelo 55|65|59"));
        }
    }
};

QTEST_GUILESS_MAIN(TstCliCfe)
#include "tst_cli_cfe.moc"
