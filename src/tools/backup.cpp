#include "tools/backup.h"

#include "app/u_dm.h"
#include "tools/arquivo_temporario.h"
#include "tools/arquivo_zip.h"
#include "tools/banco_arquivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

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
    // the folder as typed or picked may hold Qt's '/': the whole path is the system's
    return QDir::toNativeSeparators(destino) + QDir::separator() + nomeArquivo(momento);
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

namespace {

// Writes the archive of the database under a temporary name in the folder of
// `final` and hands it, checked, to `coloca`, which gives it its name.
QString grava(Tdm &modulo, const QString &final, const std::function<QString(ArquivoTemporario &)> &coloca)
{
    const QString banco = modulo.caminhoBanco();
    ArquivoTemporario copia(banco);
    copia.arquivo().close();
    // whatever the engine left beside the copy goes with it
    struct Anexos {
        QString caminho;
        ~Anexos() { bancoArquivo::removeAnexos(caminho); }
    } anexos{copia.caminho()};
    {
        // with the shared connection down no statement of a window holds the file
        ConexaoSuspensa suspensa(modulo);
        bancoArquivo::copiaConsistente(banco, copia.caminho());
        suspensa.religa();
    }
    const bancoArquivo::Exame exame = bancoArquivo::examina(copia.caminho());
    if (!exame.falhaAbertura.isEmpty() || exame.problemas != QStringList{QStringLiteral("ok")}) {
        const QString motivo = !exame.falhaAbertura.isEmpty() ? exame.falhaAbertura
                                                              : bancoArquivo::resumoProblemas(exame.problemas);
        throw Erro(QStringLiteral("A cópia do banco de dados não passou na verificação de integridade: %1").arg(motivo));
    }

    ArquivoTemporario temporario(final);
    const arquivoZip::Entrada gravada =
        arquivoZip::gravaEntradaUnica(temporario.arquivo(), final, ENTRADA, copia.caminho());
    const arquivoZip::Entrada lida = arquivoZip::leEntradaUnica(temporario.caminho(), ENTRADA, nullptr);
    if (lida.crc != gravada.crc || lida.tamanho != gravada.tamanho)
        throw Erro(QStringLiteral("O arquivo %1 não confere com o banco de dados depois de gravado.")
                       .arg(QDir::toNativeSeparators(final)));
    return coloca(temporario);
}

}

QString gravaBackup(Tdm &modulo, const QString &destino, const QDateTime &momento)
{
    const QString final = caminhoArquivo(destino, momento);
    return grava(modulo, final, [&](ArquivoTemporario &t) {
        t.substitui(final);
        return final;
    });
}

QString gravaCopiaDeSeguranca(Tdm &modulo, const QString &pasta, const QDateTime &momento)
{
    const QString primeiro = caminhoArquivo(pasta, momento);
    return grava(modulo, primeiro, [&](ArquivoTemporario &t) {
        const QString base = primeiro.chopped(4);
        for (int n = 1; n < 1000; ++n) {
            const QString nome = n == 1 ? primeiro : base + QStringLiteral("_%1.zip").arg(n);
            if (QFileInfo::exists(nome)) continue;
            // a rename that never replaces: a name taken meanwhile is passed over
            if (t.arquivo().rename(nome)) {
                t.mantem();
                return nome;
            }
            if (!QFileInfo::exists(nome))
                throw Erro(QStringLiteral("Não foi possível gravar %1: %2")
                               .arg(QDir::toNativeSeparators(nome), t.arquivo().errorString()));
        }
        throw Erro(QStringLiteral("Não foi possível gravar a cópia do banco de dados em %1: há cópias demais com o "
                                  "mesmo nome.").arg(QDir::toNativeSeparators(pasta)));
    });
}

}
