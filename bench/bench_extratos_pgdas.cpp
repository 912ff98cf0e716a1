// Import of PGDAS-D extracts through the same core as the rates window.
//   bench_extratos_pgdas BANCO [--extratos N] [--repete K]
//   bench_extratos_pgdas --gera PASTA [--extratos N]
// Writes N extract PDFs (60 by default: five years of months from 01/2021) in a
// scratch folder, then times on a copy of BANCO reading their text, parsing and
// storing them with the rates in one transaction. With --gera it only writes the
// PDFs into PASTA (for trying the window by hand).
#include "../tests/tables/fixtures_pgdas.h"

#include "app/u_dm.h"
#include "base/formatos.h"
#include "tables/pgdas.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

namespace {

double segundosDesde(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fputs("uso: bench_extratos_pgdas BANCO [--extratos N] [--repete K]\n", stderr);
        return 2;
    }
    int n = 60, repete = 3;
    for (int i = args[1] == QLatin1String("--gera") ? 3 : 2; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--extratos")) n = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--repete")) repete = args[i + 1].toInt();
    }
    QTemporaryDir dir;
    const bool soGera = args[1] == QLatin1String("--gera");
    const QString pdfs = soGera ? args.value(2) : dir.filePath(QStringLiteral("extratos"));
    QDir().mkpath(pdfs);
    for (int i = 0; i < n; ++i) {
        fixturesPgdas::Extrato e;
        e.ano = QString::number(2021 + i / 12);
        e.mes = QStringLiteral("%1").arg(i % 12 + 1, 2, 10, QLatin1Char('0'));
        // RBT12 growing month by month, across the brackets
        const QString v = formatos::formata(QStringLiteral("#,##0.00"), Decimal::deInteiro(300000 + i * 9137));
        e.rbt12 = {v, QStringLiteral("0,00"), v};
        if (i % 7 != 3) e.pagamento = QStringLiteral("20/%1/%2").arg(i % 12 + 1 == 12 ? 12 : i % 12 + 2, 2, 10, QLatin1Char('0')).arg(e.ano);
        fixturesPgdas::gravaPdf(QStringLiteral("%1/PGDASD-EXTRATO-%2.pdf").arg(pdfs, e.declaracao()), e);
    }
    if (soGera) return 0;
    for (int k = 0; k < repete; ++k) {
        const QString banco = dir.filePath(QStringLiteral("b%1.db").arg(k));
        QFile::copy(args[1], banco);
        QFile::setPermissions(banco, QFile::ReadOwner | QFile::WriteOwner);
        Tdm modulo(banco);
        dm = &modulo;
        Consulta(QStringLiteral("insert into PERICIA (ID, TITULO) values (1, 'bench')")).executa();
        const auto t0 = std::chrono::steady_clock::now();
        const pgdas::Lote lote = pgdas::leArquivos(pgdas::arquivosPdf({pdfs}));
        const double leitura = segundosDesde(t0);
        const pgdas::Resumo s = pgdas::executa(pgdas::planeja(1, lote), false);
        const double total = segundosDesde(t0);
        std::printf("extratos %d  gravados %d  recusados %lld  leitura %.3f s  total %.3f s\n", n,
                    s.novos + s.substituidos + s.repetidos, qlonglong(s.recusados.size()), leitura, total);
        dm = nullptr;
    }
    return 0;
}
