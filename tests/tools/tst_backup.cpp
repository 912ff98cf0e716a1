#include "banco_teste.h"

#include "base/relogio.h"
#include "tools/arquivo_zip.h"
#include "tools/backup.h"
#include "tools/janelas/u_backup.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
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

// What any ZIP reader sees in the archive: each entry's name and bytes.
QList<QPair<QString, QByteArray>> entradas(const QString &zip) { return entradasZip(zip); }

const QDateTime EXEMPLO(QDate(2024, 3, 5), QTime(14, 7, 9));


}

class TstBackup : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoTeste> banco;

    // Fills the destination and presses "Backup" as the user would.
    void clicaBackup(TFBackup &janela, const QString &destino)
    {
        filho<QLineEdit>(&janela, "eDIR")->setText(destino);
        filho<QPushButton>(&janela, "btnCredi")->click();
    }

    // The connection answers again after the backup took it down.
    void conexaoUsavel()
    {
        QVERIFY(dm->conectado());
        QCOMPARE(banco->conta(QStringLiteral("CFOP")) > 0, true);
    }

private Q_SLOTS:
    void init()
    {
        banco = std::make_unique<BancoTeste>();
        // open, as it is after any window ran a statement
        banco->conta(QStringLiteral("CFOP"));
    }
    void cleanup() { banco.reset(); }

    void nomeDoArquivo_data()
    {
        QTest::addColumn<QString>("destino");
        QTest::addColumn<QDateTime>("momento");
        QTest::addColumn<QString>("esperado");
        const QString sep = QDir::separator();
        QTest::newRow("exemplo") << "copias" << EXEMPLO
                                 << "copias" + sep + "bkp_quiranto_05_03_2024_14_07_09.zip";
        QTest::newRow("pasta com separador no fim") << "copias" + sep << EXEMPLO
                                                    << "copias" + sep + sep + "bkp_quiranto_05_03_2024_14_07_09.zip";
        QTest::newRow("meia-noite") << "d" << QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0))
                                    << "d" + sep + "bkp_quiranto_01_01_2025_00_00_00.zip";
        QTest::newRow("fim do dia") << "d" << QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59))
                                    << "d" + sep + "bkp_quiranto_31_12_2023_23_59_59.zip";
    }
    void nomeDoArquivo()
    {
        QFETCH(QString, destino);
        QFETCH(QDateTime, momento);
        QFETCH(QString, esperado);
        QCOMPARE(backup::caminhoArquivo(destino, momento), esperado);
    }

    void destinoRecusado_data()
    {
        QTest::addColumn<QString>("destino");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("vazio") << "" << backup::MSG_SEM_DESTINO;
        QTest::newRow("só brancos") << "   " << backup::MSG_DESTINO_INEXISTENTE;
        QTest::newRow("pasta inexistente") << "/nao/existe/quiranto" << backup::MSG_DESTINO_INEXISTENTE;
    }
    void destinoRecusado()
    {
        QFETCH(QString, destino);
        QFETCH(QString, mensagem);
        TFBackup janela;
        clicaBackup(janela, destino);
        QCOMPARE(banco->gravador.textos(), QStringList{mensagem});
        QCOMPARE(banco->gravador.registros.first().origem, GravadorDialogos::Origem::Simples);
        QCOMPARE(janela.result(), int(QDialog::Rejected));
        QVERIFY(janela.arquivoGravado().isEmpty());
    }

    // A file is not a folder, even when it exists.
    void arquivoNaoEhDestino()
    {
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("x.txt"));
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(backup::recusaDestino(arquivo), std::optional<QString>(backup::MSG_DESTINO_INEXISTENTE));
    }

    void backupPelaJanela()
    {
        QTemporaryDir dir;
        banco->executa(QStringLiteral("insert into PERITO (NOME) values ('ANA')"));
        const relogio::Fixo fixo(EXEMPLO);
        TFBackup janela;
        // typed with its trailing separator: the name gets a doubled one
        clicaBackup(janela, dir.path() + u'/');

        // the message names the file written
        QCOMPARE(banco->gravador.textos(),
                 QStringList{"Arquivo ZIP criado com sucesso: "
                             + QDir::toNativeSeparators(dir.path() + "/bkp_quiranto_05_03_2024_14_07_09.zip") + "."});
        QCOMPARE(janela.result(), int(QDialog::Accepted));
        QCOMPARE(janela.arquivoGravado(),
                 QDir::toNativeSeparators(dir.path() + QStringLiteral("//bkp_quiranto_05_03_2024_14_07_09.zip")));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("bkp_quiranto_05_03_2024_14_07_09.zip")});

        const auto e = entradas(janela.arquivoGravado());
        QCOMPARE(e.size(), 1);
        QCOMPARE(e.first().first, QStringLiteral("dbquirantor.db"));
        QVERIFY(e.first().second.startsWith(QByteArray("SQLite format 3\0", 16)));
        QCOMPARE(estadoBancoEm(e.first().second), estadoBanco(banco->caminho()));
        QVERIFY(estadoBanco(banco->caminho()).contains(QStringLiteral("PERITOS=ANA")));
        conexaoUsavel();
        QCOMPARE(banco->escalar(QStringLiteral("select NOME from PERITO")).toString(), QStringLiteral("ANA"));
        // the engine's copy of the database went away with the backup
        QCOMPARE(QDir(banco->pasta() + QStringLiteral("/db")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("dbquirantor.db")});
    }

    // Another program writing in write-ahead-log mode keeps its last committed
    // rows in the log until a checkpoint: the backup holds them all the same, in
    // a database of rollback-journal mode.
    void linhasAindaNoLogEntramNoBackup()
    {
        const QString nome = QStringLiteral("escritor-wal");
        {
            QSqlDatabase w = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
            w.setDatabaseName(banco->caminho());
            QVERIFY(w.open());
            QSqlQuery q(w);
            QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode = WAL")));
            QVERIFY(q.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0")));
            QVERIFY(q.exec(QStringLiteral("insert into PERITO (NOME) values ('NO LOG')")));
            q.finish();
            QVERIFY(QFileInfo(banco->caminho() + QStringLiteral("-wal")).size() > 0);

            QTemporaryDir dir;
            const QString zip = backup::gravaBackup(*dm, dir.path(), EXEMPLO);
            const auto e = entradas(zip);
            QCOMPARE(e.size(), 1);
            QByteArray cabecalho;
            QVERIFY(estadoBancoEm(e.first().second, &cabecalho).contains(QStringLiteral("PERITOS=NO LOG")));
            QCOMPARE(int(cabecalho[18]), 1);
            QCOMPARE(int(cabecalho[19]), 1);
            w.close();
        }
        QSqlDatabase::removeDatabase(nome);
        conexaoUsavel();
    }

    // Same second, same name: the second archive replaces the first and holds
    // the database as it was then.
    void doisBackupsNoMesmoSegundo()
    {
        QTemporaryDir dir;
        const QString primeiro = backup::gravaBackup(*dm, dir.path(), EXEMPLO);
        banco->executa(QStringLiteral("insert into PERITO (NOME) values ('DEPOIS')"));
        const QString segundo = backup::gravaBackup(*dm, dir.path(), EXEMPLO);
        QCOMPARE(segundo, primeiro);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        QCOMPARE(estadoBancoEm(entradas(segundo).value(0).second), estadoBanco(banco->caminho()));
        QVERIFY(estadoBanco(banco->caminho()).contains(QStringLiteral("PERITOS=DEPOIS")));
        conexaoUsavel();
    }

    void falhaNaGravacao_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("pasta apagada depois da conferência") << "apagada";
        QTest::newRow("nome final ocupado por uma pasta") << "ocupado";
        QTest::newRow("pasta onde nada se cria") << "proc";
    }
    // No archive under the final name, no temporary left, the error raised and
    // the connection back.
    void falhaNaGravacao()
    {
        QFETCH(QString, caso);
        QTemporaryDir dir;
        QString destino = dir.path() + QStringLiteral("/copias");
        QVERIFY(QDir().mkpath(destino));
        const QString final = backup::caminhoArquivo(destino, EXEMPLO);
        if (caso == QLatin1String("apagada")) {
            QVERIFY(QDir(destino).removeRecursively());
        } else if (caso == QLatin1String("ocupado")) {
            QVERIFY(QDir().mkpath(final));
        } else {
            // the kernel's own folder refuses new files, even to the superuser
            if (!QFileInfo(QStringLiteral("/proc/self")).isDir()) QSKIP("no /proc here");
            destino = QStringLiteral("/proc");
        }
        bool falhou = false;
        try {
            backup::gravaBackup(*dm, destino, EXEMPLO);
        } catch (const Erro &e) {
            falhou = true;
            QVERIFY(!e.texto().isEmpty());
        }
        QVERIFY(falhou);
        QVERIFY(!QFileInfo(backup::caminhoArquivo(destino, EXEMPLO)).isFile());
        if (caso != QLatin1String("proc")) {
            const QStringList sobras = QDir(destino).exists()
                ? QDir(destino).entryList(QDir::Files | QDir::Hidden) : QStringList();
            QCOMPARE(sobras, QStringList());
        }
        conexaoUsavel();
    }

    // Through the window the error is reported, no success is claimed and the
    // dialog stays open.
    void falhaPelaJanela()
    {
        if (!QFileInfo(QStringLiteral("/proc/self")).isDir()) QSKIP("no /proc here");
        const relogio::Fixo fixo(EXEMPLO);
        TFBackup janela;
        clicaBackup(janela, QStringLiteral("/proc"));
        QCOMPARE(banco->gravador.registros.size(), 1);
        QCOMPARE(banco->gravador.registros.first().origem, GravadorDialogos::Origem::Erro);
        QVERIFY(!banco->gravador.ultimoTexto().startsWith(backup::MSG_SUCESSO));
        QCOMPARE(janela.result(), int(QDialog::Rejected));
        conexaoUsavel();
    }

    // A damaged archive is caught when it is read back.
    void leituraConfereCrc()
    {
        QTemporaryDir dir;
        const QString zip = backup::gravaBackup(*dm, dir.path(), EXEMPLO);
        QByteArray bytes = conteudo(zip);
        // flip a byte inside the compressed data, past the 30-byte local header and the name
        const int pos = 30 + int(backup::ENTRADA.size()) + 40;
        bytes[pos] = char(bytes[pos] ^ 0x5a);
        QFile f(zip);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        QVERIFY_THROWS_EXCEPTION(Erro, arquivoZip::leEntradaUnica(zip, backup::ENTRADA, nullptr));
    }
};

QTEST_MAIN(TstBackup)
#include "tst_backup.moc"
