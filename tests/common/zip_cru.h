#pragma once
#include <QByteArray>
#include <QList>
#include <QtEndian>
#include <zlib.h>

// Archives written byte by byte, for what ordinary ZIP writers never make:
// names in a code page or with the UTF-8 flag, the encryption flag, a declared
// size that is not the data's. Every entry is stored (method 0).
struct EntradaCrua {
    QByteArray nome;                // as stored
    QByteArray dados;
    quint16 flags = 0;              // 0x0001 encrypted, 0x0800 UTF-8 name
    quint64 tamanhoDeclarado = 0;   // 0: the data's; 0xFFFFFFFF or more goes in a zip64 field
};

inline QByteArray zipCru(const QList<EntradaCrua> &entradas)
{
    auto u16 = [](QByteArray &b, quint16 v) {
        char c[2];
        qToLittleEndian(v, c);
        b.append(c, 2);
    };
    auto u32 = [](QByteArray &b, quint32 v) {
        char c[4];
        qToLittleEndian(v, c);
        b.append(c, 4);
    };
    auto u64 = [](QByteArray &b, quint64 v) {
        char c[8];
        qToLittleEndian(v, c);
        b.append(c, 8);
    };
    QByteArray zip, diretorio;
    for (const EntradaCrua &e : entradas) {
        const quint32 crc = quint32(crc32(0L, reinterpret_cast<const Bytef *>(e.dados.constData()), uInt(e.dados.size())));
        const quint64 declarado = e.tamanhoDeclarado ? e.tamanhoDeclarado : quint64(e.dados.size());
        const bool zip64 = declarado >= 0xFFFFFFFFu;
        QByteArray extra;
        if (zip64) {
            u16(extra, 0x0001);
            u16(extra, 8);
            u64(extra, declarado);
        }
        const quint32 deslocamento = quint32(zip.size());
        auto cabecalho = [&](QByteArray &b, bool central) {
            u32(b, central ? 0x02014b50 : 0x04034b50);
            if (central) u16(b, 45);          // made by
            u16(b, zip64 ? 45 : 20);          // needed
            u16(b, e.flags);
            u16(b, 0);                        // stored
            u16(b, 0);                        // time
            u16(b, 0x21);                     // 1 Jan 1980
            u32(b, crc);
            u32(b, quint32(e.dados.size()));
            u32(b, zip64 ? 0xFFFFFFFFu : quint32(declarado));
            u16(b, quint16(e.nome.size()));
            u16(b, quint16(extra.size()));
            if (central) {
                u16(b, 0);                    // comment
                u16(b, 0);                    // disk
                u16(b, 0);                    // internal attributes
                u32(b, 0);                    // external attributes
                u32(b, deslocamento);
            }
            b.append(e.nome);
            b.append(extra);
        };
        cabecalho(zip, false);
        zip.append(e.dados);
        cabecalho(diretorio, true);
    }
    const quint32 inicio = quint32(zip.size());
    zip.append(diretorio);
    u32(zip, 0x06054b50);
    u16(zip, 0);
    u16(zip, 0);
    u16(zip, quint16(entradas.size()));
    u16(zip, quint16(entradas.size()));
    u32(zip, quint32(diretorio.size()));
    u32(zip, inicio);
    u16(zip, 0);
    return zip;
}
