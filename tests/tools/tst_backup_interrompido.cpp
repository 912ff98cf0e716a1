#include "banco_teste.h"

#include "tools/backup.h"
#include "tools/restauracao.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cstdio>
#include <cstring>

// A save killed in the middle of its transaction leaves a hot journal beside
// the database: the engine rolls it back the next time the file is opened. A
// backup must hold that rolled-back state, never the half-written file.

namespace {

const QDateTime MOMENTO(QDate(2024, 3, 5), QTime(14, 7, 9));
constexpr int ITENS = 500;

// The writer the test kills: a real save in one transaction, with a page cache
// so small that the engine writes changed pages into the file before the
// commit, their old content kept in the journal. Says "pronto" and waits.
int escritor(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Tdm modulo(QString::fromLocal8Bit(argv[2]));
    dm = &modulo;
    try {
        Consulta(QStringLiteral("PRAGMA cache_size = 2")).executa();
        Transacao t;
        Consulta(QStringLiteral("delete from QUIRANTO where ID % 2 = 0")).executa();
        Consulta q(QStringLiteral("insert into QUIRANTO (PERICIA, TIPO, ANOMES, CODPROD, DESCRICAO, NCM, VALOR, CHAVE, "
                                  "MONO, NNFE) values (1, 'NFE', '202402', :CODPROD, :DESCRICAO, '22021000', 2.5, "
                                  "'novo.xml', 'S', '9')"));
        for (int i = 0; i < 3000; ++i)
            q.bind(QStringLiteral("CODPROD"), i).bind(QStringLiteral("DESCRICAO"), QString(150, u'N') + QString::number(i)).executa();
        std::puts("pronto");
        std::fflush(stdout);
        for (;;) QThread::sleep(60);
    } catch (const Erro &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.texto()));
        return 3;
    }
}

}

class TstBackupInterrompido : public QObject {
    Q_OBJECT

    // What the saved items add up to, to tell one state of the table from another.
    static QString resumo(BancoTeste &banco)
    {
        return banco.escalar(QStringLiteral("select count(*) || '/' || sum(length(DESCRICAO)) || '/' || sum(VALOR) "
                                            "from QUIRANTO")).toString();
    }

private Q_SLOTS:
    void backupDepoisDeUmaQuedaDevolveOEstadoDesfeito()
    {
        BancoTeste banco;
        banco.executa(QStringLiteral("insert into PERICIA (ID, TITULO) values (1, 'UM')"));
        banco.executa(QStringLiteral(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
            "insert into QUIRANTO (PERICIA, TIPO, ANOMES, CODPROD, DESCRICAO, NCM, VALOR, CHAVE, MONO, NNFE) "
            "select 1, 'NFE', '202401', i, printf('%0200d', i), '30049099', 1.5, 'a.xml', 'S', i from n").arg(ITENS));
        const QString salvo = resumo(banco);
        QCOMPARE(salvo.section(u'/', 0, 0), QString::number(ITENS));
        banco.modulo().fecha();

        QProcess p;
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--escritor"), banco.caminho()});
        QVERIFY(p.waitForStarted());
        QByteArray saida;
        while (!saida.contains("pronto") && p.waitForReadyRead(60000)) saida += p.readAllStandardOutput();
        QVERIFY2(saida.contains("pronto"), p.readAllStandardError().constData());
        p.kill();   // SIGKILL: no chance to roll back or to commit
        QVERIFY(p.waitForFinished(30000));
        QVERIFY2(QFileInfo(banco.caminho() + QStringLiteral("-journal")).size() > 0, "no hot journal was left");

        QTemporaryDir destino;
        const QString zip = backup::gravaBackup(banco.modulo(), destino.path(), MOMENTO);
        // the engine rolled the live file back too, as any opening does
        QCOMPARE(resumo(banco), salvo);

        // the work goes on and is lost; the backup brings the saved items back
        banco.executa(QStringLiteral("delete from QUIRANTO"));
        restauracao::BancoExtraido novo(zip, banco.caminho());
        restauracao::substituiBanco(banco.modulo(), novo, MOMENTO);
        QCOMPARE(resumo(banco), salvo);
        QCOMPARE(banco.escalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(banco.escalar(QStringLiteral("select count(*) from QUIRANTO where ANOMES = '202402'")).toInt(), 0);
    }
};

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--escritor") == 0) return escritor(argc, argv);
    QApplication app(argc, argv);
    TstBackupInterrompido t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_backup_interrompido.moc"
