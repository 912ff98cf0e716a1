#include "app/u_dm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>
#include <QUuid>

Tdm *dm = nullptr;

void BufProjeto::tornaCorrente(int projeto, const QString &tipoCalculo)
{
    m_linhas.append({projeto, tipoCalculo.left(60)});
    m_cursor = int(m_linhas.size()) - 1;
}

void BufProjeto::limpa()
{
    m_linhas.clear();
    m_cursor = -1;
}

Tdm::Tdm(const QString &caminhoBanco, QObject *parent)
    : QObject(parent), m_caminho(caminhoBanco),
      m_nomeConexao(QStringLiteral("quiranto-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    // Nothing is opened here: the connection opens on the first statement.
}

Tdm::~Tdm()
{
    if (QSqlDatabase::contains(m_nomeConexao)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_nomeConexao, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_nomeConexao);
    }
    if (dm == this) dm = nullptr;
}

QString Tdm::pastaExecutavel()
{
    QString pasta = QCoreApplication::applicationDirPath();
    if (!pasta.endsWith(u'/')) pasta += u'/';
    return pasta;
}

QString Tdm::caminhoPadrao() { return pastaExecutavel() + QStringLiteral("db/dbquirantor.db"); }

bool Tdm::conectado() const
{
    return QSqlDatabase::contains(m_nomeConexao) && QSqlDatabase::database(m_nomeConexao, false).isOpen();
}

QSqlDatabase Tdm::cn()
{
    if (QSqlDatabase::contains(m_nomeConexao)) {
        QSqlDatabase db = QSqlDatabase::database(m_nomeConexao, false);
        if (db.isOpen()) return db;
    }
    const QString caminho = QDir::toNativeSeparators(m_caminho);
    if (!QFileInfo(m_caminho).isFile()) {
        throw ErroBanco(QStringLiteral("Banco de dados não encontrado: %1\n"
                                       "Reinstale o programa ou restaure um backup neste local.")
                            .arg(caminho));
    }
    QSqlDatabase db = QSqlDatabase::contains(m_nomeConexao)
        ? QSqlDatabase::database(m_nomeConexao, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nomeConexao);
    // mode=rw: the engine must never create the file, even if it vanished just now.
    QUrl url = QUrl::fromLocalFile(QFileInfo(m_caminho).absoluteFilePath());
    url.setQuery(QStringLiteral("mode=rw"));
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        throw ErroBanco(QStringLiteral("Não foi possível abrir o banco de dados %1: %2")
                            .arg(caminho, db.lastError().text()));
    }
    return db;
}

namespace {
QString textoErro(const QSqlError &e)
{
    const QString t = e.databaseText().trimmed();
    return t.isEmpty() ? e.text() : t;
}

QString comDoisPontos(const QString &nome)
{
    return nome.startsWith(u':') ? nome : QStringLiteral(":") + nome;
}
}

Consulta::Consulta() : m_q(dm->cn()) { m_q.setForwardOnly(true); }

Consulta::Consulta(const QString &texto) : Consulta() { sql(texto); }

Consulta &Consulta::sql(const QString &texto)
{
    m_q.finish();
    if (!m_q.prepare(texto)) throw ErroBanco(textoErro(m_q.lastError()));
    return *this;
}

Consulta &Consulta::bind(const QString &nome, const QVariant &valor)
{
    m_q.bindValue(comDoisPontos(nome), valor);
    return *this;
}

Consulta &Consulta::executa()
{
    if (!m_q.exec()) throw ErroBanco(textoErro(m_q.lastError()));
    return *this;
}

bool Consulta::proximo() { return m_q.next(); }

QVariant Consulta::valor(const QString &coluna) const
{
    const int i = m_q.record().indexOf(coluna);
    if (i < 0) throw ErroBanco(QStringLiteral("Campo %1 não encontrado").arg(coluna));
    return m_q.value(i);
}

qint64 Consulta::ultimoId()
{
    m_q.finish();
    if (!m_q.exec(QStringLiteral("select LAST_INSERT_ROWID() as rowid")) || !m_q.next())
        throw ErroBanco(textoErro(m_q.lastError()));
    const qint64 id = m_q.value(0).toLongLong();
    m_q.finish();
    return id;
}

Transacao::Transacao() : m_cn(dm->cn())
{
    if (!m_cn.transaction()) throw ErroBanco(textoErro(m_cn.lastError()));
    m_aberta = true;
}

Transacao::~Transacao()
{
    if (m_aberta) m_cn.rollback();
}

void Transacao::confirma()
{
    if (!m_cn.commit()) {
        const QString t = textoErro(m_cn.lastError());
        m_cn.rollback();
        m_aberta = false;
        throw ErroBanco(t);
    }
    m_aberta = false;
}

void zeraSequencia(const QString &tabela)
{
    Consulta(QStringLiteral("delete from sqlite_sequence where name=:NOME")).bind(QStringLiteral("NOME"), tabela).executa();
}
