#include "banco_teste.h"
#include "zip_cru.h"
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
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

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
        QCOMPARE(r[0].estilo, Estilo::Pergunta);
        QCOMPARE(r[1].estilo, Estilo::Informacao);
        QVERIFY(r[1].texto.startsWith(restauracaoUi::MSG_SUCESSO));
        QCOMPARE(projetosFechados, 1);
        // the shared connection reads the restored data
        QVERIFY(dm->conectado());
        QCOMPARE(perito(), QStringLiteral("DO BACKUP"));
        // the database it replaced was saved first, under the usual name
        const QString copia = pastaDb() + QStringLiteral("/bkp_quiranto_05_03_2024_14_07_09.zip");
        QVERIFY(r[1].texto.contains(QDir::toNativeSeparators(copia)));
        const auto guardadas = entradasZip(copia);
        QCOMPARE(guardadas.size(), 1);
        QCOMPARE(guardadas.first().first, QStringLiteral("dbquirantor.db"));
        QCOMPARE(estadoBancoEm(guardadas.first().second), estadoBancoEm(antes));
        // nothing half-done is left beside the database
        QCOMPARE(QDir(pastaDb()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({QStringLiteral("bkp_quiranto_05_03_2024_14_07_09.zip"), QStringLiteral("dbquirantor.db")}));
    }

    // A window that holds what was never saved is asked once the user agreed to
    // restore; its No leaves the database and the project as they were.
    void janelaQueNaoPodeFechar_data()
    {
        QTest::addColumn<bool>("pode");
        QTest::newRow("janela recusa") << false;
        QTest::newRow("janela aceita") << true;
    }
    void janelaQueNaoPodeFechar()
    {
        QFETCH(bool, pode);
        const QString zip = zipCom(fora.filePath(QStringLiteral("bom.zip")),
                                   {{QStringLiteral("dbquirantor.db"), bancoCom(fora.path(), QStringLiteral("DO BACKUP"))}});
        const QByteArray antes = conteudo(banco->caminho());
        banco->gravador.respostas.enqueue(Resposta::Sim);
        const relogio::Fixo fixo(MOMENTO);
        int perguntas = 0;
        defineSeletorBackup([zip](QWidget *) { return zip; });
        const bool restaurou = restauracaoUi::restauraBackup(
            nullptr, [this] { ++projetosFechados; }, [&] {
                ++perguntas;
                return pode;
            });
        QCOMPARE(restaurou, pode);
        QCOMPARE(perguntas, 1);
        QCOMPARE(projetosFechados, pode ? 1 : 0);
        QCOMPARE(perito(), pode ? QStringLiteral("DO BACKUP") : QStringLiteral("ATUAL"));
        if (!pode) {
            QCOMPARE(conteudo(banco->caminho()), antes);
            QCOMPARE(banco->gravador.registros.size(), 1);   // the restore's own question only
        }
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
        QTest::newRow("tabelas certas, colunas erradas") << "colunas" << "faltam as colunas FATURAMENTO.PIS, MONO.NCM.";
        // the header is read before the rest: a damaged tail is never reached
        QTest::newRow("cabeçalho conferido antes do resto") << "cauda" << "não é um banco de dados SQLite";
        QTest::newRow("maior que o espaço livre") << "enorme" << "não cabe em";
        QTest::newRow("protegido por senha") << "senha" << "está protegido por senha";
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
        } else if (caso == QLatin1String("colunas")) {
            const QString outro = fora.filePath(caso + QStringLiteral(".db"));
            QFile::remove(outro);
            QVERIFY(QFile::copy(modeloBanco(), outro));
            QFile::setPermissions(outro, QFile::ReadOwner | QFile::WriteOwner);
            altera(outro, {QStringLiteral("alter table FATURAMENTO rename column PIS to PIS_MES"),
                           QStringLiteral("alter table MONO rename column NCM to CODIGO")});
            zipCom(zip, {{entrada, conteudo(outro)}});
        } else if (caso == QLatin1String("cauda")) {
            // a megabyte that is no database, its stored CRC wrong
            EntradaCrua e{entrada.toUtf8(), QByteArray(1 << 20, 'x')};
            QFile f(zip);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QByteArray bytes = zipCru({e});
            bytes[14] = char(bytes[14] ^ 0x01);
            const int central = int(bytes.indexOf(QByteArray("PK\1\2", 4)));
            bytes[central + 16] = char(bytes[central + 16] ^ 0x01);
            f.write(bytes);
        } else if (caso == QLatin1String("enorme") || caso == QLatin1String("senha")) {
            EntradaCrua e{entrada.toUtf8(), bom};
            if (caso == QLatin1String("enorme")) e.tamanhoDeclarado = quint64(1) << 50;   // a petabyte
            else e.flags = 0x0001;
            QFile f(zip);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(zipCru({e}));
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
        QCOMPARE(r[0].estilo, Estilo::Erro);
        QVERIFY2(r[0].texto.contains(motivo), qPrintable(r[0].texto));
        QCOMPARE(conteudo(banco->caminho()), antes);
        QCOMPARE(QDir(pastaDb()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("dbquirantor.db")});
        QCOMPARE(projetosFechados, 0);
        QCOMPARE(perito(), QStringLiteral("ATUAL"));
    }

    // The engine may list a hundred problems, several in one row: the message
    // gives the first three and counts the rest.
    void danificadoMostraTresProblemas()
    {
        const QString caminho = fora.filePath(QStringLiteral("muitos.db"));
        QFile::remove(caminho);
        QVERIFY(QFile::copy(modeloBanco(), caminho));
        QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner);
        altera(caminho, {QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
                                        "insert into PERITO (NOME) select printf('%0100d', i) from n")});
        QByteArray ruim = conteudo(caminho);
        // the cell offsets of the table's pages point out of them: one row, many
        // lines. The rows just added fill pages after the template's own.
        const int inicio = int((QFileInfo(modeloBanco()).size() + 4095) / 4096 * 4096);
        for (int pagina = inicio; pagina + 4096 <= ruim.size(); pagina += 4096)
            for (int i = 12; i < 40; ++i) ruim[pagina + i] = char(0xff);
        const QString zip = zipCom(fora.filePath(QStringLiteral("muitos.zip")), {{QStringLiteral("dbquirantor.db"), ruim}});

        QVERIFY(!restaura(zip));
        const QString texto = banco->gravador.ultimoTexto();
        QVERIFY2(texto.contains(QStringLiteral("danificado")), qPrintable(texto));
        const QString problemas = texto.section(QStringLiteral("danificado: "), 1);
        QVERIFY2(problemas.count(QStringLiteral("; ")) == 2, qPrintable(texto));
        QVERIFY2(problemas.contains(QRegularExpression(QStringLiteral("\\(e mais \\d+ problema\\(s\\)\\)$"))), qPrintable(texto));
        QVERIFY(!problemas.contains(u'\n'));
        QVERIFY(!texto.contains(QStringLiteral("*** in database")));
    }

    // The copy a restore keeps of the database it replaces is never replaced by
    // the copy of a second restore in the same second.
    void doisRestaurosNoMesmoSegundo()
    {
        const QString a = zipCom(fora.filePath(QStringLiteral("a.zip")),
                                 {{QStringLiteral("dbquirantor.db"), bancoCom(fora.path(), QStringLiteral("A"))}});
        const QString b = zipCom(fora.filePath(QStringLiteral("b.zip")),
                                 {{QStringLiteral("dbquirantor.db"), bancoCom(fora.path(), QStringLiteral("B"))}});
        const relogio::Fixo fixo(MOMENTO);
        banco->gravador.respostas.enqueue(Resposta::Sim);
        QVERIFY(restaura(a));
        banco->gravador.respostas.enqueue(Resposta::Sim);
        QVERIFY(restaura(b));
        QCOMPARE(perito(), QStringLiteral("B"));
        const QString primeira = pastaDb() + QStringLiteral("/bkp_quiranto_05_03_2024_14_07_09.zip");
        const QString segunda = pastaDb() + QStringLiteral("/bkp_quiranto_05_03_2024_14_07_09_2.zip");
        QVERIFY(banco->gravador.ultimoTexto().contains(QDir::toNativeSeparators(segunda)));
        QCOMPARE(QDir(pastaDb()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({QStringLiteral("bkp_quiranto_05_03_2024_14_07_09.zip"),
                              QStringLiteral("bkp_quiranto_05_03_2024_14_07_09_2.zip"), QStringLiteral("dbquirantor.db")}));
        for (const auto &[zip, quem] : {std::pair{primeira, QStringLiteral("ATUAL")}, std::pair{segunda, QStringLiteral("A")}}) {
            const auto guardadas = entradasZip(zip);
            QCOMPARE(guardadas.size(), 1);
            QVERIFY2(estadoBancoEm(guardadas.first().second).endsWith(QStringLiteral("PERITOS=") + quem), qPrintable(zip));
        }
    }

    // A database saved in write-ahead-log mode is restored in rollback-journal
    // mode, with no "-wal" or "-shm" file left anywhere.
    void bancoEmModoWal()
    {
        const QString caminho = fora.filePath(QStringLiteral("wal.db"));
        QFile::remove(caminho);
        QVERIFY(QFile::copy(modeloBanco(), caminho));
        QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner);
        altera(caminho, {QStringLiteral("PRAGMA journal_mode = WAL"), QStringLiteral("insert into PERITO (NOME) values ('WAL')")});
        const QByteArray bytes = conteudo(caminho);
        QCOMPARE(int(bytes[18]), 2);
        const QString zip = zipCom(fora.filePath(QStringLiteral("wal.zip")), {{QStringLiteral("dbquirantor.db"), bytes}});
        banco->gravador.respostas.enqueue(Resposta::Sim);
        const relogio::Fixo fixo(MOMENTO);

        QVERIFY(restaura(zip));
        QCOMPARE(perito(), QStringLiteral("WAL"));
        QCOMPARE(banco->escalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
        banco->modulo().fecha();
        const QByteArray restaurado = conteudo(banco->caminho());
        QCOMPARE(int(restaurado[18]), 1);
        QCOMPARE(int(restaurado[19]), 1);
        QCOMPARE(QDir(pastaDb()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({QStringLiteral("bkp_quiranto_05_03_2024_14_07_09.zip"), QStringLiteral("dbquirantor.db")}));
    }

    // A restore into a program whose db folder is gone makes it.
    void semAPastaDb()
    {
        const QString zip = zipCom(fora.filePath(QStringLiteral("bom.zip")),
                                   {{QStringLiteral("dbquirantor.db"), bancoCom(fora.path(), QStringLiteral("DO BACKUP"))}});
        banco->modulo().fecha();
        QVERIFY(QDir(pastaDb()).removeRecursively());
        banco->gravador.respostas.enqueue(Resposta::Sim);
        QVERIFY(restaura(zip));
        QCOMPARE(perito(), QStringLiteral("DO BACKUP"));
        // with no database there was nothing to keep a copy of
        QCOMPARE(QDir(pastaDb()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("dbquirantor.db")});
    }

    // From the main window's menu the current project is closed with its tabs.
    void peloMenuFechaProjeto()
    {
        const QString zip = zipCom(fora.filePath(QStringLiteral("bom.zip")),
                                   {{QStringLiteral("dbquirantor.db"), bancoCom(fora.path(), QStringLiteral("DO BACKUP"))}});
        QTemporaryDir programa;
        TFPai pai(programa.path());
        pai.projetoAtual().tornaCorrente(7);
        pai.abreFormulario(TipoJanela::Profissional);
        QCOMPARE(pai.pageControl()->count(), 1);
        defineSeletorBackup([zip](QWidget *) { return zip; });
        banco->gravador.respostas.enqueue(Resposta::Sim);

        pai.findChild<QAction *>(QStringLiteral("actRestaurarBackup"))->trigger();
        QVERIFY(!pai.projetoAtual().temProjeto());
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
