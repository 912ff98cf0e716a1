#include "banco_teste.h"
#include "base/plataforma.h"
#include "base/versao.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString grava(const QTemporaryDir &dir, const QString &nome, const QByteArray &conteudo)
{
    const QString caminho = dir.path() + u'/' + nome;
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly)) qFatal("write");
    f.write(conteudo);
    return caminho;
}
}

class TstVersao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formatos_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("esperado");
        const QByteArray lixo(4096, '\x7f');
        QTest::newRow("V") << (lixo + seloVersao(1, 0, 3, 2) + lixo) << "V" << "1.0.3.2";
        QTest::newRow("N") << (lixo + seloVersao(1, 0, 3, 2)) << "N" << "1032";
        QTest::newRow("números grandes") << seloVersao(10, 300, 65535, 7) << "V" << "10.300.65535.7";
        QTest::newRow("outro tipo") << seloVersao(1, 0, 3, 2) << "X" << "";
        QTest::newRow("tipo minúsculo") << seloVersao(1, 0, 3, 2) << "v" << "";
        QTest::newRow("sem selo") << lixo << "V" << "";
        QTest::newRow("selo cortado") << seloVersao(1, 2, 3, 4).left(15) << "V" << "";
        QTest::newRow("vazio") << QByteArray() << "V" << "";
    }
    void formatos()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, tipo);
        QFETCH(QString, esperado);
        QTemporaryDir dir;
        QCOMPARE(versaoArquivo(grava(dir, QStringLiteral("quiranto"), conteudo), tipo), esperado);
    }

    void arquivoAusente()
    {
        QTemporaryDir dir;
        QCOMPARE(versaoArquivo(dir.path() + QStringLiteral("/quiranto"), QStringLiteral("V")), QString());
    }

    void nomeDoProgramaNaPasta()
    {
        const QString esperado = QStringLiteral("/opt/q/") + plataforma::nomeExecutavel(QStringLiteral("quiranto"));
        QCOMPARE(arquivoPrograma(QStringLiteral("/opt/q")), esperado);
        QCOMPARE(arquivoPrograma(QStringLiteral("/opt/q/")), esperado);
    }

    // The build stamps the real executable; its version is the project's.
    void executavelConstruidoTemVersao()
    {
        const QString exe = QStringLiteral(QUIRANTO_BIN_DIR "/") + plataforma::nomeExecutavel(QStringLiteral("quiranto"));
        if (!QFile::exists(exe)) QSKIP("program not built");
        QCOMPARE(versaoArquivo(exe, QStringLiteral("V")), QStringLiteral(QUIRANTO_VERSAO));
    }
};

QTEST_GUILESS_MAIN(TstVersao)
#include "tst_versao.moc"
