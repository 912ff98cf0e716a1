#include "tools/restauracao.h"

#include "base/erro.h"
#include "app/u_dm.h"
#include "projects/projetos.h"
#include "tools/arquivo_zip.h"
#include "tools/backup.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

namespace restauracao {

const QStringList &tabelasExigidas()
{
    static const QStringList t = [] {
        QStringList lista = {QStringLiteral("PERICIA"), QStringLiteral("PERITO"), QStringLiteral("FATURAMENTO"),
                             QStringLiteral("MONO"),    QStringLiteral("CFOP"),   QStringLiteral("QUIRANTO")};
        for (const QString &tabela : projetos::tabelasLimpas())
            if (!lista.contains(tabela)) lista.append(tabela);
        return lista;
    }();
    return t;
}

namespace {

struct Exame {
    QString falhaAbertura;
    QStringList integridade;
    QStringList tabelas;
};

// Opens the file read-only on a connection of its own, never the shared one.
Exame examina(const QString &caminho)
{
    Exame r;
    const QString nome = QStringLiteral("quiranto-exame-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        QUrl url = QUrl::fromLocalFile(QFileInfo(caminho).absoluteFilePath());
        url.setQuery(QStringLiteral("mode=ro"));
        db.setDatabaseName(url.toString(QUrl::FullyEncoded));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            r.falhaAbertura = db.lastError().text();
        } else {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("PRAGMA integrity_check"))) {
                r.integridade << q.lastError().databaseText();
            } else {
                while (q.next()) r.integridade << q.value(0).toString();
            }
            q.finish();
            if (q.exec(QStringLiteral("select name from sqlite_master where type = 'table'")))
                while (q.next()) r.tabelas << q.value(0).toString().toUpper();
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(nome);
    return r;
}

}

void verificaBanco(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly) || f.read(16) != QByteArray("SQLite format 3\0", 16))
        throw Erro(QStringLiteral("O backup não contém um banco de dados do QUIRANTO: %1 não é um banco de dados SQLite.")
                       .arg(backup::ENTRADA));
    f.close();

    const Exame exame = examina(caminho);
    if (!exame.falhaAbertura.isEmpty())
        throw Erro(QStringLiteral("O banco de dados do backup não pôde ser aberto: %1").arg(exame.falhaAbertura));
    if (exame.integridade != QStringList{QStringLiteral("ok")}) {
        // the engine lists up to a hundred problems: the first few say enough
        throw Erro(QStringLiteral("O banco de dados do backup está danificado: %1")
                       .arg(exame.integridade.mid(0, 3).join(QStringLiteral("; "))));
    }
    QStringList faltam;
    for (const QString &tabela : tabelasExigidas())
        if (!exame.tabelas.contains(tabela)) faltam << tabela;
    if (!faltam.isEmpty())
        throw Erro(QStringLiteral("O banco de dados do backup não é do QUIRANTO: faltam as tabelas %1.")
                       .arg(faltam.join(QStringLiteral(", "))));
}

BancoExtraido::BancoExtraido(const QString &zip, const QString &bancoAtual)
    : m_temporario(std::make_unique<ArquivoTemporario>(bancoAtual))
{
    arquivoZip::leEntradaUnica(zip, backup::ENTRADA, &m_temporario->arquivo());
    gravaNoDisco(m_temporario->arquivo(), m_temporario->caminho());
    verificaBanco(m_temporario->caminho());
}

QString substituiBanco(Tdm &modulo, BancoExtraido &novo, const QDateTime &momento)
{
    const QString banco = modulo.caminhoBanco();
    QString copia;
    if (QFileInfo::exists(banco)) copia = backup::gravaBackup(modulo, QFileInfo(banco).absolutePath(), momento);

    backup::ConexaoSuspensa suspensa(modulo);
    // a journal left beside the file would be played back into the new one
    for (const char *sufixo : {"-journal", "-wal"}) {
        const QString resto = banco + QLatin1String(sufixo);
        if (QFileInfo::exists(resto))
            throw Erro(QStringLiteral("O banco de dados atual ainda está em uso (existe %1). Feche os programas que o "
                                      "usam e tente de novo.")
                           .arg(QDir::toNativeSeparators(resto)));
    }
    novo.m_temporario->substitui(banco);
    // the file is replaced from here on: leaving the scope reopens the connection,
    // and should that fail the next statement reports it
    return copia;
}

}
