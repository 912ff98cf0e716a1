#include "import/subpastas.h"

#include <QDir>
#include <QDirIterator>

QStringList listaArquivosXmlComSubpastas(const QString &pasta)
{
    QStringList saida;
    const QDir base(pasta);
    QDirIterator it(pasta, {QStringLiteral("*.xml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        saida << base.relativeFilePath(it.filePath());
    }
    // The plain listing's order (QDir::Name): by code unit, letter case counting.
    saida.sort(Qt::CaseSensitive);
    return saida;
}
