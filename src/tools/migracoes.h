#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class Tdm;

// The schema's versions (PRAGMA user_version) and the steps that bring a
// database of an earlier release up to date: at start, in the window and in the
// command line alike, and on a backup before it is restored. The steps are the
// sections of db/schema.sql, the text a new database is made of, held inside
// the program; a step may also run a function before or after its section.
namespace migracoes {

// What a step's functions work with, inside the update's one transaction.
struct Contexto {
    QString pastaTabelas;   // the shipped tables, with a trailing separator
    QStringList avisos;     // lines the user reads after the update (rows it removed...)
};

struct Passo {
    int versao = 0;
    std::function<void(Contexto &)> antes;    // before the section's statements
    std::function<void(Contexto &)> depois;   // after them
    // Only the steps of releases made before the version existed (2 and 3): the
    // table the step creates, by which such a file tells whether it had it.
    QString tabelaCriada;
};

// Every step in version order; the first is the first release, made only by the build.
const std::vector<Passo> &passos();

// The version this program writes: the last step.
int versaoAtual();

// The statements of the section "-- versão N" of db/schema.sql; empty when
// there is no such section.
QString secao(int versao);
// The numbers of the sections of db/schema.sql, in the file's order.
QList<int> versoesDoEsquema();

// The database in use (`dm`) as the update reads it.
struct Estado {
    int versao = 0;          // of the file: user_version, or recognised by its tables
    QList<int> pendentes;    // the steps it lacks, in order
};
// Erro, with the message the user reads, for a file the program must not touch:
// newer than the program, or without the tables of the program's first release.
// ErroBanco when the engine cannot read it at all.
Estado estado();

struct Ajustes {
    bool copia = true;        // keep a backup archive in the database's folder first
    QString pastaTabelas;     // the shipped tables; empty: tabs/ beside the executable
};

struct Resultado {
    int versaoAnterior = 0;
    int versaoNova = 0;
    QString copia;            // the archive kept before the update; empty when none
    QStringList avisos;
    bool atualizou() const { return versaoAnterior != versaoNova; }
    // What the user reads after an update of `banco`: versions, copy, warnings
    // (the first `maximoAvisos` of them and how many more; -1 all, 0 none).
    QString mensagem(const QString &banco, int maximoAvisos = -1) const;
};

// Brings the database of `modulo` up to versaoAtual(): a backup archive of it
// first (beside it, never over an earlier one: "_2", "_3"...), then every
// pending step in one transaction. A file already up to date is left as it is.
// Erro, with the message the user reads, when the file is refused (then it was
// not touched) or when the update fails (then it is exactly as it was, and the
// message names the copy); ErroBanco, before anything is done, when the engine
// cannot read the file at all.
Resultado atualiza(Tdm &modulo, const Ajustes &ajustes = {});

// The same on a file of its own connection (a backup about to be restored),
// without a copy: the archive it came from is one.
Resultado atualizaArquivo(const QString &caminho, const Ajustes &ajustes = {});

// At start: updates the database beside the program and tells the user through
// the dialogs. False when the program must not go on (a refused file, a failed
// update); a missing or unreadable file is left to the statements that meet it,
// so that a backup can still be restored.
bool preparaInicio(Tdm &modulo, const Ajustes &ajustes = {});

}
