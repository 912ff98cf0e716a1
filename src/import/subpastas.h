#pragma once
#include <QString>
#include <QStringList>

// The files whose names match `filtro` (any letter case) in a folder and in all
// its subfolders, as paths relative to it ("2020/01/a.xml"), sorted as one list
// by that path. Hidden files and hidden folders stay out, as in the plain
// listing; links to folders are not followed (no loops). A `descartados` folder
// at any depth stays out: it holds the files the folder check took out of the
// import.
QStringList listaComSubpastas(const QString &pasta, const QString &filtro);

inline const QString PASTA_DESCARTADOS = QStringLiteral("descartados");

inline QStringList listaArquivosXmlComSubpastas(const QString &pasta)
{
    return listaComSubpastas(pasta, QStringLiteral("*.xml"));
}
