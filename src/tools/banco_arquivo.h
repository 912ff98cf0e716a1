#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

// A database file handled on a connection of its own, never the shared one: a
// copy of its last committed state made by the engine, and the checks a
// database must pass before it may take the program's place.
namespace bancoArquivo {

// Writes into `destino` (missing or empty) the last committed state of the
// database at `origem`, through the engine (VACUUM INTO): a transaction that a
// crashed process left in a hot journal is rolled back first, rows still in a
// write-ahead log are included, and the copy is in rollback-journal mode. Erro
// on any failure (a locked or damaged database, a full disk).
void copiaConsistente(const QString &origem, const QString &destino);

// A database file as the engine reads it, opened read-only.
struct Exame {
    QString falhaAbertura;
    QStringList problemas;               // the integrity check, one problem a line; {"ok"} when sound
    QHash<QString, QStringList> colunas;  // each table, upper case, and its columns, upper case
};
Exame examina(const QString &caminho);

// The first problems of an integrity check, as a message shows them: at most
// `maximo` of them and how many more there are.
QString resumoProblemas(const QStringList &problemas, int maximo = 3);

// Puts a database file in write-ahead-log mode back into rollback-journal mode,
// so no "-wal" or "-shm" file is kept beside it; a file in rollback mode is left
// untouched. Erro when the engine refuses.
void paraDiarioComum(const QString &caminho);

// True when the 100-byte header marks the file as in write-ahead-log mode.
bool cabecalhoWal(const QByteArray &cabecalho);

// Removes the "-journal", "-wal" and "-shm" files of a database file that is
// ours alone (a temporary copy), whatever the engine left.
void removeAnexos(const QString &caminho);

}
