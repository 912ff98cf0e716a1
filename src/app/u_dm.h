#pragma once
#include "app/erro.h"

#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

// The current-project record: in memory only, empty at every start.
class BufProjeto {
public:
    bool temProjeto() const { return !m_linhas.isEmpty(); }
    // PROJETO of the row under the cursor; 0 when no project is current.
    int projeto() const { return temProjeto() ? m_linhas[m_cursor].projeto : 0; }
    QString projetoTexto() const { return QString::number(projeto()); }
    QString tipoCalculo() const { return temProjeto() ? m_linhas[m_cursor].tipo : QString(); }
    // Adds a row and puts the cursor on it; earlier rows stay.
    void tornaCorrente(int projeto, const QString &tipoCalculo = QString());
    void limpa();

private:
    struct Linha {
        int projeto;
        QString tipo;
    };
    QList<Linha> m_linhas;
    int m_cursor = -1;
};

// The data module: the one connection to the database beside the executable and
// the current-project record every project-bound window reads.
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

    BufProjeto bufPROJETO;

private:
    QString m_caminho;
    QString m_nomeConexao;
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
    QVariant valor(const QString &coluna) const;
    QString texto(const QString &coluna) const { return valor(coluna).toString(); }
    // "select LAST_INSERT_ROWID() as rowid" on this query, read as an integer.
    qint64 ultimoId();
    void fecha() { m_q.finish(); }
    QSqlQuery &query() { return m_q; }

private:
    QSqlQuery m_q;
};

// Groups several writing statements: either all are committed or, when the
// scope is left without confirma(), none.
class Transacao {
public:
    Transacao();
    ~Transacao();
    void confirma();
    Transacao(const Transacao &) = delete;
    Transacao &operator=(const Transacao &) = delete;

private:
    QSqlDatabase m_cn;
    bool m_aberta = false;
};

// Restarts the key counter of a table ("delete from sqlite_sequence where name=...").
void zeraSequencia(const QString &tabela);
