#include "base/arquivo_temporario.h"

#include "base/erro.h"
#include "base/plataforma.h"

#include <QDir>
#include <QRandomGenerator>
#include <filesystem>
#include <system_error>

ArquivoTemporario::ArquivoTemporario(const QString &final)
{
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        const QString sufixo = QString::number(QRandomGenerator::global()->generate() & 0xffffff, 16);
        m_arquivo.setFileName(final + u'.' + sufixo + QStringLiteral(".tmp"));
        if (m_arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return;
        // only a name already taken is worth another try
        if (!m_arquivo.exists()) break;
    }
    throw Erro(QStringLiteral("Não foi possível criar o arquivo %1: %2")
                   .arg(QDir::toNativeSeparators(final), m_arquivo.errorString()));
}

ArquivoTemporario::~ArquivoTemporario()
{
    if (m_manter) return;
    m_arquivo.close();
    QFile::remove(m_arquivo.fileName());
}

void ArquivoTemporario::substitui(const QString &final)
{
    m_arquivo.close();
    std::error_code erro;
    // UTF-16 names: on Windows a name in the local code page would lose what it cannot spell
    std::filesystem::rename(std::filesystem::path(caminho().toStdU16String()),
                            std::filesystem::path(final.toStdU16String()), erro);
    if (erro)
        throw Erro(QStringLiteral("Não foi possível gravar %1: %2")
                       .arg(QDir::toNativeSeparators(final), QString::fromLocal8Bit(erro.message())));
    m_manter = true;
}

void gravaNoDisco(QFile &arquivo, const QString &exibido)
{
    auto falha = [&](const QString &porque) {
        throw Erro(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(QDir::toNativeSeparators(exibido), porque));
    };
    if (!arquivo.flush()) falha(arquivo.errorString());
    QString motivo;
    if (!plataforma::gravaNoDisco(arquivo, motivo)) falha(motivo);
    arquivo.close();
    if (arquivo.error() != QFileDevice::NoError) falha(arquivo.errorString());
}
