#pragma once
#include "tools/arquivo_temporario.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

class Tdm;

// Restore of a backup archive over the program's database, without a window.
namespace restauracao {

// Tables a database must hold to be taken as the program's.
const QStringList &tabelasExigidas();
// The columns the program reads and writes, by table (upper case). Only those
// of the first release: a backup is checked before it is updated
// (tools/migracoes.h), and the update brings whatever came later.
const QHash<QString, QStringList> &colunasExigidas();

// Refuses, with Erro and the reason, a file that is not a sound database of the
// program: not SQLite, failing the engine's integrity check, missing tables or
// missing columns of them.
void verificaBanco(const QString &caminho);

// A backup archive checked and extracted beside the database, ready to take its
// place; the extracted file goes away with the object unless it was used.
class BancoExtraido {
public:
    // Requires the archive to hold exactly the one database entry with a good
    // CRC, starting with the SQLite header and no larger than the free space,
    // extracts it next to `bancoAtual` (making its folder when it is gone), puts
    // a database in write-ahead-log mode back into rollback-journal mode and
    // checks it with verificaBanco.
    BancoExtraido(const QString &zip, const QString &bancoAtual);
    ~BancoExtraido();
    BancoExtraido(const BancoExtraido &) = delete;
    BancoExtraido &operator=(const BancoExtraido &) = delete;
    QString caminho() const { return m_temporario->caminho(); }

private:
    friend QString substituiBanco(Tdm &modulo, BancoExtraido &novo, const QDateTime &momento);
    std::unique_ptr<ArquivoTemporario> m_temporario;
    QString m_extraido;   // the name it was extracted under
};

// Saves the current database into a backup archive in its own folder (same
// naming as any backup, with a suffix when that name is taken, so an earlier
// copy is never replaced; skipped only when there is no current file), takes the
// connection down, renames the checked file over the database and opens the
// connection again. Returns the path of that safety archive (empty if skipped).
QString substituiBanco(Tdm &modulo, BancoExtraido &novo, const QDateTime &momento);

}
