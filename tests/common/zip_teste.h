#pragma once
#include "base/zip.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

// A ZIP archive at `caminho` with exactly these entries (deflated), in this order.
inline QString zipCom(const QString &caminho, const QList<QPair<QString, QByteArray>> &entradas)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("zip %s", qPrintable(caminho));
    zipio::Gravacao zip(arquivo);
    const QDateTime quando(QDate(2024, 1, 2), QTime(3, 4, 5));
    for (const auto &[nome, dados] : entradas) {
        if (zip.abreEntrada(nome, quando) != ZIP_OK || zip.escreve(dados) != ZIP_OK || zip.fechaEntrada() != ZIP_OK)
            qFatal("zip entry");
    }
    if (zip.fecha() != ZIP_OK) qFatal("zip %s", qPrintable(caminho));
    return caminho;
}

// What any ZIP reader sees in the archive: each entry's name and bytes, in the
// order of its directory; empty when it cannot be read.
inline QList<QPair<QString, QByteArray>> entradasZip(const QString &caminho)
{
    QList<QPair<QString, QByteArray>> r;
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) return r;
    zipio::Leitura zip(arquivo);
    const QStringList nomes = zipio::nomes(zip.handle());
    for (const QString &n : nomes) {
        bool ok = false;
        const QByteArray dados = zipio::leEntrada(zip.handle(), n, &ok);
        if (!ok) return {};
        r.append({n, dados});
    }
    return r;
}

// The only entry's bytes when the archive holds exactly one called `nome`;
// empty otherwise.
inline QByteArray entradaUnicaZip(const QString &caminho, const QString &nome)
{
    const auto e = entradasZip(caminho);
    return e.size() == 1 && e.first().first == nome ? e.first().second : QByteArray();
}
