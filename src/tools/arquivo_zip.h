#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>

class QFile;
class QIODevice;

// The backup archive's one entry, written and read through minizip. Every failure
// throws Erro with a text for the user.
namespace arquivoZip {

struct Entrada {
    quint32 crc = 0;
    qint64 tamanho = 0;
};

// Writes into `saida` (opened for writing here when it is not yet) an archive
// holding the file `origem` as the single entry `nome`, deflated at the default
// level; flushed to the disk and closed on return. Messages name the archive as
// `exibido`.
Entrada gravaEntradaUnica(QFile &saida, const QString &exibido, const QString &nome, const QString &origem);

// Looks at an entry before any of it is written: its size as the archive
// declares it and its first bytes (up to 100). Throws Erro to refuse it.
using ConfereEntrada = std::function<void(qint64 tamanhoDeclarado, const QByteArray &inicio)>;

// Opens `zip`, requires exactly one entry called `nome`, not protected by a
// password, and reads it whole into `destino` (may be null to only read it),
// after `confere` (when given) accepted it; the entry's CRC is checked against
// its data, so a damaged archive is refused.
Entrada leEntradaUnica(const QString &zip, const QString &nome, QIODevice *destino, const ConfereEntrada &confere = {});

}
