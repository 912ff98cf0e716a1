#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

// A ZIP archive at `caminho` with exactly these entries (deflated), in this order.
inline QString zipCom(const QString &caminho, const QList<QPair<QString, QByteArray>> &entradas)
{
    QuaZip zip(caminho);
    if (!zip.open(QuaZip::mdCreate)) qFatal("zip %s", qPrintable(caminho));
    for (const auto &[nome, dados] : entradas) {
        QuaZipFile f(&zip);
        if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(nome))) qFatal("zip entry");
        f.write(dados);
        f.close();
    }
    zip.close();
    return caminho;
}
