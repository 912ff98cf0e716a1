#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <unzip.h>
#include <zip.h>

class QDateTime;
class QIODevice;

// zlib's minizip over a QIODevice: archives are read and written through Qt's
// devices, so paths with any characters work on every system (minizip's own
// file functions take narrow paths) and an archive can be read from memory.
namespace zipio {

// Bit 11 of an entry's flags: its name is UTF-8 (else code page 437).
constexpr uLong FLAG_UTF8 = 0x0800;
// Bit 0: the entry is protected by a password.
constexpr uLong FLAG_CIFRADA = 0x0001;

// Reads the archive in `dispositivo`, which the caller opened for reading and
// keeps alive; the archive's handle is closed with this object.
class Leitura {
public:
    explicit Leitura(QIODevice &dispositivo);
    ~Leitura();
    Leitura(const Leitura &) = delete;
    Leitura &operator=(const Leitura &) = delete;

    // Null when the device holds no readable archive directory.
    unzFile handle() const { return m_uf; }
    bool aberta() const { return m_uf != nullptr; }

private:
    zlib_filefunc64_def m_funcoes{};
    unzFile m_uf = nullptr;
};

// Writes a new archive into `dispositivo`, opened for writing by the caller.
// `fecha()` writes the directory; without it the destructor closes the
// archive, and what it holds may be incomplete.
class Gravacao {
public:
    explicit Gravacao(QIODevice &dispositivo);
    ~Gravacao();
    Gravacao(const Gravacao &) = delete;
    Gravacao &operator=(const Gravacao &) = delete;

    bool aberta() const { return m_zf != nullptr; }
    // Starts an entry (a UTF-8 name when it is not plain ASCII) dated `quando`;
    // `zip64` for entries of 4 GiB or more. minizip's code on failure, ZIP_OK
    // otherwise.
    int abreEntrada(const QString &nome, const QDateTime &quando, bool comprime = true, bool zip64 = false);
    int escreve(const char *dados, qint64 tamanho);
    int escreve(const QByteArray &dados) { return escreve(dados.constData(), dados.size()); }
    int fechaEntrada();
    // Writes the directory and closes the archive; ZIP_OK when all of it was written.
    int fecha();

private:
    zlib_filefunc64_def m_funcoes{};
    zipFile m_zf = nullptr;
};

// An entry name as stored: UTF-8 when the entry's flag says so, else code page
// 437, the ZIP format's own.
QString decodificaNome(const QByteArray &bruto, bool utf8);

// An entry's name as the archive stores it, in bytes, with its flags.
struct NomeBruto {
    QByteArray nome;
    uLong flag = 0;
    ZPOS64_T tamanho = 0;
    QString texto() const { return decodificaNome(nome, (flag & FLAG_UTF8) != 0); }
};
// The current entry's stored name; false when its header cannot be read.
bool nomeAtual(unzFile uf, NomeBruto &saida);

// The names of every entry (decoded as decodificaNome does), in directory
// order; empty when the archive cannot be listed.
QStringList nomes(unzFile uf);

// The whole of the entry called `nome`; `ok` false when it is missing, damaged
// or its CRC does not match.
QByteArray leEntrada(unzFile uf, const QString &nome, bool *ok = nullptr);

}
