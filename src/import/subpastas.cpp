#include "import/subpastas.h"

#include <QDir>
#include <QDirIterator>

QStringList listaComSubpastas(const QString &pasta, const QString &filtro)
{
    QStringList saida;
    const QDir base(pasta);
    QDirIterator it(pasta, {filtro}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        saida << base.relativeFilePath(it.filePath());
    }
    // The plain listing's order (QDir::Name): by code unit, letter case counting.
    saida.sort(Qt::CaseSensitive);
    return saida;
}
