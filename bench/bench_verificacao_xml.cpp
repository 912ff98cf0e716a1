// The check of a folder of invoice files ("Correção XML") through the same core
// as the window.
//   bench_verificacao_xml PASTA [--threads N] [--repete K] [--linhas]
// Prints files, the counts, seconds and peak memory of each run; --linhas
// also prints the rows of the last run (tab-separated).
#include "import/verificacao_xml.h"
#include "base/dialogos.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fputs("uso: bench_verificacao_xml PASTA [--threads N] [--repete K] [--linhas]\n", stderr);
        return 2;
    }
    Execucao ex;
    int repete = 1;
    bool linhas = false;
    for (int i = 2; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--linhas")) linhas = true;
        else if (i + 1 < args.size() && args[i] == QLatin1String("--threads")) ex.threads = args[++i].toInt();
        else if (i + 1 < args.size() && args[i] == QLatin1String("--repete")) repete = args[++i].toInt();
    }
    ResultadoVerificacao r;
    for (int k = 0; k < repete; ++k) {
        const auto t0 = std::chrono::steady_clock::now();
        executaAcao([&] { r = verificaPasta(args[1], ex); });
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        rusage uso{};
        getrusage(RUSAGE_SELF, &uso);
        std::printf("%s  verificacao %.2f s  pico de memoria %.0f MB\n",
                    qPrintable(resumoContagem(r.contagem, int(r.linhas.size()))), s, uso.ru_maxrss / 1024.0);
        std::fflush(stdout);
    }
    if (linhas) {
        for (const LinhaVerificacao &l : r.linhas) {
            const QStringList c{l.arquivo, l.modelo, l.chave, l.numero, l.emissao, l.situacao, l.problema};
            std::printf("%s\n", qPrintable(c.join(u'\t')));
        }
    }
    return 0;
}
