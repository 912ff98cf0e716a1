#pragma once
#include "base/erro.h"
#include "base/decimal.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

class QThread;

// The data module: the one connection to the database beside the executable.
class Tdm : public QObject {
    Q_OBJECT
public:
    explicit Tdm(const QString &caminhoBanco = caminhoPadrao(), QObject *parent = nullptr);
    ~Tdm() override;

    // The executable's folder with its trailing separator; the working directory
    // plays no part.
    static QString pastaExecutavel();
    static QString caminhoPadrao();

    const QString &caminhoBanco() const { return m_caminho; }
    // The connection, opened on first use. A missing file is never created: the
    // error names the path that was expected.
    QSqlDatabase cn();
    bool conectado() const;
    // Closes the connection so the file can be replaced; the next statement
    // opens it again. Refused while a transaction is open.
    void fecha();

    // The connection belongs to the thread that made the module; any other
    // thread gets an ErroBanco instead of a half-working connection.
    void exigeThreadDona() const;

private:
    friend class Transacao;
    QString m_caminho;
    QString m_nomeConexao;
    int m_nivelTransacao = 0;   // open Transacao scopes, outermost = 1
};

extern Tdm *dm;

// One statement on the shared connection. Values are bound by name (":NOME");
// every failure throws ErroBanco with the engine's text.
class Consulta {
public:
    Consulta();
    explicit Consulta(const QString &sql);

    // Prepares a new statement text (closing any open result first).
    Consulta &sql(const QString &texto);
    Consulta &bind(const QString &nome, const QVariant &valor);
    // Runs the prepared statement; for a select the rows are then read with proximo().
    Consulta &executa();
    bool proximo();
    // Column position in the result, resolved once per run (names compare
    // without regard to case); ErroBanco for a name the result lacks.
    int indice(const QString &coluna) const;
    QVariant valor(int indice) const { return m_q.value(indice); }
    QVariant valor(const QString &coluna) const { return m_q.value(indice(coluna)); }
    QString texto(const QString &coluna) const { return valor(coluna).toString(); }
    // A number column read by the one rule of app/numero_coluna.h: NULL is zero,
    // a REAL through its 15 significant digits, a text a plain number with a
    // point; ErroConversao naming the column for any other text.
    Decimal decimal(const QString &coluna) const { return decimal(indice(coluna)); }
    Decimal decimal(int indice) const;
    // "select LAST_INSERT_ROWID() as rowid" on this query, read as an integer.
    qint64 ultimoId();
    void fecha() { m_q.finish(); }
    QSqlQuery &query() { return m_q; }

private:
    void exigeThread() const;
    QSqlQuery m_q;
    const QThread *m_thread;
    mutable QHash<QString, int> m_indices;   // empty until a name is first read
    mutable QStringList m_nomes;
};

// Groups several writing statements: either all are committed or, when the
// scope is left without confirma(), none. Scopes nest: the outermost one is the
// engine's transaction, an inner one a savepoint, so a helper that groups its own
// statements can be called inside a larger operation. Leaving an inner scope
// unconfirmed undoes only its own statements; the outer one still decides
// whether anything is kept.
class Transacao {
public:
    Transacao();
    ~Transacao();
    void confirma();
    Transacao(const Transacao &) = delete;
    Transacao &operator=(const Transacao &) = delete;

private:
    void desfaz() noexcept;
    Tdm *m_dm;
    QSqlDatabase m_cn;
    int m_nivel = 0;
    bool m_aberta = false;
};

// Restarts the key counter of a table ("delete from sqlite_sequence where name=...").
void zeraSequencia(const QString &tabela);
