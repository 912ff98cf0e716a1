#include "banco_teste.h"
#include "zip_teste.h"

#include "base/relogio.h"
#include "principal/u_pai.h"
#include "tools/backup.h"
#include "tools/restauracao.h"
#include "tools/janelas/restauracao_ui.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <quazip.h>
#include <quazipfile.h>

namespace {

QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(caminho));
    return f.readAll();
}

// Runs statements on a database file of its own, outside the program's connection.
void altera(const QString &caminho, const QStringList &comandos)
{
    const QString nome = QStringLiteral("fixture");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(caminho);
        if (!db.open()) qFatal("open fixture");
        QSqlQuery q(db);
        for (const QString &c : comandos)
            if (!q.exec(c)) qFatal("%s: %s", qPrintable(c), qPrintable(q.lastError().text()));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

// The template database with one professional named `perito`.
QByteArray bancoCom(const QString &pasta, const QString &perito)
{
    const QString caminho = pasta + QStringLiteral("/modelo-") + perito + QStringLiteral(".db");
    QFile::remove(caminho);
    if (!QFile::copy(modeloBanco(), caminho)) qFatal("copy template");
    QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner);
    altera(caminho, {QStringLiteral("insert into PERITO (NOME) values ('%1')").arg(perito)});
    return conteudo(caminho);
}

const QDateTime MOMENTO(QDate(2024, 3, 5), QTime(14, 7, 9));

}

class TstRestauracao : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoTeste> banco;
    QTemporaryDir fora;   // where the user keeps backups
    int projetosFechados = 0;

    QString perito() { return banco->escalar(QStringLiteral("select NOME from PERITO")).toString(); }
    QString pastaDb() const { return QFileInfo(banco->caminho()).absolutePath(); }

    bool restaura(const QString &zip)
    {
        defineSeletorBackup([zip](QWidget *) { return zip; });
        return restauracaoUi::restauraBackup(nullptr, [this] { ++projetosFechados; });
    }

private Q_SLOTS:
    void init()
    {
        banco = std::make_unique<BancoTeste>();
        banco->executa(QStringLiteral("insert into PERITO (NOME) values ('ATUAL')"));
        projetosFechados = 0;
    }
    void cleanup()
    {
        defineSeletorBackup({});
        banco.reset();
    }

    void restauraBackupBom()
    {
        const QString zip = zipCom(fora.filePath(QStringLiteral("bom.zip")),
                                   {{QStringLiteral("dbquirantor.db"), bancoCom(fora.path(), QStringLiteral("DO BACKUP"))}});
        const QByteArray antes = conteudo(banco->caminho());
        banco->gravador.respostas.enqueue(Resposta::Sim);
        const relogio::Fixo fixo(MOMENTO);

        QVERIFY(restaura(zip));
        const auto &r = banco->gravador.registros;
        QCOMPARE(r.size(), 2);
        QCOMPARE(r[0].estilo, estilo::Pergunta);
        QCOMPARE(r[1].estilo, estilo::Informacao);
        QVERIFY(r[1].texto.startsWith(restauracaoUi::MSG_SUCESSO));
        QCOMPARE(projetosFechados, 1);
        // the shared connection reads the restored data
        QVERIFY(dm->conectado());
        QCOMPARE(perito(), QStringLiteral("DO BACKUP"));
        // the database it replaced was saved first, under the usual name
        const QString copia = pastaDb() + QStringLiteral("/bkp_quiranto_05_03_2024_14_07_09.zip");
        QVERIFY(r[1].texto.contains(QDir::toNativeSeparators(copia)));
        QuaZip z(copia);
        QVERIFY(z.open(QuaZip::mdUnzip));
        QCOMPARE(z.getFileNameList(), QStringList{QStringLiteral("dbquirantor.db")});
        QVERIFY(z.goToFirstFile());
        QuaZipFile f(&z);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), antes);
        // nothing half-done is left beside the database
        QCOMPARE(QDir(pastaDb()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({QStringLiteral("bkp_quiranto_05_03_2024_14_07_09.zip"), QStringLiteral("dbquirantor.db")}));
    }

    void naoConfirmadoNadaMuda()
    {
        const QString zip = zipCom(fora.filePath(QStringLiteral("bom.zip")),
                                   {{QStringLiteral("dbquirantor.db"), bancoCom(fora.path(), QStringLiteral("DO BACKUP"))}});
        const QByteArray antes = conteudo(banco->caminho());
        banco->gravador.respostas.enqueue(Resposta::Nao);
        QVERIFY(!restaura(zip));
        QCOMPARE(banco->gravador.registros.size(), 1);
        QCOMPARE(conteudo(banco->caminho()), antes);
        QCOMPARE(QDir(pastaDb()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("dbquirantor.db")});
        QCOMPARE(projetosFechados, 0);
        QCOMPARE(perito(), QStringLiteral("ATUAL"));
    }

    void cancelarEscolhaNaoFazNada()
    {
        QVERIFY(!restaura(QString()));
        QVERIFY(banco->gravador.registros.isEmpty());
    }

    void arquivoRecusado_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("outra entrada") << "outra" << "deve conter somente o arquivo dbquirantor.db";
        QTest::newRow("entrada a mais") << "duas" << "deve conter somente o arquivo dbquirantor.db";
        QTest::newRow("banco corrompido") << "corrompido" << "danificado";
        QTest::newRow("não é SQLite") << "texto" << "não é um banco de dados SQLite";
        QTest::newRow("sem as tabelas do programa") << "semTabelas" << "faltam as tabelas";
        QTest::newRow("faltando uma tabela") << "semMono" << "faltam as tabelas MONO.";
        QTest::newRow("ZIP danificado") << "crc" << "danificado";
        QTest::newRow("não é ZIP") << "naoZip" << "não é um arquivo ZIP válido";
        QTest::newRow("arquivo inexistente") << "inexistente" << "não existe";
    }
    // Every refusal says why, asks nothing, and leaves the database as it was.
    void arquivoRecusado()
    {
        QFETCH(QString, caso);
        QFETCH(QString, motivo);
        const QByteArray bom = bancoCom(fora.path(), QStringLiteral("DO BACKUP"));
        const QString zip = fora.filePath(caso + QStringLiteral(".zip"));
        const QString entrada = QStringLiteral("dbquirantor.db");
        if (caso == QLatin1String("outra")) {
            zipCom(zip, {{QStringLiteral("outro.db"), bom}});
        } else if (caso == QLatin1String("duas")) {
            zipCom(zip, {{entrada, bom}, {QStringLiteral("leia-me.txt"), "oi"}});
        } else if (caso == QLatin1String("corrompido")) {
            QByteArray ruim = bom;
            // pages past the first keep the header valid but break the b-trees
            for (int i = 4096; i < ruim.size(); i += 7) ruim[i] = char(0xa5);
            zipCom(zip, {{entrada, ruim}});
        } else if (caso == QLatin1String("texto")) {
            zipCom(zip, {{entrada, "isto não é um banco"}});
        } else if (caso == QLatin1String("semTabelas") || caso == QLatin1String("semMono")) {
            const QString outro = fora.filePath(caso + QStringLiteral(".db"));
            QFile::remove(outro);
            if (caso == QLatin1String("semTabelas")) {
                altera(outro, {QStringLiteral("create table AGENDA (ID integer)")});
            } else {
                QVERIFY(QFile::copy(modeloBanco(), outro));
                QFile::setPermissions(outro, QFile::ReadOwner | QFile::WriteOwner);
                altera(outro, {QStringLiteral("drop table MONO")});
            }
            zipCom(zip, {{entrada, conteudo(outro)}});
        } else if (caso == QLatin1String("crc")) {
            zipCom(zip, {{entrada, bom}});
            QByteArray bytes = conteudo(zip);
            const int pos = 30 + int(entrada.size()) + 40;
            bytes[pos] = char(bytes[pos] ^ 0x5a);
            QFile f(zip);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        } else if (caso == QLatin1String("naoZip")) {
            QFile f(zip);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("PK não é zip");
        }
        const QByteArray antes = conteudo(banco->caminho());
        // a Yes waits in the queue: no question may be asked at all
        banco->gravador.respostas.enqueue(Resposta::Sim);

        QVERIFY(!restaura(zip));
        const auto &r = banco->gravador.registros;
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].estilo, estilo::Erro);
        QVERIFY2(r[0].texto.contains(motivo), qPrintable(r[0].texto));
        QCOMPARE(conteudo(banco->caminho()), antes);
        QCOMPARE(QDir(pastaDb()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("dbquirantor.db")});
        QCOMPARE(projetosFechados, 0);
        QCOMPARE(perito(), QStringLiteral("ATUAL"));
    }

    // From the main window's menu the current project is closed with its tabs.
    void peloMenuFechaProjeto()
    {
        const QString zip = zipCom(fora.filePath(QStringLiteral("bom.zip")),
                                   {{QStringLiteral("dbquirantor.db"), bancoCom(fora.path(), QStringLiteral("DO BACKUP"))}});
        QTemporaryDir programa;
        TFPai pai(programa.path());
        dm->bufPROJETO.tornaCorrente(7);
        pai.abreFormulario(TipoJanela::Profissional);
        QCOMPARE(pai.pageControl()->count(), 1);
        defineSeletorBackup([zip](QWidget *) { return zip; });
        banco->gravador.respostas.enqueue(Resposta::Sim);

        pai.findChild<QAction *>(QStringLiteral("actRestaurarBackup"))->trigger();
        QVERIFY(!dm->bufPROJETO.temProjeto());
        QCOMPARE(pai.pageControl()->count(), 0);
        QCOMPARE(pai.painelPerito()->text(), QStringLiteral("PROFISSIONAL: DO BACKUP"));
    }

    // A restore refused while the connection is down would leave every window
    // without data: the connection must come back after a refused replacement too.
    void diarioPresenteRecusaESeReconecta()
    {
        const QString zip = zipCom(fora.filePath(QStringLiteral("bom.zip")),
                                   {{QStringLiteral("dbquirantor.db"), bancoCom(fora.path(), QStringLiteral("DO BACKUP"))}});
        const QByteArray antes = conteudo(banco->caminho());
        QFile diario(banco->caminho() + QStringLiteral("-journal"));
        QVERIFY(diario.open(QIODevice::WriteOnly));
        diario.close();
        banco->gravador.respostas.enqueue(Resposta::Sim);
        const relogio::Fixo fixo(MOMENTO);

        QVERIFY(!restaura(zip));
        QVERIFY(banco->gravador.ultimoTexto().contains(QStringLiteral("ainda está em uso")));
        QCOMPARE(conteudo(banco->caminho()), antes);
        QVERIFY(dm->conectado());
        QVERIFY(diario.remove());
        QCOMPARE(perito(), QStringLiteral("ATUAL"));
    }
};

QTEST_MAIN(TstRestauracao)
#include "tst_restauracao.moc"
