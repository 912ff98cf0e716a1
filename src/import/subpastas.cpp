#include "import/subpastas.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

bool descartado(const QString &relativo)
{
    const QStringList partes = relativo.split(u'/');
    for (qsizetype i = 0; i + 1 < partes.size(); ++i)
        if (partes[i].compare(PASTA_DESCARTADOS, Qt::CaseInsensitive) == 0) return true;
    return false;
}

}

QStringList listaComSubpastas(const QString &pasta, const QString &filtro)
{
    QStringList saida;
    // Both sides absolute: against a relative folder ("notas") the relative
    // path of "notas/2020/a.xml" would come back whole.
    const QDir base(QFileInfo(pasta).absoluteFilePath());
    QDirIterator it(base.path(), {filtro}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        QString relativo = base.relativeFilePath(it.filePath());
        if (!descartado(relativo)) saida << std::move(relativo);
    }
    // The plain listing's order (QDir::Name): by code unit, letter case counting.
    saida.sort(Qt::CaseSensitive);
    return saida;
}
