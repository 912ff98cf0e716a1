#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <unzip.h>
#include <vector>


// The directory of an archive as the import reads it: names decoded as the
// archive says, normalised, and every entry known by its place in the archive,
// so two entries of the same name are two invoices.
namespace diretorioZip {

// The largest entry read as an invoice. An invoice is a few kilobytes; an entry
// past this is refused before any of it is read.
constexpr quint64 LIMITE_ENTRADA = quint64(64) * 1024 * 1024;

enum class Tipo {
    Nota,       // an "*.xml" entry to read
    Oculta,     // a part of its path starts a hidden name, or it sits in "__MACOSX"
    Outra,      // not an "*.xml" entry
    Recusada,   // an "*.xml" entry whose path leaves the archive (".." or absolute)
};

struct Nome {
    Tipo tipo = Tipo::Outra;
    QString nome;     // "/"-separated, without "." parts, for a Nota; the stored name otherwise
    QString motivo;   // why a Recusada one is refused
};

// Backslashes are separators too; "." parts and empty parts are dropped.
Nome classifica(const QString &decodificado);

struct Entrada {
    // The name the load lists: the normalised name, followed by " (entrada N)",
    // N its place in the archive from 1, when another entry has the same one.
    QString nome;
    unz64_file_pos posicao{};
    quint64 tamanho = 0;    // as the directory declares it
    bool cifrada = false;   // protected by a password
    QString recusa;         // not empty: the entry may not be read, and why
};

// The invoice entries of an open archive (Nota and Recusada), in the order of
// its directory. False when the directory cannot be read.
bool le(unzFile uf, std::vector<Entrada> &saida);

}
