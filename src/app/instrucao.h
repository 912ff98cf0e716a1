#pragma once
#include "app/numero_coluna.h"
#include "base/decimal.h"

#include <QString>
#include <sqlite3.h>
#include <string>

// The engine's own statements on the data module's connection (and inside its
// transaction), for the few loops over a million rows where QSqlQuery's
// QVariant traffic costs several microseconds a row.

// The connection of the data module, opened if needed. Throws ErroBanco.
sqlite3 *motorSqlite();

class Instrucao {
public:
    Instrucao(sqlite3 *db, const char *sql);
    ~Instrucao() { sqlite3_finalize(m_st); }
    Instrucao(const Instrucao &) = delete;
    Instrucao &operator=(const Instrucao &) = delete;

    int parametro(const char *nome) const;
    // The text stays owned by the caller until the next step.
    void texto(int i, const QString &t) { verifica(sqlite3_bind_text16(m_st, i, t.utf16(), int(t.size() * 2), SQLITE_STATIC)); }
    // UTF-8 bytes kept by the caller in `buffer` until the next step: the engine
    // stores UTF-8, so it neither converts nor copies them.
    void textoEm(int i, const QString &t, std::string &buffer);
    // UTF-8 bytes already made by the caller, kept by it until the next step.
    void bytes(int i, const std::string &b) { verifica(sqlite3_bind_text(m_st, i, b.data(), int(b.size()), SQLITE_STATIC)); }
    void inteiro(int i, qint64 v) { verifica(sqlite3_bind_int64(m_st, i, v)); }
    void nulo(int i) { verifica(sqlite3_bind_null(m_st, i)); }
    // True while rows come.
    bool passo();
    void reinicia() { sqlite3_reset(m_st); }
    sqlite3_stmt *st() const { return m_st; }

private:
    void verifica(int rc)
    {
        if (rc != SQLITE_OK) falha();
    }
    [[noreturn]] void falha();
    sqlite3 *m_db;
    sqlite3_stmt *m_st = nullptr;
};
