// Benchmark of the reports: builds the products listing of N items (query,
// rows and page breaks), draws its first page as the preview would, and writes
// the PDF of the first M items' listing.
//   bench_relatorios BANCO [N=1000000] [M=100000]
// BANCO is a copy of the template database; the items are inserted into it.
#include "app/u_dm.h"
#include "reports/produtos.h"
#include "reports/saida_relatorio.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

long picoMemoriaKb()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss;
}

void insere(int projeto, int n)
{
    Transacao t;
    Consulta q(QStringLiteral("insert into QUIRANTO (PERICIA, TIPO, ANOMES, CODPROD, DESCRICAO, NCM, VALOR, MONO, NNFE) "
                              "values (:P, :T, :A, :C, :D, '27101932', :V, :M, :N)"));
    for (int i = 0; i < n; ++i) {
        q.bind(QStringLiteral("P"), projeto)
            .bind(QStringLiteral("T"), i % 3 ? QStringLiteral("NFCE") : QStringLiteral("NFE"))
            .bind(QStringLiteral("A"), QStringLiteral("2023%1").arg(1 + i % 12, 2, 10, QLatin1Char('0')))
            .bind(QStringLiteral("C"), QStringLiteral("P%1").arg(i % 5000))
            .bind(QStringLiteral("D"), QStringLiteral("PRODUTO DE TESTE NUMERO %1 COM DESCRICAO LONGA").arg(i))
            .bind(QStringLiteral("V"), (i % 10000) / 100.0 + 1)
            .bind(QStringLiteral("M"), i % 2 ? QStringLiteral("S") : QStringLiteral("N"))
            .bind(QStringLiteral("N"), QString::number(100000 + i))
            .executa();
    }
    t.confirma();
}

}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("uso: bench_relatorios BANCO [N] [M]\n", stderr);
        return 2;
    }
    const int n = argc > 2 ? std::atoi(argv[2]) : 1000000;
    const int m = argc > 3 ? std::atoi(argv[3]) : 100000;
    Tdm modulo(QString::fromLocal8Bit(argv[1]));
    dm = &modulo;
    Consulta(QStringLiteral("insert into PERICIA (TITULO) values ('A'), ('B')")).executa();
    insere(1, n);
    insere(2, m);
    const long memAntes = picoMemoriaKb();

    QElapsedTimer t;
    t.start();
    auto doc = produtos::prepara(1);
    const double tPagina = t.elapsed() / 1000.0;
    const long memPagina = picoMemoriaKb();

    t.restart();
    QImage img(794, 1123, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        doc->paintPage(0, p);
    }
    const double tPrimeira = t.elapsed() / 1000.0;
    std::printf("produtos de %d itens: %d paginas em %.2f s (consulta, linhas e quebras); "
                "primeira pagina desenhada em %.3f s; pico de memoria %.0f MB (%.0f MB antes)\n",
                n, doc->paginas(), tPagina, tPrimeira, memPagina / 1024.0, memAntes / 1024.0);
    doc.reset();

    QTemporaryDir dir;
    t.restart();
    auto menor = produtos::prepara(2);
    relatorio::salvaPdf(*menor, dir.filePath(QStringLiteral("b.pdf")));
    std::printf("PDF de %d itens: %d paginas em %.2f s; pico de memoria %.0f MB\n", m, menor->paginas(),
                t.elapsed() / 1000.0, picoMemoriaKb() / 1024.0);
    dm = nullptr;
    return 0;
}
