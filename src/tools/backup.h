#pragma once
#include <QDateTime>
#include <QString>
#include <optional>

class Tdm;

// Backup of the database file into a dated ZIP archive, without a window.
namespace backup {

inline const QString ENTRADA = QStringLiteral("dbquirantor.db");
inline const QString MSG_SEM_DESTINO = QStringLiteral("Necessário informar o destino do arquivo.");
inline const QString MSG_DESTINO_INEXISTENTE = QStringLiteral("Este destino não existe");
// followed by ": <the file written>."
inline const QString MSG_SUCESSO = QStringLiteral("Arquivo ZIP criado com sucesso");

// dd_MM_yyyy_hh_mm_ss of the moment, hours 00 to 23, whatever the locale.
QString carimbo(const QDateTime &momento);
// "bkp_quiranto_" + stamp + ".zip"
QString nomeArquivo(const QDateTime &momento);
// The destination exactly as typed, a separator and the archive name: a folder
// typed with its trailing separator gets it doubled, which every system accepts.
QString caminhoArquivo(const QString &destino, const QDateTime &momento);

// The message that refuses a destination, or nothing when it can be used. A
// text of blanks is not empty: it names no folder.
std::optional<QString> recusaDestino(const QString &destino);

// Copies the database through the engine beside it (its last committed state:
// a transaction a crashed process left in a hot journal rolled back, rows still
// in a write-ahead log included), checks the copy's integrity, writes the
// archive of that copy under a temporary name in the destination, reads it back
// checking its CRC and size, and only then gives it its final name (an older
// archive of that name is replaced). The shared connection is down while the
// copy is made and back whatever happens; on any failure no file is left under
// the final name nor beside the database, and Erro is thrown. Returns the
// archive path.
QString gravaBackup(Tdm &modulo, const QString &destino, const QDateTime &momento);

// The same into `pasta`, never replacing an archive that is there: a name
// already taken gets "_2", "_3"... before ".zip". The copy a restore keeps of
// the database it replaces.
QString gravaCopiaDeSeguranca(Tdm &modulo, const QString &pasta, const QDateTime &momento);

// Keeps the connection down for a scope and brings it back on leaving it; religa()
// does it earlier and reports a failure to reopen.
class ConexaoSuspensa {
public:
    explicit ConexaoSuspensa(Tdm &modulo);
    ~ConexaoSuspensa();
    void religa();
    ConexaoSuspensa(const ConexaoSuspensa &) = delete;
    ConexaoSuspensa &operator=(const ConexaoSuspensa &) = delete;

private:
    Tdm &m_modulo;
    bool m_suspensa = true;
};

}
