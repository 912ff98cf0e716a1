#include "tools/arquivo_zip.h"

#include "base/erro.h"
#include "tools/arquivo_temporario.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>
#include <quazipnewinfo.h>
#include <zlib.h>

namespace arquivoZip {

namespace {

constexpr qint64 BLOCO = 1 << 20;

QString nativo(const QString &caminho) { return QDir::toNativeSeparators(caminho); }

// The file's own text when it has one (permission, disk full...), else the
// compressor's code.
QString motivoArquivo(const QFile &arquivo, int codigo)
{
    return arquivo.error() != QFileDevice::NoError ? arquivo.errorString()
                                                   : QStringLiteral("erro %1 do compactador").arg(codigo);
}

// Copies `origem` into `destino` (when there is one) block by block, noting the
// CRC-32 and the size of what was read; false when a write fell short.
bool copia(QIODevice &origem, QIODevice *destino, Entrada &r)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    for (;;) {
        const QByteArray bloco = origem.read(BLOCO);
        if (bloco.isEmpty()) break;
        crc = crc32(crc, reinterpret_cast<const Bytef *>(bloco.constData()), uInt(bloco.size()));
        r.tamanho += bloco.size();
        if (destino && destino->write(bloco) != bloco.size()) return false;
    }
    r.crc = quint32(crc);
    return true;
}

[[noreturn]] void falhaGravacao(const QString &zip, const QString &porque)
{
    throw Erro(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(nativo(zip), porque));
}

}

Entrada gravaEntradaUnica(QFile &saida, const QString &zip, const QString &nome, const QString &origem)
{
    QFile entrada(origem);
    if (!entrada.open(QIODevice::ReadOnly))
        throw Erro(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(nativo(origem), entrada.errorString()));

    QuaZip arquivo(&saida);
    // the file is closed here, after it reached the disk
    arquivo.setAutoClose(false);
    // entries over 4 GiB need the zip64 fields; smaller ones keep the plain format
    arquivo.setZip64Enabled(entrada.size() >= 0xffffffffLL);
    if (!arquivo.open(QuaZip::mdCreate))
        throw Erro(QStringLiteral("Não foi possível criar o arquivo %1: %2")
                       .arg(nativo(zip), motivoArquivo(saida, arquivo.getZipError())));

    Entrada resultado;
    {
        QuaZipFile destino(&arquivo);
        QuaZipNewInfo info(nome, origem);
        if (!destino.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, Z_DEFAULT_COMPRESSION))
            falhaGravacao(zip, motivoArquivo(saida, destino.getZipError()));
        if (!copia(entrada, &destino, resultado)) falhaGravacao(zip, motivoArquivo(saida, destino.getZipError()));
        if (entrada.error() != QFileDevice::NoError)
            throw Erro(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(nativo(origem), entrada.errorString()));
        destino.close();
        if (destino.getZipError() != ZIP_OK) falhaGravacao(zip, motivoArquivo(saida, destino.getZipError()));
    }
    arquivo.close();
    if (arquivo.getZipError() != ZIP_OK) falhaGravacao(zip, motivoArquivo(saida, arquivo.getZipError()));
    gravaNoDisco(saida, zip);
    return resultado;
}

Entrada leEntradaUnica(const QString &zip, const QString &nome, QIODevice *destino, const ConfereEntrada &confere)
{
    QFile fonte(zip);
    QuaZip arquivo(&fonte);
    if (!arquivo.open(QuaZip::mdUnzip)) {
        if (!fonte.exists()) throw Erro(QStringLiteral("O arquivo %1 não existe.").arg(nativo(zip)));
        if (fonte.error() != QFileDevice::NoError)
            throw Erro(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(nativo(zip), fonte.errorString()));
        throw Erro(QStringLiteral("O arquivo %1 não é um arquivo ZIP válido.").arg(nativo(zip)));
    }
    const QStringList nomes = arquivo.getFileNameList();
    if (nomes.size() != 1 || nomes.first() != nome || !arquivo.goToFirstFile())
        throw Erro(QStringLiteral("O arquivo %1 não é um backup do QUIRANTO: ele deve conter somente o arquivo %2.")
                       .arg(nativo(zip), nome));
    QuaZipFileInfo64 info;
    if (!arquivo.getCurrentFileInfo(&info))
        throw Erro(QStringLiteral("O arquivo %1 não é um arquivo ZIP válido.").arg(nativo(zip)));
    if (info.isEncrypted())
        throw Erro(QStringLiteral("O arquivo %1 está protegido por senha: %2 não pode ser lido.").arg(nativo(zip), nome));

    QuaZipFile origem(&arquivo);
    if (!origem.open(QIODevice::ReadOnly))
        throw Erro(QStringLiteral("Não foi possível abrir %1 dentro de %2: %3")
                       .arg(nome, nativo(zip), motivoArquivo(fonte, origem.getZipError())));
    auto danificado = [&] {
        return Erro(QStringLiteral("O arquivo %1 está danificado: o conteúdo de %2 não confere com a verificação (CRC) do arquivo ZIP.")
                        .arg(nativo(zip), nome));
    };
    // the first bytes are looked at before anything reaches the destination
    const QByteArray inicio = origem.read(100);
    if (origem.getZipError() != UNZ_OK) throw danificado();
    if (confere) confere(qint64(info.uncompressedSize), inicio);

    Entrada resultado;
    uLong crc = crc32(0L, Z_NULL, 0);
    auto escreve = [&](const QByteArray &bloco) {
        crc = crc32(crc, reinterpret_cast<const Bytef *>(bloco.constData()), uInt(bloco.size()));
        resultado.tamanho += bloco.size();
        return !destino || destino->write(bloco) == bloco.size();
    };
    for (QByteArray bloco = inicio; !bloco.isEmpty(); bloco = origem.read(BLOCO)) {
        if (!escreve(bloco))
            throw Erro(QStringLiteral("Não foi possível extrair %1 de %2: %3").arg(nome, nativo(zip), destino->errorString()));
    }
    resultado.crc = quint32(crc);
    const bool erroLeitura = origem.getZipError() != UNZ_OK;
    origem.close();
    // closing checks the data read against the CRC stored for the entry
    if (erroLeitura || origem.getZipError() != UNZ_OK) throw danificado();
    return resultado;
}

}
