#include "tools/banco_arquivo.h"

#include "base/erro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

namespace bancoArquivo {

namespace {

QString nativo(const QString &caminho) { return QDir::toNativeSeparators(caminho); }

// A connection of its own on one file, gone on leaving the scope. The file is
// never created: a missing one fails to open.
class Conexao {
public:
    Conexao(const QString &caminho, bool somenteLeitura)
        : m_nome(QStringLiteral("quiranto-arquivo-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nome);
        QUrl url = QUrl::fromLocalFile(QFileInfo(caminho).absoluteFilePath());
        url.setQuery(somenteLeitura ? QStringLiteral("mode=ro") : QStringLiteral("mode=rw"));
        db.setDatabaseName(url.toString(QUrl::FullyEncoded));
        QString opcoes = QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000");
        if (somenteLeitura) opcoes += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(opcoes);
        if (!db.open()) m_falha = db.lastError().text();
    }
    ~Conexao()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_nome, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_nome);
    }
    Conexao(const Conexao &) = delete;
    Conexao &operator=(const Conexao &) = delete;

    bool aberta() const { return m_falha.isNull(); }
    const QString &falha() const { return m_falha; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_nome, false); }

private:
    QString m_nome;
    QString m_falha;
};

QString textoErro(const QSqlQuery &q)
{
    const QString t = q.lastError().databaseText().trimmed();
    return t.isEmpty() ? q.lastError().text() : t;
}

}

void copiaConsistente(const QString &origem, const QString &destino)
{
    Conexao c(origem, false);
    if (!c.aberta())
        throw Erro(QStringLiteral("Não foi possível abrir o banco de dados %1: %2").arg(nativo(origem), c.falha()));
    QSqlQuery q(c.db());
    // the engine reads the database as committed and writes a fresh file of it
    q.prepare(QStringLiteral("VACUUM INTO :DESTINO"));
    q.bindValue(QStringLiteral(":DESTINO"), QFileInfo(destino).absoluteFilePath());
    if (!q.exec())
        throw Erro(QStringLiteral("Não foi possível copiar o banco de dados %1: %2").arg(nativo(origem), textoErro(q)));
}

Exame examina(const QString &caminho)
{
    Exame r;
    Conexao c(caminho, true);
    if (!c.aberta()) {
        r.falhaAbertura = c.falha();
        return r;
    }
    QSqlQuery q(c.db());
    if (!q.exec(QStringLiteral("PRAGMA integrity_check"))) {
        r.problemas << textoErro(q);
    } else {
        // the engine joins the problems of one b-tree in one row, a line each
        while (q.next()) {
            for (const QString &linha : q.value(0).toString().split(u'\n', Qt::SkipEmptyParts))
                if (!linha.startsWith(QLatin1String("*** in database"))) r.problemas << linha.trimmed();
        }
    }
    q.finish();
    QStringList tabelas;
    if (q.exec(QStringLiteral("select name from sqlite_master where type = 'table'")))
        while (q.next()) tabelas << q.value(0).toString();
    q.finish();
    for (const QString &tabela : std::as_const(tabelas)) {
        QStringList colunas;
        q.prepare(QStringLiteral("select name from pragma_table_info(:TABELA)"));
        q.bindValue(QStringLiteral(":TABELA"), tabela);
        if (q.exec())
            while (q.next()) colunas << q.value(0).toString().toUpper();
        q.finish();
        r.colunas.insert(tabela.toUpper(), colunas);
    }
    return r;
}

QString resumoProblemas(const QStringList &problemas, int maximo)
{
    QString t = problemas.mid(0, maximo).join(QStringLiteral("; "));
    if (problemas.size() > maximo) t += QStringLiteral(" (e mais %1 problema(s))").arg(problemas.size() - maximo);
    return t;
}

bool cabecalhoWal(const QByteArray &cabecalho)
{
    // the write and read format versions: 1 rollback journal, 2 write-ahead log
    return cabecalho.size() >= 20 && (cabecalho[18] == 2 || cabecalho[19] == 2);
}

void paraDiarioComum(const QString &caminho)
{
    {
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly) || !cabecalhoWal(f.read(100))) return;
    }
    {
        Conexao c(caminho, false);
        if (!c.aberta())
            throw Erro(QStringLiteral("Não foi possível abrir o banco de dados %1: %2").arg(nativo(caminho), c.falha()));
        QSqlQuery q(c.db());
        if (!q.exec(QStringLiteral("PRAGMA journal_mode = DELETE")) || !q.next()
            || q.value(0).toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
            throw Erro(QStringLiteral("Não foi possível tirar o banco de dados %1 do modo WAL: %2")
                           .arg(nativo(caminho), textoErro(q)));
    }
    removeAnexos(caminho);
}

void removeAnexos(const QString &caminho)
{
    for (const char *sufixo : {"-journal", "-wal", "-shm"}) QFile::remove(caminho + QLatin1String(sufixo));
}

}
