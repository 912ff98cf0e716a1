// The real quiranto-cli killed with SIGKILL at random moments while it writes:
// after each kill the database passes the engine's integrity check and holds
// either all the rows it had or all the new ones, and no archive stands half
// written under its final name. Half of the kills land at a uniformly random
// moment of a whole run; the other half wait until the write has begun (its
// journal or temporary file exists) and strike within it. The seed is fixed:
// every run tries the same moments.
#include "banco_teste.h"
#include "base/plataforma.h"
#include "servidor_teste.h"
#include "../import/fixtures_nfe.h"
#include "tools/arquivo_zip.h"
#include "tools/backup.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace fixtures;

namespace {

constexpr int RODADAS = 20;

struct Estado {
    QString integridade;
    QByteArray resumo;   // digest of the rows the query returns
    int linhas = 0;
};

// Opens the file as the next start of the program would (a journal left by the
// killed process is rolled back here) and reads it.
Estado le(const QString &banco, const QString &consulta)
{
    Estado e;
    const QString nome = QStringLiteral("morte-leitura");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(banco);
        if (!db.open()) qFatal("open %s: %s", qPrintable(banco), qPrintable(db.lastError().text()));
        QSqlQuery q(db);
        QStringList integridade;
        if (!q.exec(QStringLiteral("PRAGMA integrity_check"))) integridade << q.lastError().text();
        while (q.next()) integridade << q.value(0).toString();
        e.integridade = integridade.join(u';');
        QCryptographicHash h(QCryptographicHash::Sha1);
        if (!q.exec(consulta)) qFatal("%s: %s", qPrintable(consulta), qPrintable(q.lastError().text()));
        while (q.next()) {
            ++e.linhas;
            for (int c = 0; c < q.record().count(); ++c) h.addData(q.value(c).toString().toUtf8() + '\t');
            h.addData("\n");
        }
        e.resumo = h.result();
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return e;
}

void executa(const QString &banco, const QStringList &sqls)
{
    const QString nome = QStringLiteral("morte-escrita");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(banco);
        if (!db.open()) qFatal("open %s", qPrintable(banco));
        QSqlQuery q(db);
        for (const QString &s : sqls)
            if (!q.exec(s)) qFatal("%s: %s", qPrintable(s), qPrintable(q.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

void copia(const QString &de, const QString &para)
{
    QFile::remove(para);
    if (!QFile::copy(de, para)) qFatal("copy %s", qPrintable(para));
    QFile::setPermissions(para, QFile::ReadOwner | QFile::WriteOwner);
}

QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Whether a file whose name matches `filtro` exists in `pasta`.
bool existe(const QString &pasta, const QString &filtro)
{
    return !QDir(pasta).entryList({filtro}, QDir::Files).isEmpty();
}

enum class Fim { Morto, Terminou };

// Starts the program and kills it: after `ms` milliseconds or, with a `vigia`
// filter, `ms` milliseconds after a file matching it shows up in `pastaVigiada`.
Fim mata(const QString &programa, const QStringList &args, int ms, const QString &pastaVigiada = {},
         const QString &vigia = {})
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(programa, args);
    if (!p.waitForStarted(20000)) qFatal("cannot start %s", qPrintable(programa));
    QElapsedTimer t;
    t.start();
    if (!vigia.isEmpty()) {
        while (!existe(pastaVigiada, vigia) && p.state() == QProcess::Running && t.elapsed() < 120000)
            QThread::usleep(500);
        t.restart();
    }
    while (p.state() == QProcess::Running && t.elapsed() < ms) {
        if (p.waitForFinished(1)) break;
    }
    if (p.state() != QProcess::Running) return Fim::Terminou;
    p.kill();   // SIGKILL
    if (!p.waitForFinished(20000)) qFatal("killed program did not end");
    return p.exitStatus() == QProcess::CrashExit ? Fim::Morto : Fim::Terminou;
}

// Milliseconds of one uninterrupted run.
qint64 duracao(const QString &programa, const QStringList &args)
{
    QElapsedTimer t;
    t.start();
    const SaidaCli s = rodaCli(programa, args, 120000);
    if (s.status != 0) qFatal("%s: %s", qPrintable(args.join(u' ')), qPrintable(s.mensagens.join(u'\n')));
    return t.elapsed();
}

// Kill moments: even rounds anywhere in a whole run, odd ones inside the write.
struct Rodada {
    int ms;
    bool naEscrita;
};
QList<Rodada> rodadas(qint64 total, qint64 escrita, quint32 semente)
{
    QRandomGenerator rng(semente);
    QList<Rodada> r;
    for (int i = 0; i < RODADAS; ++i) {
        const bool naEscrita = i % 2 == 1;
        const qint64 faixa = qMax<qint64>(2, naEscrita ? escrita : total + total / 10);
        r.append({int(rng.bounded(int(faixa))), naEscrita});
    }
    return r;
}

QString contagem(const QMap<QString, int> &m)
{
    QStringList l;
    for (auto it = m.begin(); it != m.end(); ++it) l << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
    return l.join(QStringLiteral(", "));
}

}

class TstMorteAbrupta : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_cli;
    QString m_banco;

    // The command killed at each round on a copy of the old database: afterwards
    // the database is whole and holds all of the old rows or all of the new.
    void mataEmRodadas(const char *nome, const QStringList &args, const QString &antigo, const QString &consulta,
                       const Estado &velho, const Estado &novo, qint64 total, quint32 semente)
    {
        QMap<QString, int> desfechos;
        for (const Rodada &r : rodadas(total, 300, semente)) {
            copia(antigo, m_banco);
            const Fim fim = mata(m_cli, args, r.ms, m_dir.path() + QStringLiteral("/db"),
                                 r.naEscrita ? QStringLiteral("*-journal") : QString());
            const Estado e = le(m_banco, consulta);
            QCOMPARE(e.integridade, QStringLiteral("ok"));
            QVERIFY2(e.resumo == velho.resumo || e.resumo == novo.resumo,
                     qPrintable(QStringLiteral("%1 linhas depois de matar em %2 ms").arg(e.linhas).arg(r.ms)));
            desfechos[QStringLiteral("%1 %2").arg(fim == Fim::Morto ? "morto" : "terminou",
                                                  e.resumo == velho.resumo ? "antigo" : "novo")]++;
        }
        qInfo("%s (%lld ms): %s", nome, total, qPrintable(contagem(desfechos)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_cli = instalaCli(m_dir.path());
        m_banco = bancoDoCli(m_dir.path());
    }

    // "SALVAR" replaces the project's NF-e items in one transaction.
    void salvarItens()
    {
        executa(m_banco, {QStringLiteral("insert into MONO (NCM, INICIO, TERMINO, EX, EXCLUSO) values ('2710', '01/05/2008', '', '', 'N')"),
                          QStringLiteral("insert into PERICIA (ID, TITULO) values (1, 'P')"),
                          QStringLiteral("insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) values (1, '2019', '03', 1, 3)")});
        QTemporaryDir antigas, novas;
        for (int f = 0; f < 4; ++f)
            grava(antigas.path(), QStringLiteral("a%1.xml").arg(f), nfe(prod("5102", "<vProd>1.00</vProd>", "velho", QStringLiteral("V%1").arg(f))));
        QString dets;
        for (int i = 0; i < 40; ++i)
            dets += prod("5102", QStringLiteral("<vProd>%1.25</vProd>").arg(i), QStringLiteral("novo %1").arg(i), QStringLiteral("N%1").arg(i));
        for (int f = 0; f < 150; ++f) grava(novas.path(), QStringLiteral("n%1.xml").arg(f, 3, 10, QChar(u'0')), nfe(dets));
        const QString consulta = QStringLiteral("select TIPO, ANOMES, CODPROD, DESCRICAO, NCM, VALOR, CHAVE, MONO, NNFE "
                                                "from QUIRANTO where PERICIA = 1 order by ID");
        const QStringList args = {QStringLiteral("salvar"), QStringLiteral("--projeto"), QStringLiteral("1")};

        QVERIFY(duracao(m_cli, args + QStringList{antigas.path()}) >= 0);
        const QString antigo = m_dir.path() + QStringLiteral("/antigo.db");
        copia(m_banco, antigo);
        const Estado velho = le(antigo, consulta);
        QCOMPARE(velho.linhas, 4);
        const qint64 total = duracao(m_cli, args + QStringList{novas.path()});
        const Estado novo = le(m_banco, consulta);
        QCOMPARE(novo.linhas, 150 * 40);

        mataEmRodadas("salvar", args + QStringList{novas.path()}, antigo, consulta, velho, novo, total, 1);
    }

    // "mono importar" replaces the imported rows of MONO in one transaction.
    void importarMono()
    {
        QByteArray csv = "NCM;GRUPO;INICIO;TERMINO;EX;EXCLUSO\n";
        for (int i = 0; i < 20000; ++i) csv += QByteArray::number(10000000 + i) + ";GRUPO " + QByteArray::number(i) + ";01/01/2012;;;N\n";
        const QString arquivo = m_dir.path() + QStringLiteral("/tab.csv");
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(csv);
        f.close();
        const QString consulta = QStringLiteral("select NCM, GRUPO, INICIO, TERMINO, EX, EXCLUSO, DIGITADO from MONO order by ID");
        const QStringList args = {QStringLiteral("mono"), QStringLiteral("importar"), arquivo};

        const QString antigo = m_dir.path() + QStringLiteral("/antigo.db");
        copia(m_banco, antigo);
        const Estado velho = le(antigo, consulta);
        const qint64 total = duracao(m_cli, args);
        const Estado novo = le(m_banco, consulta);
        QCOMPARE(novo.linhas, 20000);

        mataEmRodadas("mono importar", args, antigo, consulta, velho, novo, total, 2);
    }

    // "backup": an archive under its final name is whole and equals the database.
    void backup()
    {
        // a database of some size, so that the write lasts
        QStringList sqls = {QStringLiteral("insert into PERICIA (ID, TITULO) values (2, 'B')")};
        for (int i = 0; i < 200; ++i)
            sqls << QStringLiteral("insert into QUIRANTO (PERICIA, TIPO, DESCRICAO) select 2, 'NFE', hex(randomblob(200)) "
                                   "from (select 1 union all select 2 union all select 3 union all select 4 union all select 5)");
        executa(m_banco, sqls);
        const QByteArray banco = conteudo(m_banco);
        // the archive holds the engine's copy, not the file's bytes: compare what it holds
        const QString todas = QStringLiteral("select ID, PERICIA, TIPO, DESCRICAO from QUIRANTO order by ID");
        const Estado original = le(m_banco, todas);
        const QString copia = m_dir.path() + QStringLiteral("/copia.db");
        const QString destino = m_dir.path() + QStringLiteral("/destino");
        QVERIFY(QDir().mkpath(destino));
        const QStringList args = {QStringLiteral("backup"), destino};
        const qint64 total = duracao(m_cli, args);

        QMap<QString, int> desfechos;
        for (const Rodada &r : rodadas(total, 100, 3)) {
            for (const QString &a : QDir(destino).entryList(QDir::Files)) QFile::remove(destino + u'/' + a);
            const Fim fim = mata(m_cli, args, r.ms, destino, r.naEscrita ? QStringLiteral("*.tmp") : QString());
            QCOMPARE(conteudo(m_banco), banco);
            QCOMPARE(le(m_banco, QStringLiteral("select 1")).integridade, QStringLiteral("ok"));
            const QStringList zips = QDir(destino).entryList({QStringLiteral("bkp_quiranto_*.zip")}, QDir::Files);
            QVERIFY(zips.size() <= 1);
            for (const QString &z : zips) {
                QBuffer lido;
                lido.open(QIODevice::WriteOnly);
                try {
                    arquivoZip::leEntradaUnica(destino + u'/' + z, backup::ENTRADA, &lido);
                } catch (const Erro &e) {
                    QFAIL(qPrintable(QStringLiteral("%1 depois de matar em %2 ms: %3").arg(z).arg(r.ms).arg(e.texto())));
                }
                QFile::remove(copia);
                QFile f(copia);
                QVERIFY(f.open(QIODevice::WriteOnly) && f.write(lido.data()) == lido.data().size());
                f.close();
                const Estado e = le(copia, todas);
                QCOMPARE(e.integridade, QStringLiteral("ok"));
                QVERIFY(e.resumo == original.resumo);
            }
            desfechos[QStringLiteral("%1 %2").arg(fim == Fim::Morto ? "morto" : "terminou",
                                                  zips.isEmpty() ? "sem arquivo" : "arquivo completo")]++;
        }
        qInfo("backup (%lld ms): %s", total, qPrintable(contagem(desfechos)));
    }

    // "restaurar --sim": the database is the old one or the restored one, and the
    // safety archive it writes of the old one is whole when it has its name.
    void restaurar()
    {
        const QString pastaDb = m_dir.path() + QStringLiteral("/db");
        executa(m_banco, {QStringLiteral("insert into PERICIA (ID, TITULO) values (3, 'ATUAL')")});
        const QString consulta = QStringLiteral("select ID, TITULO from PERICIA order by ID");
        // the backup to restore: the same database with another project
        const QString antigo = m_dir.path() + QStringLiteral("/antigo.db");
        copia(m_banco, antigo);
        executa(antigo, {QStringLiteral("insert into PERICIA (ID, TITULO) values (4, 'RESTAURADO')")});
        const QString zip = m_dir.path() + QStringLiteral("/restaurar.zip");
        {
            QFile saida(zip);
            arquivoZip::gravaEntradaUnica(saida, zip, backup::ENTRADA, antigo);
        }
        const Estado velho = le(m_banco, consulta);
        const Estado novo = le(antigo, consulta);
        const QString guardado = m_dir.path() + QStringLiteral("/atual.db");
        copia(m_banco, guardado);
        const QStringList args = {QStringLiteral("restaurar"), zip, QStringLiteral("--sim")};
        const qint64 total = duracao(m_cli, args);
        QCOMPARE(le(m_banco, consulta).resumo, novo.resumo);

        QMap<QString, int> desfechos;
        for (const Rodada &r : rodadas(total, 150, 4)) {
            for (const QString &a : QDir(pastaDb).entryList(QDir::Files))
                if (a != QLatin1String("dbquirantor.db")) QFile::remove(pastaDb + u'/' + a);
            copia(guardado, m_banco);
            const Fim fim = mata(m_cli, args, r.ms, pastaDb, r.naEscrita ? QStringLiteral("*.tmp") : QString());
            const Estado e = le(m_banco, consulta);
            QCOMPARE(e.integridade, QStringLiteral("ok"));
            QVERIFY2(e.resumo == velho.resumo || e.resumo == novo.resumo,
                     qPrintable(QStringLiteral("projetos %1 depois de matar em %2 ms").arg(e.linhas).arg(r.ms)));
            for (const QString &z : QDir(pastaDb).entryList({QStringLiteral("bkp_quiranto_*.zip")}, QDir::Files)) {
                QBuffer lido;
                lido.open(QIODevice::WriteOnly);
                try {
                    arquivoZip::leEntradaUnica(pastaDb + u'/' + z, backup::ENTRADA, &lido);
                } catch (const Erro &er) {
                    QFAIL(qPrintable(QStringLiteral("%1 depois de matar em %2 ms: %3").arg(z).arg(r.ms).arg(er.texto())));
                }
                // the safety archive holds the engine's copy of the replaced database
                const QString copiaGuardada = m_dir.path() + QStringLiteral("/guardada.db");
                QFile::remove(copiaGuardada);
                QFile f(copiaGuardada);
                QVERIFY(f.open(QIODevice::WriteOnly) && f.write(lido.data()) == lido.data().size());
                f.close();
                const Estado g = le(copiaGuardada, consulta);
                QCOMPARE(g.integridade, QStringLiteral("ok"));
                QVERIFY(g.resumo == velho.resumo);
            }
            desfechos[QStringLiteral("%1 %2").arg(fim == Fim::Morto ? "morto" : "terminou",
                                                  e.resumo == velho.resumo ? "antigo" : "restaurado")]++;
        }
        qInfo("restaurar (%lld ms): %s", total, qPrintable(contagem(desfechos)));
    }

    // The download of the monophasic table: the older file stays whole until the
    // new one is complete, whenever the transfer dies.
    void baixarTabela()
    {
        const QString programa = QCoreApplication::applicationDirPath() + QLatin1Char('/')
                                 + plataforma::nomeExecutavel(QStringLiteral("quiranto_baixa_teste"));
        QVERIFY(QFile::exists(programa));
        QByteArray nova;
        for (int i = 0; i < 12000; ++i) nova += "2710" + QByteArray::number(1000 + i) + ";GRUPO;01/01/2012;;;N\n";
        ServidorTeste servidor;
        servidor.serveAosPoucos(QStringLiteral("/download/tab_monofasico.csv"), nova, 16 * 1024, 15);
        const QString tabs = m_dir.path() + QStringLiteral("/tabs");
        QVERIFY(QDir().mkpath(tabs));
        const QString final = tabs + QStringLiteral("/tab_monofasico.csv");
        const QByteArray velha = "NCM;GRUPO;INICIO;TERMINO;EX;EXCLUSO\n27101259;GASOLINAS;01/01/2012;;;N\n";
        const QStringList args = {servidor.endereco() + QStringLiteral("/download/tab_monofasico.csv"), tabs,
                                  QStringLiteral("tab_monofasico.csv")};
        auto reinicia = [&] {
            for (const QString &a : QDir(tabs).entryList(QDir::Files)) QFile::remove(tabs + u'/' + a);
            QFile f(final);
            if (!f.open(QIODevice::WriteOnly) || f.write(velha) != velha.size()) qFatal("cannot write %s", qPrintable(final));
        };
        reinicia();
        const qint64 total = duracao(programa, args);
        QCOMPARE(conteudo(final), nova);

        QMap<QString, int> desfechos;
        for (const Rodada &r : rodadas(total, total / 2, 5)) {
            reinicia();
            const Fim fim = mata(programa, args, r.ms, tabs, r.naEscrita ? QStringLiteral("*.tmp") : QString());
            const QByteArray agora = conteudo(final);
            QVERIFY2(agora == velha || agora == nova,
                     qPrintable(QStringLiteral("%1 bytes depois de matar em %2 ms").arg(agora.size()).arg(r.ms)));
            desfechos[QStringLiteral("%1 %2").arg(fim == Fim::Morto ? "morto" : "terminou",
                                                  agora == velha ? "antiga" : "nova")]++;
        }
        // a part file left by a killed transfer does not stand in the next one's way
        QVERIFY(duracao(programa, args) >= 0);
        QCOMPARE(conteudo(final), nova);
        qInfo("download (%lld ms): %s", total, qPrintable(contagem(desfechos)));
    }
};

QTEST_GUILESS_MAIN(TstMorteAbrupta)
#include "tst_morte_abrupta.moc"
