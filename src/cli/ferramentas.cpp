#include "cli/ferramentas.h"

#include "cli/ambiente.h"

#include "base/relogio.h"
#include "tools/backup.h"
#include "tools/migracoes.h"
#include "tools/restauracao.h"

#include <QDir>
#include <cstdio>

namespace cliFerramentas {

namespace {

void imprime(const QString &linha)
{
    std::fputs((QDir::toNativeSeparators(linha) + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

}

int backup(const QStringList &args)
{
    cli::Opcoes opcoes({}, {}, 1);
    if (!opcoes.le(args) || opcoes.posicionais().size() != 1) return cli::uso("     quiranto-cli backup PASTA\n");
    const QString pasta = opcoes.posicionais().first();
    cli::Ambiente amb;
    if (const auto recusa = backup::recusaDestino(pasta)) {
        mensagemSimples(*recusa);
        return 1;
    }
    QString arquivo;
    if (!executaAcao([&] { arquivo = backup::gravaBackup(amb.modulo(), pasta, relogio::agora()); })) return 2;
    imprime(arquivo);
    return 0;
}

int restaurar(const QStringList &args)
{
    // --sim stands for the confirmation the window asks
    cli::Opcoes opcoes({}, {"sim"}, 1);
    if (!opcoes.le(args) || opcoes.posicionais().size() != 1 || !opcoes.tem(QStringLiteral("sim")))
        return cli::uso("     quiranto-cli restaurar ARQUIVO.zip --sim\n");
    const QString arquivo = opcoes.posicionais().first();
    cli::Ambiente amb;
    QString copia;
    migracoes::Resultado versao;
    bool recusado = false;
    const bool ok = executaAcao([&] {
        std::unique_ptr<restauracao::BancoExtraido> novo;
        try {
            novo = std::make_unique<restauracao::BancoExtraido>(arquivo, amb.modulo().caminhoBanco());
            // as the window does: an earlier version's backup goes in up to date, a newer one is refused
            versao = migracoes::atualizaArquivo(novo->caminho());
        } catch (const Erro &e) {
            // a refused archive is the user's answer, not a failure of the program
            recusado = true;
            mensagemSimples(e.texto());
            return;
        }
        copia = restauracao::substituiBanco(amb.modulo(), *novo, relogio::agora());
    });
    if (recusado) return 1;
    if (!ok) return 2;
    if (!copia.isEmpty()) imprime(copia);
    if (versao.atualizou()) {
        mensagemSimples(versao.mensagem(amb.modulo().caminhoBanco(), 0));
        for (const QString &aviso : versao.avisos) mensagemSimples(aviso);
    }
    return 0;
}

}
