#include "cli/ferramentas.h"

#include "base/relogio.h"
#include "app/u_dm.h"
#include "base/dialogos.h"
#include "tools/backup.h"
#include "tools/restauracao.h"

#include <QDir>
#include <cstdio>

namespace cliFerramentas {

namespace {

int uso(const char *texto)
{
    std::fprintf(stderr, "uso: quiranto-cli %s\n", texto);
    return 2;
}

void imprime(const QString &linha)
{
    std::fputs(qPrintable(QDir::toNativeSeparators(linha) + u'\n'), stdout);
    std::fflush(stdout);
}

// The console dialogs and a data module on the database beside the executable,
// for the length of one subcommand.
struct Ambiente {
    DialogosConsole console;
    DialogosInstalados instalados{&console};
    Tdm modulo;
    Tdm *anterior = dm;
    Ambiente() { dm = &modulo; }
    ~Ambiente() { dm = anterior; }
};

}

int backup(const QStringList &args)
{
    if (args.size() != 1) return uso("backup PASTA");
    Ambiente amb;
    if (const auto recusa = backup::recusaDestino(args.first())) {
        mensagemSimples(*recusa);
        return 1;
    }
    QString arquivo;
    if (!executaAcao([&] { arquivo = backup::gravaBackup(amb.modulo, args.first(), relogio::agora()); })) return 2;
    imprime(arquivo);
    return 0;
}

int restaurar(const QStringList &args)
{
    QStringList resto = args;
    const bool confirmado = resto.removeAll(QStringLiteral("--sim")) > 0;
    if (resto.size() != 1 || resto.first().startsWith(QLatin1String("--")) || !confirmado)
        return uso("restaurar ARQUIVO.zip --sim");
    Ambiente amb;
    QString copia;
    bool recusado = false;
    const bool ok = executaAcao([&] {
        std::unique_ptr<restauracao::BancoExtraido> novo;
        try {
            novo = std::make_unique<restauracao::BancoExtraido>(resto.first(), amb.modulo.caminhoBanco());
        } catch (const Erro &e) {
            // a refused archive is the user's answer, not a failure of the program
            recusado = true;
            mensagemSimples(e.texto());
            return;
        }
        copia = restauracao::substituiBanco(amb.modulo, *novo, relogio::agora());
    });
    if (recusado) return 1;
    if (!ok) return 2;
    if (!copia.isEmpty()) imprime(copia);
    return 0;
}

}
