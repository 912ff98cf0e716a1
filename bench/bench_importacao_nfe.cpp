// Load + import of a folder of NF-e files through the same core as the window.
//   bench_importacao_nfe PASTA [--modelo 55|65|59] [--subpastas] [--zip] [--so-carga] [--threads N] [--repete K]
// Prints files, accepted files, items, seconds of each step, peak memory and the
// bytes this process wrote to the disk (none: archives are read in memory); the
// threads and the context switches (voluntary and not) of the load and of the
// import per listed file, which show threads woken for nothing; then
// the bytes of the listed plain files and the load + import time per byte, which
// compares folders of different models (CF-e SAT coupons: bench/gen_cupons.py).
// --so-carga stops after the load, whose memory does not hold the items.
// The six default sales CFOPs are used, so no database is needed.
#include "import/importacao_nfe.h"
#include "base/dialogos.h"
#include "base/plataforma.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>

namespace {

double segundosDesde(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Bytes the process caused to be written to storage; -1 where the kernel does not say.
long long bytesGravados()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &linha : io.readAll().split('\n'))
        if (linha.startsWith("write_bytes:")) return linha.mid(12).trimmed().toLongLong();
    return -1;
}

long long trocasDeContexto()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return (long long)r.ru_nvcsw + r.ru_nivcsw;
}

long picoMemoriaKb()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fputs("uso: bench_importacao_nfe PASTA [--modelo 55|65|59] [--subpastas] [--zip] [--so-carga] [--threads N]"
                   " [--repete K]\n", stderr);
        return 2;
    }
    const QString pasta = args[1];
    Execucao ex;
    int repete = 1;
    OpcoesPasta op;
    bool soCarga = false;
    RegraModelo regra = regraNfe();
    for (int i = 2; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--modelo") && i + 1 < args.size()) {
            const QString m = args[++i];
            regra = m == QLatin1String("65") ? regraNfce() : m == QLatin1String("59") ? regraCfe() : regraNfe();
        } else if (args[i] == QLatin1String("--subpastas")) op.subpastas = true;
        else if (args[i] == QLatin1String("--zip")) op.zip = true;
        else if (args[i] == QLatin1String("--so-carga")) soCarga = true;
        else if (args[i] == QLatin1String("--threads") && i + 1 < args.size()) ex.threads = args[++i].toInt();
        else if (args[i] == QLatin1String("--repete") && i + 1 < args.size()) repete = args[++i].toInt();
    }
    const ConjuntoCfop cfops{"5102", "6102", "5405", "5403", "6403", "5116"};

    for (int k = 0; k < repete; ++k) {
        ModeloArquivos aceitos;
        ModeloItens itens;
        const auto t0 = std::chrono::steady_clock::now();
        const long long gravadosAntes = bytesGravados();
        const int arquivos = int(listaArquivosXml(pasta, op).size());
        const double tLista = segundosDesde(t0);
        const long long trocas0 = trocasDeContexto();
        const auto t1 = std::chrono::steady_clock::now();
        executaAcao([&] { carregaPasta(pasta, regra, aceitos, ex, op); });
        const double tCarga = segundosDesde(t1);
        const long long trocas1 = trocasDeContexto();
        const auto t2 = std::chrono::steady_clock::now();
        if (!soCarga) executaAcao([&] { importaItens(aceitos.carga(), regra, cfops, itens, ex); });
        const double tImporta = segundosDesde(t2);
        const long long trocas2 = trocasDeContexto();
        const long long gravados = bytesGravados() - gravadosAntes;
        // Outside the timed steps: the size of each listed plain file.
        long long bytes = 0;
        for (const QString &a : listaArquivosXml(pasta, op)) bytes += QFileInfo(pasta + u'/' + a).size();
        std::printf("arquivos %d  aceitos %d  itens %d  listagem %.2f s  carga %.2f s  importacao %.2f s"
                    "  carga+importacao %.2f s  pico de memoria %.0f MB  gravado no disco %lld bytes\n",
                    arquivos, aceitos.quantidade(), itens.quantidade(), tLista, tCarga, tImporta,
                    tCarga + tImporta, picoMemoriaKb() / 1024.0, gravados);
        std::printf("bytes dos arquivos %lld  carga+importacao por byte %.2f ns\n", bytes,
                    bytes > 0 ? (tCarga + tImporta) * 1e9 / double(bytes) : 0.0);
        const double porArquivo = arquivos > 0 ? 1.0 / arquivos : 0.0;
        std::printf("threads %d  trocas de contexto por arquivo: carga %.3f  importacao %.3f  total %.3f\n",
                    ex.threads > 0 ? ex.threads : plataforma::processadoresDisponiveis(),
                    double(trocas1 - trocas0) * porArquivo, double(trocas2 - trocas1) * porArquivo,
                    double(trocas2 - trocas0) * porArquivo);
        std::fflush(stdout);
    }
    return 0;
}
