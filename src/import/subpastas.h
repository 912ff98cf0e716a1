#pragma once
#include <QString>
#include <QStringList>

// The "*.xml" files (any letter case) of a folder and of all its subfolders,
// as paths relative to it ("2020/01/a.xml"), sorted as one list by that path.
// Hidden files and hidden folders stay out, as in the plain listing; links to
// folders are not followed (no loops).
QStringList listaArquivosXmlComSubpastas(const QString &pasta);
