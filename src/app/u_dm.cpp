#include "app/u_dm.h"

#include "app/numero_coluna.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>
#include <QUrl>
#include <QUuid>

Tdm *dm = nullptr;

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

void Tdm::exigeThreadDona() const
{
    if (QThread::currentThread() != thread())
        throw ErroBanco(QStringLiteral("O banco de dados só pode ser usado pela thread que abriu a conexão."));
}

void Tdm::fecha()
{
    exigeThreadDona();
    if (m_nivelTransacao > 0)
        throw ErroBanco(QStringLiteral("A conexão com o banco de dados não pode ser fechada durante uma transação."));
    if (QSqlDatabase::contains(m_nomeConexao)) QSqlDatabase::database(m_nomeConexao, false).close();
}

QSqlDatabase Tdm::cn()
{
    exigeThreadDona();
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

Consulta::Consulta() : m_q(dm->cn()), m_thread(QThread::currentThread()) { m_q.setForwardOnly(true); }

void Consulta::exigeThread() const
{
    if (QThread::currentThread() != m_thread)
        throw ErroBanco(QStringLiteral("O banco de dados só pode ser usado pela thread que abriu a conexão."));
}

Consulta::Consulta(const QString &texto) : Consulta() { sql(texto); }

Consulta &Consulta::sql(const QString &texto)
{
    exigeThread();
    m_q.finish();
    m_indices.clear();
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
    exigeThread();
    m_indices.clear();
    if (!m_q.exec()) throw ErroBanco(textoErro(m_q.lastError()));
    return *this;
}

bool Consulta::proximo()
{
    exigeThread();
    return m_q.next();
}

int Consulta::indice(const QString &coluna) const
{
    if (m_indices.isEmpty()) {
        // Asking the driver for the record builds it anew: do it once per run.
        const QSqlRecord r = m_q.record();
        m_nomes.clear();
        for (int i = 0; i < r.count(); ++i) {
            m_nomes.append(r.fieldName(i));
            if (!m_indices.contains(m_nomes.last())) m_indices.insert(m_nomes.last(), i);   // the first of equal names wins
        }
    }
    const auto it = m_indices.constFind(coluna);
    if (it != m_indices.constEnd()) return *it;
    for (int i = 0; i < m_nomes.size(); ++i) {
        if (m_nomes[i].compare(coluna, Qt::CaseInsensitive) == 0) {
            m_indices.insert(coluna, i);
            return i;
        }
    }
    throw ErroBanco(QStringLiteral("Campo %1 não encontrado").arg(coluna));
}

Decimal Consulta::decimal(int i) const
{
    const QVariant v = m_q.value(i);
    // the column's name is looked up only for a text, the one case that can fail
    const bool texto = !v.isNull() && (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray);
    return decimalDeValor(v, texto ? m_q.record().fieldName(i) : QString());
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

namespace {
QString pontoSalvo(int nivel) { return QStringLiteral("quiranto_%1").arg(nivel); }

// Runs a transaction-control statement; the engine's text on failure.
bool controle(QSqlDatabase &cn, const QString &sql, QString *erro = nullptr)
{
    QSqlQuery q(cn);
    if (q.exec(sql)) return true;
    if (erro) *erro = textoErro(q.lastError());
    return false;
}
}

Transacao::Transacao() : m_dm(dm), m_cn(dm->cn())
{
    const int nivel = m_dm->m_nivelTransacao + 1;
    QString erro;
    if (nivel == 1) {
        if (!m_cn.transaction()) throw ErroBanco(textoErro(m_cn.lastError()));
    } else if (!controle(m_cn, QStringLiteral("SAVEPOINT ") + pontoSalvo(nivel), &erro)) {
        throw ErroBanco(erro);
    }
    m_nivel = nivel;
    m_dm->m_nivelTransacao = nivel;
    m_aberta = true;
}

Transacao::~Transacao()
{
    if (m_aberta) desfaz();
}

void Transacao::desfaz() noexcept
{
    m_aberta = false;
    m_dm->m_nivelTransacao = m_nivel - 1;
    if (m_nivel == 1) {
        m_cn.rollback();
    } else {
        const QString nome = pontoSalvo(m_nivel);
        controle(m_cn, QStringLiteral("ROLLBACK TO ") + nome);
        controle(m_cn, QStringLiteral("RELEASE ") + nome);
    }
}

void Transacao::confirma()
{
    if (!m_aberta) return;
    m_dm->exigeThreadDona();
    if (m_dm->m_nivelTransacao != m_nivel)
        throw ErroBanco(QStringLiteral("Uma transação interna ainda está aberta."));
    QString erro;
    const bool ok = m_nivel == 1 ? m_cn.commit()
                                 : controle(m_cn, QStringLiteral("RELEASE ") + pontoSalvo(m_nivel), &erro);
    if (!ok) {
        if (m_nivel == 1) erro = textoErro(m_cn.lastError());
        desfaz();
        throw ErroBanco(erro);
    }
    m_aberta = false;
    m_dm->m_nivelTransacao = m_nivel - 1;
}

void zeraSequencia(const QString &tabela)
{
    Consulta(QStringLiteral("delete from sqlite_sequence where name=:NOME")).bind(QStringLiteral("NOME"), tabela).executa();
}
