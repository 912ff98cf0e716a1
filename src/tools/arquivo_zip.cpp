#include "tools/arquivo_zip.h"

#include "base/erro.h"
#include "tools/arquivo_temporario.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include "base/zip.h"

#include <QFileInfo>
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

    if (!saida.isOpen() && !saida.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Erro(QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(nativo(zip), saida.errorString()));
    zipio::Gravacao arquivo(saida);
    if (!arquivo.aberta())
        throw Erro(QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(nativo(zip), motivoArquivo(saida, ZIP_ERRNO)));

    Entrada resultado;
    // entries over 4 GiB need the zip64 fields; smaller ones keep the plain format
    int rc = arquivo.abreEntrada(nome, QFileInfo(origem).lastModified(), true, entrada.size() >= 0xffffffffLL);
    if (rc != ZIP_OK) falhaGravacao(zip, motivoArquivo(saida, rc));
    uLong crc = crc32(0L, Z_NULL, 0);
    for (;;) {
        const QByteArray bloco = entrada.read(BLOCO);
        if (bloco.isEmpty()) break;
        crc = crc32(crc, reinterpret_cast<const Bytef *>(bloco.constData()), uInt(bloco.size()));
        resultado.tamanho += bloco.size();
        if ((rc = arquivo.escreve(bloco)) != ZIP_OK) falhaGravacao(zip, motivoArquivo(saida, rc));
    }
    resultado.crc = quint32(crc);
    if (entrada.error() != QFileDevice::NoError)
        throw Erro(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(nativo(origem), entrada.errorString()));
    if ((rc = arquivo.fechaEntrada()) != ZIP_OK) falhaGravacao(zip, motivoArquivo(saida, rc));
    if ((rc = arquivo.fecha()) != ZIP_OK) falhaGravacao(zip, motivoArquivo(saida, rc));
    gravaNoDisco(saida, zip);
    return resultado;
}

Entrada leEntradaUnica(const QString &zip, const QString &nome, QIODevice *destino, const ConfereEntrada &confere)
{
    QFile fonte(zip);
    if (!fonte.open(QIODevice::ReadOnly)) {
        if (!fonte.exists()) throw Erro(QStringLiteral("O arquivo %1 não existe.").arg(nativo(zip)));
        throw Erro(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(nativo(zip), fonte.errorString()));
    }
    zipio::Leitura arquivo(fonte);
    if (!arquivo.aberta()) {
        if (fonte.error() != QFileDevice::NoError)
            throw Erro(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(nativo(zip), fonte.errorString()));
        throw Erro(QStringLiteral("O arquivo %1 não é um arquivo ZIP válido.").arg(nativo(zip)));
    }
    unzFile uf = arquivo.handle();
    const QStringList nomes = zipio::nomes(uf);
    if (nomes.size() != 1 || nomes.first() != nome || unzGoToFirstFile(uf) != UNZ_OK)
        throw Erro(QStringLiteral("O arquivo %1 não é um backup do QUIRANTO: ele deve conter somente o arquivo %2.")
                       .arg(nativo(zip), nome));
    zipio::NomeBruto info;
    if (!zipio::nomeAtual(uf, info))
        throw Erro(QStringLiteral("O arquivo %1 não é um arquivo ZIP válido.").arg(nativo(zip)));
    if (info.flag & zipio::FLAG_CIFRADA)
        throw Erro(QStringLiteral("O arquivo %1 está protegido por senha: %2 não pode ser lido.").arg(nativo(zip), nome));

    if (const int rc = unzOpenCurrentFile(uf); rc != UNZ_OK)
        throw Erro(QStringLiteral("Não foi possível abrir %1 dentro de %2: %3")
                       .arg(nome, nativo(zip), motivoArquivo(fonte, rc)));
    auto danificado = [&] {
        unzCloseCurrentFile(uf);
        return Erro(QStringLiteral("O arquivo %1 está danificado: o conteúdo de %2 não confere com a verificação (CRC) do arquivo ZIP.")
                        .arg(nativo(zip), nome));
    };
    QByteArray bloco(BLOCO, Qt::Uninitialized);
    auto le = [&](qint64 maximo) {
        const int n = unzReadCurrentFile(uf, bloco.data(), unsigned(maximo));
        if (n < 0) throw danificado();
        return QByteArray(bloco.constData(), n);
    };
    // the first bytes are looked at before anything reaches the destination
    QByteArray inicio;
    while (inicio.size() < 100) {
        const QByteArray parte = le(100 - inicio.size());
        if (parte.isEmpty()) break;
        inicio += parte;
    }
    if (confere) confere(qint64(info.tamanho), inicio);

    Entrada resultado;
    uLong crc = crc32(0L, Z_NULL, 0);
    auto escreve = [&](const QByteArray &parte) {
        crc = crc32(crc, reinterpret_cast<const Bytef *>(parte.constData()), uInt(parte.size()));
        resultado.tamanho += parte.size();
        return !destino || destino->write(parte) == parte.size();
    };
    for (QByteArray parte = inicio; !parte.isEmpty(); parte = le(BLOCO)) {
        if (!escreve(parte)) {
            unzCloseCurrentFile(uf);
            throw Erro(QStringLiteral("Não foi possível extrair %1 de %2: %3").arg(nome, nativo(zip), destino->errorString()));
        }
    }
    resultado.crc = quint32(crc);
    // closing checks the data read against the CRC stored for the entry
    if (unzCloseCurrentFile(uf) != UNZ_OK)
        throw Erro(QStringLiteral("O arquivo %1 está danificado: o conteúdo de %2 não confere com a verificação (CRC) do arquivo ZIP.")
                       .arg(nativo(zip), nome));
    return resultado;
}

}
