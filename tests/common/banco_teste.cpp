#include "banco_teste.h"

#include "base/plataforma.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

QByteArray seloVersao(int a, int b, int c, int d)
{
    QByteArray s("QRNT-VERSAO#");
    for (int n : {a, b, c, d}) {
        s.append(char(n & 0xff));
        s.append(char((n >> 8) & 0xff));
    }
    return s;
}

QString amostras() { return QStringLiteral(QUIRANTO_SAMPLES_DIR); }
QString modeloBanco() { return QStringLiteral(QUIRANTO_TEMPLATE_DB); }

QString bancoDoCli(const QString &pasta) { return pasta + QStringLiteral("/db/dbquirantor.db"); }

QString instalaCli(const QString &pasta, bool banco)
{
    // Tests live in <build>/tests/bin, the programs in <build>/bin.
    const QString nome = plataforma::nomeExecutavel(QStringLiteral("quiranto-cli"));
    const QString original = QCoreApplication::applicationDirPath() + QStringLiteral("/../../bin/") + nome;
    if (!QFile::exists(original)) qFatal("build quiranto-cli first");
    const QString cli = pasta + QLatin1Char('/') + nome;
    QFile::remove(cli);
    if (!QFile::copy(original, cli)) qFatal("cannot copy quiranto-cli");
    if (!QDir().mkpath(pasta + QStringLiteral("/db"))) qFatal("cannot make the database folder");
    if (banco) {
        const QString caminho = bancoDoCli(pasta);
        QFile::remove(caminho);
        if (!QFile::copy(modeloBanco(), caminho)) qFatal("cannot copy the template database");
        QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner);
    }
    return cli;
}

BancoTeste::BancoTeste()
{
    m_caminho = m_dir.path() + QStringLiteral("/db/dbquirantor.db");
    QDir().mkpath(m_dir.path() + QStringLiteral("/db"));
    if (!QFile::copy(modeloBanco(), m_caminho)) qFatal("cannot copy the template database");
    QFile::setPermissions(m_caminho, QFile::ReadOwner | QFile::WriteOwner);
    m_dmAnterior = dm;
    m_dm = std::make_unique<Tdm>(m_caminho);
    dm = m_dm.get();
    m_instalados = std::make_unique<DialogosInstalados>(&gravador);
}

BancoTeste::~BancoTeste()
{
    m_instalados.reset();
    m_dm.reset();
    dm = m_dmAnterior;
}

void BancoTeste::executa(const QString &sql)
{
    QSqlQuery q(m_dm->cn());
    if (!q.exec(sql)) qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

QVariant BancoTeste::escalar(const QString &sql)
{
    QSqlQuery q(m_dm->cn());
    if (!q.exec(sql)) qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return q.next() ? q.value(0) : QVariant();
}

int BancoTeste::conta(const QString &tabela)
{
    return escalar(QStringLiteral("select count(*) from ") + tabela).toInt();
}

SaidaCli rodaCli(const QString &programa, const QStringList &args, int esperaMs)
{
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(esperaMs)) qFatal("quiranto-cli did not finish");
    SaidaCli s;
    s.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.linhas = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    s.mensagens = QString::fromUtf8(p.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    return s;
}

TextoCli rodaCliTexto(const QString &programa, const QStringList &args, const QString &pasta, int esperaMs)
{
    QProcess p;
    p.setWorkingDirectory(pasta);
    p.start(programa, args);
    if (!p.waitForFinished(esperaMs)) qFatal("quiranto-cli did not finish");
    TextoCli s;
    s.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.out = QString::fromUtf8(p.readAllStandardOutput());
    s.err = QString::fromUtf8(p.readAllStandardError());
    return s;
}

QString estadoBanco(const QString &caminho)
{
    QString r;
    const QString nome = QStringLiteral("estado-banco");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(caminho);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            QStringList tabelas;
            q.exec(QStringLiteral("select name from sqlite_master where type = 'table' and name <> 'sqlite_sequence' "
                                  "order by name"));
            while (q.next()) tabelas << q.value(0).toString();
            for (const QString &t : tabelas) {
                q.exec(QStringLiteral("select count(*) from ") + t);
                r += t + u'=' + (q.next() ? q.value(0).toString() : QStringLiteral("?")) + u' ';
            }
            q.exec(QStringLiteral("select group_concat(NOME, ',') from PERITO"));
            r += QStringLiteral("PERITOS=") + (q.next() ? q.value(0).toString() : QString());
            q.finish();
            db.close();
        } else {
            r = QStringLiteral("-");
        }
    }
    QSqlDatabase::removeDatabase(nome);
    return r;
}


QString estadoBancoEm(const QByteArray &bytes, QByteArray *cabecalho)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("lido.db"));
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(caminho));
    f.close();
    if (cabecalho) *cabecalho = bytes.left(100);
    return estadoBanco(caminho);
}


QStringList ordemTab(QWidget *janela, QWidget *primeiro)
{
    QStringList ordem;
    QWidget *w = primeiro;
    do {
        if ((w->focusPolicy() & Qt::TabFocus) && janela->isAncestorOf(w)) {
            // an unnamed part of a named control by that control's name
            ordem << (w->objectName().isEmpty() && w->parentWidget()
                          ? w->parentWidget()->objectName() + u'.' + QLatin1String(w->metaObject()->className())
                          : w->objectName());
        }
        w = w->nextInFocusChain();
    } while (w && w != primeiro);
    return ordem;
}
