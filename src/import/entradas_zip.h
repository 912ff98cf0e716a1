#pragma once
#include "base/erro.h"
#include "base/plataforma.h"
#include "import/leitor_nfe.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>
#include <vector>

// Invoice files inside ZIP archives, read in memory: nothing is unpacked to the
// disk. An entry is listed as "<arquivo.zip>/<entrada>", the archive by its path
// relative to the chosen folder.

namespace textosZip {
inline const QString INVALIDO = QStringLiteral("Arquivo ZIP inválido: ");
}

// An archive that cannot be read: not a ZIP, cut short, damaged data. Its text
// names the archive (and the entry, when one entry is damaged).
class ErroZip : public Erro {
public:
    ErroZip(const QString &caminho, const QString &motivo);
};

// The "*.xml" entries (any letter case; folders inside the archive included) of
// the "*.zip" files of `pasta`, and of its subfolders when `subpastas`, sorted
// by name. Names are decoded as the archive says (UTF-8 flag, else code page
// 437), with "\" as a separator and "./" parts dropped; entries that share a
// name are each listed, told apart by their place in the archive (see
// diretorio_zip.h). Hidden entries and the "__MACOSX" folder stay out, as hidden
// files do; an entry whose path leaves the archive is listed so that reading it
// stops the load with a message naming it. An archive that cannot be listed is
// given by its own name, so that the load stops there and names it; a
// zero-byte one is left out, as an empty invoice is.
QStringList listaEntradasZip(const QString &pasta, bool subpastas);

// Reads the listed files of a folder: plain files from the disk, archive entries
// from their archive. One object serves all the worker threads of one action:
// each thread borrows an open archive of its own, so an archive's directory is
// read once per thread, not once per entry.
class LeitorPasta {
public:
    explicit LeitorPasta(QString pasta);
    ~LeitorPasta();
    LeitorPasta(const LeitorPasta &) = delete;
    LeitorPasta &operator=(const LeitorPasta &) = delete;

    // Full path of a listed name, as messages give it.
    QString caminho(const QString &arquivo) const { return m_pasta + u'/' + arquivo; }
    // Reads `arquivo` into `doc`. Throws Erro as DocumentoXml does, ErroZip when
    // the archive holding it cannot be read or the entry may not be: a path out
    // of the archive, a password, more than diretorioZip::LIMITE_ENTRADA bytes
    // (refused before any of it is read).
    DocumentoXml::Leitura carrega(DocumentoXml &doc, const QString &arquivo);
    // The signature of the file `arquivo` is read from (an entry: its archive's);
    // false when it cannot be looked at.
    bool assinatura(const QString &arquivo, plataforma::Assinatura &a);

private:
    struct Aberto;
    qsizetype fimDoZip(const QString &arquivo);
    std::unique_ptr<Aberto> empresta(const QString &zip);
    void devolve(std::unique_ptr<Aberto> aberto);

    QString m_pasta;
    std::mutex m_mtx;
    QHash<QString, bool> m_ehArquivo;               // "<...>.zip" prefix: a file on the disk
    std::vector<std::unique_ptr<Aberto>> m_livres;  // open archives no thread is reading
};
