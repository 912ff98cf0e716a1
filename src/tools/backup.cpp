#include "tools/backup.h"

#include "app/u_dm.h"
#include "tools/arquivo_temporario.h"
#include "tools/arquivo_zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace backup {

QString carimbo(const QDateTime &momento)
{
    return QLocale::c().toString(momento, QStringLiteral("dd_MM_yyyy_HH_mm_ss"));
}

QString nomeArquivo(const QDateTime &momento)
{
    return QStringLiteral("bkp_quiranto_") + carimbo(momento) + QStringLiteral(".zip");
}

QString caminhoArquivo(const QString &destino, const QDateTime &momento)
{
    return destino + QDir::separator() + nomeArquivo(momento);
}

std::optional<QString> recusaDestino(const QString &destino)
{
    if (destino.isEmpty()) return MSG_SEM_DESTINO;
    if (!QFileInfo(destino).isDir()) return MSG_DESTINO_INEXISTENTE;
    return std::nullopt;
}

ConexaoSuspensa::ConexaoSuspensa(Tdm &modulo) : m_modulo(modulo) { m_modulo.fecha(); }

ConexaoSuspensa::~ConexaoSuspensa()
{
    if (!m_suspensa) return;
    try {
        m_modulo.cn();
    } catch (...) {
        // the error being reported already says what went wrong; the next
        // statement tries to open the connection again and reports its own
    }
}

void ConexaoSuspensa::religa()
{
    m_suspensa = false;
    m_modulo.cn();
}

QString gravaBackup(Tdm &modulo, const QString &destino, const QDateTime &momento)
{
    const QString final = caminhoArquivo(destino, momento);
    const QString banco = modulo.caminhoBanco();
    // with the connection down the file is complete and nothing writes to it
    std::optional<ConexaoSuspensa> suspensa(std::in_place, modulo);
    ArquivoTemporario temporario(final);
    const arquivoZip::Entrada gravada = arquivoZip::gravaEntradaUnica(temporario.arquivo(), final, ENTRADA, banco);
    suspensa->religa();
    suspensa.reset();

    const arquivoZip::Entrada lida = arquivoZip::leEntradaUnica(temporario.caminho(), ENTRADA, nullptr);
    if (lida.crc != gravada.crc || lida.tamanho != gravada.tamanho)
        throw Erro(QStringLiteral("O arquivo %1 não confere com o banco de dados depois de gravado.")
                       .arg(QDir::toNativeSeparators(final)));
    temporario.substitui(final);
    return final;
}

}
