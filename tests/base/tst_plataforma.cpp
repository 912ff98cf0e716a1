#include "base/plataforma.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray conteudo(int tamanho)
{
    QByteArray b(tamanho, '\0');
    for (int i = 0; i < tamanho; ++i) b[i] = char('a' + i % 26);
    return b;
}

QString grava(const QTemporaryDir &dir, const QString &nome, const QByteArray &dados)
{
    const QString caminho = dir.path() + u'/' + nome;
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size()) qFatal("write");
    return caminho;
}

}

// The one door to the system: positioned reads, flushing to the disk, the
// executable names and the library loaded apart.
class TstPlataforma : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each read starts where it says, whatever was read before, and stops at
    // the end of the file.
    void leituraPosicional_data()
    {
        QTest::addColumn<qint64>("posicao");
        QTest::addColumn<qint64>("pedido");
        QTest::addColumn<qint64>("esperado");
        QTest::newRow("início") << qint64(0) << qint64(10) << qint64(10);
        QTest::newRow("meio") << qint64(4000) << qint64(100) << qint64(100);
        QTest::newRow("arquivo todo") << qint64(0) << qint64(70000) << qint64(70000);
        QTest::newRow("passa do fim") << qint64(69990) << qint64(100) << qint64(10);
        QTest::newRow("no fim") << qint64(70000) << qint64(100) << qint64(0);
        QTest::newRow("além do fim") << qint64(90000) << qint64(100) << qint64(0);
    }
    void leituraPosicional()
    {
        QFETCH(qint64, posicao);
        QFETCH(qint64, pedido);
        QFETCH(qint64, esperado);
        QTemporaryDir dir;
        const QByteArray dados = conteudo(70000);
        plataforma::ArquivoLeitura a;
        QVERIFY(a.abre(grava(dir, QStringLiteral("dados.bin"), dados)));
        QVERIFY(a.aberto());
        QCOMPARE(a.tamanho(), qint64(70000));
        char lixo[7];
        QCOMPARE(a.le(lixo, 7, 123), qint64(7));   // no offset carried over
        QByteArray lido(int(pedido), '\0');
        QCOMPARE(a.le(lido.data(), pedido, posicao), esperado);
        QCOMPARE(lido.left(int(esperado)), dados.mid(int(posicao), int(esperado)));
        a.fecha();
        QVERIFY(!a.aberto());
    }

    void arquivoVazio()
    {
        QTemporaryDir dir;
        plataforma::ArquivoLeitura a;
        QVERIFY(a.abre(grava(dir, QStringLiteral("vazio.xml"), QByteArray())));
        QCOMPARE(a.tamanho(), qint64(0));
        char c;
        QCOMPARE(a.le(&c, 1, 0), qint64(0));
    }

    // What cannot be read is refused at the opening, with the system's reason;
    // a file opened before is closed and forgotten.
    void aberturaRecusada_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::newRow("arquivo inexistente") << QStringLiteral("nao_existe.xml");
        QTest::newRow("pasta") << QStringLiteral("pasta");
        QTest::newRow("dentro de arquivo") << QStringLiteral("dados.bin/nota.xml");
    }
    void aberturaRecusada()
    {
        QFETCH(QString, nome);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("pasta")));
        plataforma::ArquivoLeitura a;
        QVERIFY(a.abre(grava(dir, QStringLiteral("dados.bin"), conteudo(50))));
        QVERIFY(!a.abre(dir.path() + u'/' + nome));
        QVERIFY(!a.aberto());
        QCOMPARE(a.tamanho(), qint64(0));
        QVERIFY(!a.erro().isEmpty());
    }

    // The data reach the disk through the file's own handle; a closed file
    // has none and the failure says so.
    void gravaNoDisco()
    {
        QTemporaryDir dir;
        QFile f(dir.path() + QStringLiteral("/saida.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write("conteúdo"), qint64(9));
        QVERIFY(f.flush());
        QString erro;
        QVERIFY(plataforma::gravaNoDisco(f, erro));
        QVERIFY(erro.isEmpty());
        f.close();
        QVERIFY(!plataforma::gravaNoDisco(f, erro));
        QVERIFY(!erro.isEmpty());
    }

    void nomeExecutavel()
    {
#ifdef Q_OS_WIN
        QCOMPARE(plataforma::nomeExecutavel(QStringLiteral("update")), QStringLiteral("update.exe"));
#else
        QCOMPARE(plataforma::nomeExecutavel(QStringLiteral("update")), QStringLiteral("update"));
#endif
    }

    // The CPUs the process may use, as the kernel lists them for it: a run under
    // taskset or in a limited container counts its own, not the machine's.
    void processadoresDisponiveis()
    {
        const int n = plataforma::processadoresDisponiveis();
        QVERIFY(n >= 1);
#ifdef Q_OS_LINUX
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly)) QSKIP("no /proc");
        int permitidos = -1;
        for (const QByteArray &linha : status.readAll().split('\n')) {
            if (!linha.startsWith("Cpus_allowed_list:")) continue;
            permitidos = 0;
            // "0-3,8,10-11"
            for (const QByteArray &faixa : linha.mid(18).trimmed().split(',')) {
                const QList<QByteArray> ab = faixa.split('-');
                permitidos += ab.size() == 2 ? ab[1].toInt() - ab[0].toInt() + 1 : 1;
            }
        }
        QVERIFY(permitidos > 0);
        QCOMPARE(n, permitidos);
#endif
    }
};

QTEST_GUILESS_MAIN(TstPlataforma)
#include "tst_plataforma.moc"
