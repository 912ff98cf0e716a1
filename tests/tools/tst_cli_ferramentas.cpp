#include "banco_teste.h"
#include <algorithm>

#include "tools/backup.h"

#include <QDir>
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include "zip_teste.h"

namespace {

QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(caminho));
    return f.readAll();
}

QByteArray entradaUnica(const QString &zip) { return entradaUnicaZip(zip, QStringLiteral("dbquirantor.db")); }

}

// quiranto-cli backup / restaurar, run from a copy beside its own database.
class TstCliFerramentas : public QObject {
    Q_OBJECT

    QTemporaryDir m_programa;
    QString m_cli;
    QString m_banco;

    using Saida = SaidaCli;

    Saida roda(const QStringList &args) { return rodaCli(m_cli, args); }

private Q_SLOTS:
    void initTestCase()
    {
        m_cli = instalaCli(m_programa.path(), false);
    }

    void init()
    {
        m_banco = m_programa.path() + QStringLiteral("/db/dbquirantor.db");
        QDir db(m_programa.path() + QStringLiteral("/db"));
        for (const QString &f : db.entryList(QDir::Files)) db.remove(f);
        QVERIFY(QFile::copy(modeloBanco(), m_banco));
        QFile::setPermissions(m_banco, QFile::ReadOwner | QFile::WriteOwner);
    }

    void backupImprimeOCaminho()
    {
        QTemporaryDir destino;
        const Saida s = roda({"backup", destino.path()});
        QCOMPARE(s.mensagens, QStringList());
        QCOMPARE(s.status, 0);
        QCOMPARE(s.linhas.size(), 1);
        const QRegularExpression nome(QRegularExpression::escape(QDir::toNativeSeparators(destino.path() + u'/'))
                                      + QStringLiteral("bkp_quiranto_\\d\\d_\\d\\d_\\d{4}_\\d\\d_\\d\\d_\\d\\d\\.zip"));
        QVERIFY2(nome.match(s.linhas[0]).hasMatch(), qPrintable(s.linhas[0]));
        QCOMPARE(estadoBancoEm(entradaUnica(s.linhas[0])), estadoBanco(m_banco));
    }

    void backupRecusado_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("destino vazio") << QStringList{"backup", ""} << 1 << QStringList{backup::MSG_SEM_DESTINO};
        QTest::newRow("destino inexistente") << QStringList{"backup", "/nao/existe"} << 1
                                             << QStringList{backup::MSG_DESTINO_INEXISTENTE};
        QTest::newRow("sem pasta") << QStringList{"backup"} << 2 << QStringList{"uso: quiranto-cli backup PASTA"};
    }
    void backupRecusado()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QStringList, mensagens);
        const Saida s = roda(args);
        QCOMPARE(s.status, status);
        QCOMPARE(s.mensagens, mensagens);
        QCOMPARE(s.linhas, QStringList());
    }

    // Without a known subcommand the whole usage comes out, every subcommand a
    // line behind one "uso:".
    void usoCompleto_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("nada") << QStringList();
        QTest::newRow("desconhecido") << QStringList{"apagar"};
    }
    void usoCompleto()
    {
        QFETCH(QStringList, args);
        const Saida s = roda(args);
        QCOMPARE(s.status, 2);
        QCOMPARE(s.linhas, QStringList());
        QVERIFY(!s.mensagens.isEmpty());
        QCOMPARE(s.mensagens.filter(QStringLiteral("uso:")).size(), 1);
        QVERIFY(s.mensagens.first().startsWith(QStringLiteral("uso: quiranto-cli importar ")));
        for (const char *comando : {"previa", "salvar", "itens", "backup", "restaurar", "mono", "selic", "calculadora",
                                    "aliquota", "extrato", "resultado", "produtos", "consolidado"}) {
            const QString inicio = QStringLiteral("     quiranto-cli ") + QLatin1String(comando) + u' ';
            QVERIFY2(std::any_of(s.mensagens.begin(), s.mensagens.end(),
                                 [&](const QString &l) { return l.startsWith(inicio); }),
                     comando);
        }
    }

    // A backup made by the command restores over a changed database.
    void restaurarVoltaAoBackup()
    {
        QTemporaryDir destino;
        const QString zip = roda({"backup", destino.path()}).linhas.value(0);
        const QByteArray original = conteudo(m_banco);
        const QString estadoOriginal = estadoBanco(m_banco);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("muda"));
            db.setDatabaseName(m_banco);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("insert into PERITO (NOME) values ('NOVO')")));
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("muda"));
        QVERIFY(conteudo(m_banco) != original);

        QCOMPARE(roda({"restaurar", zip}).status, 2);
        const Saida s = roda({"restaurar", zip, "--sim"});
        QCOMPARE(s.mensagens, QStringList());
        QCOMPARE(s.status, 0);
        QCOMPARE(estadoBanco(m_banco), estadoOriginal);
        // the database it replaced is kept in the db folder
        QCOMPARE(s.linhas.size(), 1);
        QVERIFY(s.linhas[0].startsWith(QDir::toNativeSeparators(m_programa.path() + QStringLiteral("/db/bkp_quiranto_"))));
        QVERIFY(estadoBancoEm(entradaUnica(s.linhas[0])).contains(QStringLiteral("PERITOS=NOVO")));
    }

    // The message of a missing database tells the user to restore a backup in
    // its place: the db folder is made when it is gone too.
    void restaurarSemAPastaDb()
    {
        QTemporaryDir destino;
        const QString zip = roda({"backup", destino.path()}).linhas.value(0);
        const QString estadoOriginal = estadoBanco(m_banco);
        QVERIFY(QDir(m_programa.path() + QStringLiteral("/db")).removeRecursively());
        QVERIFY(roda({"mono", "listar"}).mensagens.join(u' ').contains(QStringLiteral("restaure um backup")));

        const Saida s = roda({"restaurar", zip, "--sim"});
        QCOMPARE(s.mensagens, QStringList());
        QCOMPARE(s.status, 0);
        QCOMPARE(s.linhas, QStringList());
        QCOMPARE(estadoBanco(m_banco), estadoOriginal);
        QCOMPARE(QDir(m_programa.path() + QStringLiteral("/db")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("dbquirantor.db")});
    }

    void restaurarRecusado()
    {
        QTemporaryDir d;
        const QString zip = d.filePath(QStringLiteral("x.zip"));
        zipCom(zip, {{QStringLiteral("outro.txt"), QByteArray("x")}});
        const QByteArray antes = conteudo(m_banco);
        const Saida s = roda({"restaurar", "--sim", zip});
        QCOMPARE(s.status, 1);
        QCOMPARE(s.mensagens.size(), 1);
        QVERIFY(s.mensagens[0].contains(QStringLiteral("deve conter somente o arquivo dbquirantor.db")));
        QCOMPARE(conteudo(m_banco), antes);
        QCOMPARE(QDir(m_programa.path() + QStringLiteral("/db")).entryList(QDir::Files), QStringList{"dbquirantor.db"});
    }
};

QTEST_MAIN(TstCliFerramentas)
#include "tst_cli_ferramentas.moc"
