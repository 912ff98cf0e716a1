#include "banco_teste.h"

#include "app/projeto_atual.h"
#include "app/u_dm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <ctime>

class TstDados : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void caminhoVemDaPastaDoExecutavel()
    {
        const QString antes = QDir::currentPath();
        QTemporaryDir outra;
        QVERIFY(QDir::setCurrent(outra.path()));
        const QString caminho = Tdm::caminhoPadrao();
        QDir::setCurrent(antes);
        QCOMPARE(caminho, QCoreApplication::applicationDirPath() + QStringLiteral("/db/dbquirantor.db"));
        QVERIFY(!caminho.startsWith(outra.path()));
        QVERIFY(Tdm::pastaExecutavel().endsWith(u'/'));
    }

    void inicioSemProjetoESemConexao()
    {
        Tdm modulo(QStringLiteral("/nao/existe/db/dbquirantor.db"));
        const ProjetoAtual atual;
        QVERIFY(!atual.temProjeto());
        QCOMPARE(atual.projeto(), 0);
        QCOMPARE(atual.projetoTexto(), QStringLiteral("0"));
        // creating the module touches nothing
        QVERIFY(!modulo.conectado());
    }

    void projetoCorrenteEhOUltimo()
    {
        ProjetoAtual b;
        int avisos = 0;
        connect(&b, &ProjetoAtual::mudou, this, [&] { ++avisos; });
        b.tornaCorrente(3, QStringLiteral("A"));
        b.tornaCorrente(7);
        QVERIFY(b.temProjeto());
        QCOMPARE(b.projeto(), 7);
        QCOMPARE(b.projetoTexto(), QStringLiteral("7"));
        // the type of the earlier project does not carry over
        QCOMPARE(b.tipoCalculo(), QString());
        QCOMPARE(avisos, 2);
        b.limpa();
        QVERIFY(!b.temProjeto());
        QCOMPARE(b.projeto(), 0);
        QCOMPARE(b.tipoCalculo(), QString());
        QCOMPARE(avisos, 3);
    }

    // The signal tells of a change only: the same project made current again,
    // or clearing when none is current, leaves the windows alone.
    void avisaSoQuandoMuda()
    {
        ProjetoAtual b;
        int avisos = 0;
        connect(&b, &ProjetoAtual::mudou, this, [&] { ++avisos; });
        b.limpa();
        QCOMPARE(avisos, 0);
        b.tornaCorrente(5, QStringLiteral("T"));
        b.tornaCorrente(5, QStringLiteral("T"));
        QCOMPARE(avisos, 1);
        b.tornaCorrente(5);   // the same number with another type is a change
        QCOMPARE(avisos, 2);
        // a project numbered 0 is still a current project
        b.tornaCorrente(0);
        QVERIFY(b.temProjeto());
        QCOMPARE(avisos, 3);
        b.limpa();
        b.limpa();
        QCOMPARE(avisos, 4);
    }

    void tipoGuardaSessentaCaracteres()
    {
        ProjetoAtual b;
        b.tornaCorrente(1, QString(70, u'X'));
        QCOMPARE(b.tipoCalculo(), QString(60, u'X'));
    }

    void arquivoAusenteNaoECriado()
    {
        QTemporaryDir dir;
        const QString caminho = dir.path() + QStringLiteral("/db/dbquirantor.db");
        Tdm modulo(caminho);
        Tdm *anterior = dm;
        dm = &modulo;
        QString texto;
        try {
            Consulta(QStringLiteral("select 1")).executa();
        } catch (const ErroBanco &e) {
            texto = e.texto();
        }
        dm = anterior;
        QVERIFY(texto.contains(QDir::toNativeSeparators(caminho)));
        QVERIFY(texto.startsWith(QStringLiteral("Banco de dados não encontrado")));
        QVERIFY(!QFileInfo::exists(caminho));
        QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("/db")));

        // even with the folder there, opening must not create an empty file
        QDir().mkpath(dir.path() + QStringLiteral("/db"));
        dm = &modulo;
        QVERIFY_THROWS_EXCEPTION(ErroBanco, modulo.cn());
        dm = anterior;
        QVERIFY(!QFileInfo::exists(caminho));
    }

    void dataIncPeloPadraoEmHoraLocal()
    {
        BancoTeste b;
        b.executa(QStringLiteral("insert into PERICIA (TITULO) values ('X')"));
        const QString inc = b.escalar(QStringLiteral("select DATA_INC from PERICIA")).toString();
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$")).match(inc).hasMatch(), qPrintable(inc));
        // The tests run in Brasília time (UTC-3, no summer time): the stored
        // moment is the local one, three hours behind UTC.
        const int difUtc = b.escalar(QStringLiteral("select cast(round((julianday(DATA_INC) - julianday('now')) * 86400) as integer) from PERICIA")).toInt();
        QVERIFY2(qAbs(difUtc + 3 * 3600) < 120, qPrintable(QString::number(difUtc)));
        const int difLocal = b.escalar(QStringLiteral("select cast(round((julianday(DATA_INC) - julianday('now','localtime')) * 86400) as integer) from PERICIA")).toInt();
        QVERIFY(qAbs(difLocal) < 120);
    }

    void valorTextoLidoComoNumero()
    {
        BancoTeste b;
        Consulta q(QStringLiteral("insert into QUIRANTO (PERICIA, VALOR) values (:PERICIA, :VALOR)"));
        q.bind(QStringLiteral("PERICIA"), 1).bind(QStringLiteral(":VALOR"), QStringLiteral("1234.56")).executa();
        QCOMPARE(b.escalar(QStringLiteral("select typeof(VALOR) from QUIRANTO")).toString(), QStringLiteral("real"));
        Consulta l(QStringLiteral("select VALOR from QUIRANTO"));
        l.executa();
        QVERIFY(l.proximo());
        QCOMPARE(l.valor(QStringLiteral("VALOR")).toDouble(), 1234.56);
        QCOMPARE(b.escalar(QStringLiteral("select sum(VALOR) * 2 from QUIRANTO")).toDouble(), 2469.12);
    }

    void ultimoIdEZeraSequencia()
    {
        BancoTeste b;
        Consulta q(QStringLiteral("insert into PERICIA (TITULO) values (:TITULO)"));
        q.bind(QStringLiteral("TITULO"), QStringLiteral("A")).executa();
        QCOMPARE(q.ultimoId(), 1);
        q.sql(QStringLiteral("insert into PERICIA (TITULO) values (:TITULO)")).bind(QStringLiteral("TITULO"), QStringLiteral("B")).executa();
        QCOMPARE(q.ultimoId(), 2);
        b.executa(QStringLiteral("delete from PERICIA"));
        zeraSequencia(QStringLiteral("PERICIA"));
        q.sql(QStringLiteral("insert into PERICIA (TITULO) values (:TITULO)")).bind(QStringLiteral("TITULO"), QStringLiteral("C")).executa();
        QCOMPARE(q.ultimoId(), 1);
    }

    void valoresVinculadosNaoAlteramOComando()
    {
        BancoTeste b;
        const QString hostil = QStringLiteral("x'); delete from CFOP; --");
        Consulta(QStringLiteral("insert into PERICIA (TITULO) values (:TITULO)")).bind(QStringLiteral("TITULO"), hostil).executa();
        QCOMPARE(b.escalar(QStringLiteral("select TITULO from PERICIA")).toString(), hostil);
        QCOMPARE(b.conta(QStringLiteral("CFOP")), 17);
    }

    void transacaoSemConfirmarDesfazTudo()
    {
        BancoTeste b;
        {
            Transacao t;
            Consulta(QStringLiteral("delete from CFOP")).executa();
            QCOMPARE(b.conta(QStringLiteral("CFOP")), 0);
        }
        QCOMPARE(b.conta(QStringLiteral("CFOP")), 17);
        try {
            Transacao t;
            Consulta(QStringLiteral("delete from CFOP")).executa();
            Consulta(QStringLiteral("delete from TABELA_QUE_NAO_EXISTE")).executa();
            t.confirma();
            QFAIL("the statement should have failed");
        } catch (const ErroBanco &e) {
            QVERIFY(e.texto().contains(QStringLiteral("TABELA_QUE_NAO_EXISTE")));
        }
        QCOMPARE(b.conta(QStringLiteral("CFOP")), 17);
        {
            Transacao t;
            Consulta(QStringLiteral("delete from CFOP where CFOP = '5102'")).executa();
            t.confirma();
        }
        QCOMPARE(b.conta(QStringLiteral("CFOP")), 16);
    }

    // The build makes the delivered database only where none exists yet.
    void construcaoNaoSobrescreveBanco()
    {
        if (QStringLiteral(QUIRANTO_CMAKE).isEmpty())
            QSKIP("the build's CMake is a program of the build machine, not of this system (cross build)");
        QTemporaryDir dir;
        const QString alvo = dir.path() + QStringLiteral("/bin/db/dbquirantor.db");
        auto constroi = [&] {
            QProcess p;
            p.start(QStringLiteral(QUIRANTO_CMAKE),
                    {QStringLiteral("-DSQLITE3=" QUIRANTO_SQLITE3), QStringLiteral("-DOUT=") + alvo,
                     QStringLiteral("-DSCHEMA=" QUIRANTO_SOURCE_DIR "/db/schema.sql"),
                     QStringLiteral("-DSEED=" QUIRANTO_SOURCE_DIR "/db/seed.sql"), QStringLiteral("-DREPLACE=OFF"),
                     QStringLiteral("-P"), QStringLiteral(QUIRANTO_SOURCE_DIR "/cmake/make_db.cmake")});
            QVERIFY(p.waitForFinished(60000));
            QCOMPARE(p.exitCode(), 0);
        };
        constroi();
        QVERIFY(QFileInfo::exists(alvo));
        {
            Tdm modulo(alvo);
            Tdm *anterior = dm;
            dm = &modulo;
            Consulta(QStringLiteral("insert into PERICIA (TITULO) values ('DADOS DO USUÁRIO')")).executa();
            Consulta(QStringLiteral("delete from CFOP where CFOP = '5116'")).executa();
            dm = anterior;
        }
        constroi();
        Tdm modulo(alvo);
        Tdm *anterior = dm;
        dm = &modulo;
        Consulta q(QStringLiteral("select (select count(*) from PERICIA) as P, (select count(*) from CFOP) as C"));
        q.executa();
        QVERIFY(q.proximo());
        const int projetos = q.valor(QStringLiteral("P")).toInt();
        const int cfops = q.valor(QStringLiteral("C")).toInt();
        q.fecha();
        dm = anterior;
        QCOMPARE(projetos, 1);
        QCOMPARE(cfops, 16);
    }

    void bancoEntregueTemTabelasECfopPadrao()
    {
        BancoTeste b;
        for (const char *t : {"PERICIA", "PERITO", "FATURAMENTO", "MONO", "CFOP", "QUIRANTO", "SELIC",
                              "PESSOA", "INDICE", "MOVINDICE", "FGTS", "MOVFGTS"}) {
            QCOMPARE(b.escalar(QStringLiteral("select count(*) from sqlite_master where type='table' and name='%1'").arg(QLatin1String(t))).toInt(), 1);
        }
        QStringList cfops;
        Consulta q(QStringLiteral("select CFOP from CFOP"));
        q.executa();
        while (q.proximo()) cfops << q.texto(QStringLiteral("CFOP"));
        // The six of the first releases, then the resales added since.
        QCOMPARE(cfops, QStringList({"5102", "6102", "5405", "5403", "6403", "5116", "5656", "6656", "5667", "6667",
                                     "6108", "5104", "6104", "5115", "6115", "5117", "6117"}));
    }
};

QTEST_GUILESS_MAIN(TstDados)
#include "tst_dados.moc"
