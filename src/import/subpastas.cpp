#include "import/subpastas.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

QStringList listaComSubpastas(const QString &pasta, const QString &filtro)
{
    QStringList saida;
    // Both sides absolute: against a relative folder ("notas") the relative
    // path of "notas/2020/a.xml" would come back whole.
    const QDir base(QFileInfo(pasta).absoluteFilePath());
    QDirIterator it(base.path(), {filtro}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        saida << base.relativeFilePath(it.filePath());
    }
    // The plain listing's order (QDir::Name): by code unit, letter case counting.
    saida.sort(Qt::CaseSensitive);
    return saida;
}
