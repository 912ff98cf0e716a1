// Import of a monophasic reference file into MONO through the same core as the window.
//   bench_importacao_mono BANCO [--linhas N] [--repete K]
// Works on a copy of BANCO (a database made from schema.sql): writes a CSV of N
// data lines (20000 by default) with quoted groups, then times reading + checking
// and the import itself (one transaction, one prepared insert).
#include "app/u_dm.h"
#include "tables/mono.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

namespace {

double segundosDesde(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

QByteArray arquivo(int linhas)
{
    QByteArray b("NCM;GRUPO;INICIO;TERMINO;EX;EXCLUSO\r\n");
    for (int i = 0; i < linhas; ++i) {
        b += QByteArray::number(30000000 + i * 7) + ";\"Grupo " + QByteArray::number(i % 300)
             + "; cosm\xC3\xA9ticos \"\"linha\"\"\";01/05/2008;" + (i % 5 == 0 ? "31/12/2020" : "") + ";"
             + (i % 11 == 0 ? "01" : "") + ";" + (i % 13 == 0 ? "S" : "N") + "\r\n";
    }
    return b;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fputs("uso: bench_importacao_mono BANCO [--linhas N] [--repete K]\n", stderr);
        return 2;
    }
    int linhas = 20000, repete = 3;
    for (int i = 2; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--linhas")) linhas = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--repete")) repete = args[i + 1].toInt();
    }
    QTemporaryDir dir;
    const QString banco = dir.filePath(QStringLiteral("dbquirantor.db"));
    const QString csv = dir.filePath(QStringLiteral("tab_monofasico.csv"));
    if (!QFile::copy(args[1], banco)) {
        std::fprintf(stderr, "não foi possível copiar %s\n", qPrintable(args[1]));
        return 2;
    }
    QFile::setPermissions(banco, QFile::ReadOwner | QFile::WriteOwner);
    QFile f(csv);
    if (!f.open(QIODevice::WriteOnly) || f.write(arquivo(linhas)) < 0) return 2;
    f.close();

    Tdm modulo(banco);
    dm = &modulo;
    for (int k = 0; k < repete; ++k) {
        const auto t0 = std::chrono::steady_clock::now();
        const QList<LinhaArquivoMono> l = leArquivoMono(csv);
        const double tLeitura = segundosDesde(t0);
        const auto t1 = std::chrono::steady_clock::now();
        const int n = mono::importa(l);
        const double tImporta = segundosDesde(t1);
        std::printf("linhas %d  leitura+conferencia %.3f s  importacao %.3f s  total %.3f s\n", n, tLeitura, tImporta,
                    tLeitura + tImporta);
    }
    dm = nullptr;
    return 0;
}
