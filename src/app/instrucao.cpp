#include "app/instrucao.h"

#include "base/erro.h"
#include "app/u_dm.h"

#include <QSqlDriver>

sqlite3 *motorSqlite()
{
    const QVariant h = dm->cn().driver()->handle();
    if (qstrcmp(h.typeName(), "sqlite3*") != 0) throw ErroBanco(QStringLiteral("Conexão sem SQLite"));
    sqlite3 *db = *static_cast<sqlite3 *const *>(h.constData());
    if (!db) throw ErroBanco(QStringLiteral("Conexão fechada"));
    return db;
}

Instrucao::Instrucao(sqlite3 *db, const char *sql) : m_db(db)
{
    if (sqlite3_prepare_v2(db, sql, -1, &m_st, nullptr) != SQLITE_OK) falha();
}

int Instrucao::parametro(const char *nome) const
{
    const int i = sqlite3_bind_parameter_index(m_st, nome);
    if (i == 0) throw ErroBanco(QStringLiteral("Parâmetro %1 não encontrado").arg(QLatin1String(nome)));
    return i;
}

void Instrucao::textoEm(int i, const QString &t, std::string &buffer)
{
    buffer.clear();
    for (QChar c : t) {
        if (c.unicode() >= 0x80) {
            const QByteArray b = t.toUtf8();
            buffer.assign(b.constData(), size_t(b.size()));
            break;
        }
        buffer.push_back(char(c.unicode()));
    }
    verifica(sqlite3_bind_text(m_st, i, buffer.data(), int(buffer.size()), SQLITE_STATIC));
}

bool Instrucao::passo()
{
    const int rc = sqlite3_step(m_st);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) falha();
    return false;
}

void Instrucao::falha()
{
    const QString t = QString::fromUtf8(sqlite3_errmsg(m_db));
    if (m_st) sqlite3_reset(m_st);
    throw ErroBanco(t);
}
