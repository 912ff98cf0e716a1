// Preview, save and reload of a large item list through the windows' core.
//   bench_previa BANCO [--itens N] [--mono M]
// Works on a temporary copy of BANCO (a database made by the build): fills MONO
// with M rows (shadowing prefixes, EX codes, rows out of validity), the rates of
// 60 months, and a list of N items; prints seconds of each step and the memory
// the item list holds per item.
#include "app/u_dm.h"
#include "import/documentos_lista.h"
#include "import/itens_salvos.h"
#include "import/previa.h"
#include "base/dialogos.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <malloc.h>

namespace {

double segundosDesde(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

size_t memoriaEmUso() { return mallinfo2().uordblks; }

// Processor time of this process: on a shared machine it tells the work apart
// from the waiting.
double cpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Medida {
    std::chrono::steady_clock::time_point t0 = std::chrono::steady_clock::now();
    double c0 = cpu();
    double parede = 0, processador = 0;
    void fim()
    {
        parede = segundosDesde(t0);
        processador = cpu() - c0;
    }
};

QString digitos(QRandomGenerator &g, int n)
{
    QString s;
    for (int i = 0; i < n; ++i) s += QChar(u'0' + int(g.bounded(10)));
    return s;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fputs("uso: bench_previa BANCO [--itens N] [--mono M]\n", stderr);
        return 2;
    }
    int nItens = 1000000, nMono = 2000;
    for (int i = 2; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--itens")) nItens = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--mono")) nMono = args[i + 1].toInt();
    }
    QTemporaryDir dir;
    const QString banco = dir.path() + QStringLiteral("/dbquirantor.db");
    if (!QFile::copy(args[1], banco)) {
        std::fputs("banco não encontrado\n", stderr);
        return 2;
    }
    QFile::setPermissions(banco, QFile::ReadOwner | QFile::WriteOwner);
    DialogosConsole console;
    DialogosInstalados instalados(&console);
    Tdm modulo(banco);
    dm = &modulo;

    QRandomGenerator g(42);
    QStringList ncms;
    for (int i = 0; i < 3000; ++i) ncms << digitos(g, 8);
    {
        Transacao t;
        QSqlQuery q(dm->cn());
        q.exec(QStringLiteral("delete from MONO"));
        q.exec(QStringLiteral("insert into PERICIA (TITULO) values ('bench')"));
        q.prepare(QStringLiteral("insert into MONO (NCM, INICIO, TERMINO, EX, EXCLUSO) values (?, ?, ?, ?, ?)"));
        for (int i = 0; i < nMono; ++i) {
            const QString &base = ncms[g.bounded(ncms.size())];
            q.addBindValue(base.left(int(g.bounded(2, 9))));
            q.addBindValue(g.bounded(10) == 0 ? QStringLiteral("01/01/2030") : QStringLiteral("01/05/2008"));
            q.addBindValue(g.bounded(10) == 0 ? QStringLiteral("31/12/2018") : QString());
            q.addBindValue(g.bounded(8) == 0 ? QStringLiteral("01") : QString());
            q.addBindValue(g.bounded(8) == 0 ? QStringLiteral("S") : QStringLiteral("N"));
            q.exec();
        }
        q.prepare(QStringLiteral("insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) values ((select max(ID) from PERICIA), ?, ?, 0.52, 2.41)"));
        for (int m = 0; m < 60; ++m) {
            q.addBindValue(QString::number(2015 + m / 12));
            q.addBindValue(QStringLiteral("%1").arg(m % 12 + 1, 2, 10, QChar(u'0')));
            q.exec();
        }
        t.confirma();
    }
    QSqlQuery ultimo(QStringLiteral("select max(ID) from PERICIA"), dm->cn());
    const int projeto = ultimo.next() ? ultimo.value(0).toInt() : 1;

    // The list as an import leaves it: texts of one invoice shared by its rows.
    const size_t antes = memoriaEmUso();
    ModeloItens itens;
    {
        std::vector<LinhaItem> v;
        v.reserve(size_t(nItens));
        LinhaItem base;
        for (int i = 0; i < nItens; ++i) {
            if (i % 8 == 0) {
                // Files in name order are in month order (the access key holds it).
                const int m = int(qint64(i) * 60 / nItens);
                base.anoMes = (2015 + m / 12) * 100 + m % 12 + 1;
                base.chave = QStringLiteral("3519031234567800019055001000%1.xml").arg(i, 10, 10, QChar(u'0'));
                base.numero = QString::number(i / 8);
                base.documento = QStringLiteral("3519031234567800019055001%1").arg(i, 19, 10, QChar(u'0'));
            }
            LinhaItem l = base;
            l.codigo = QString::number(100000 + g.bounded(900000));
            l.descricao = QStringLiteral("PRODUTO DE REVENDA NUMERO %1").arg(g.bounded(100000));
            l.ncm = ncms[g.bounded(ncms.size())];
            l.valor = Decimal::deBruto(Decimal::Bruto(g.bounded(1, 500000)) * 10000000);
            l.marca = Marca::NaoClassificado;
            v.push_back(std::move(l));
        }
        itens.acrescenta(v);
    }
    const double porItem = double(memoriaEmUso() - antes) / nItens;

    // A PRÉVIA of the window reads MONO each time: both steps, timed apart.
    Medida mMono;
    const TabelaMono tabela(carregarNCM());
    mMono.fim();
    Medida mPrevia;
    const ResultadoPrevia r = calculaPrevia(itens, tabela, projeto);
    mPrevia.fim();
    const TotaisPrevia tx = textosDaPrevia(r);

    Medida mSalva;
    salvaItens(QStringLiteral("NFE"), projeto, itens.linhas());
    mSalva.fim();

    // IMPORTAR of the same load again: every document of the list is left out.
    CargaPasta carga;
    for (int i = 0; i < nItens; i += 8) {
        const LinhaItem &l = itens.linha(i);
        carga.aceitos.push_back({l.chave, QStringLiteral("ok"), QString(), l.documento});
    }
    Medida mRepetidos;
    const DocumentosNovos novos = documentosNovos(carga, itens.linhas());
    mRepetidos.fim();
    itens.limpa();

    const size_t antesVolta = memoriaEmUso();
    Medida mRecarga;
    std::vector<LinhaItem> volta = carregaItensSalvos(QStringLiteral("NFE"), projeto);
    itens.substitui(volta);
    mRecarga.fim();
    const double porItemVolta = double(memoriaEmUso() - antesVolta) / nItens;

    std::printf("itens %d  mono %d  (segundos: relogio / processador)\n"
                "leitura MONO (a cada PRÉVIA) %.3f / %.3f  previa %.3f / %.3f  salvar %.3f / %.3f  recarregar %.3f / %.3f\n"
                "documentos ja na lista (%d de %d) %.3f / %.3f\n"
                "memoria da lista %.0f B/item (importada)  %.0f B/item (recarregada)\n"
                "contadores %d %d %d %d  bruto %s  mono %s  %%mono %s  economia %s\n",
                nItens, nMono, mMono.parede, mMono.processador, mPrevia.parede, mPrevia.processador, mSalva.parede,
                mSalva.processador, mRecarga.parede, mRecarga.processador, novos.repetidos, int(carga.aceitos.size()),
                mRepetidos.parede, mRepetidos.processador, porItem, porItemVolta, r.contadores[0],
                r.contadores[1], r.contadores[2], r.contadores[3], qPrintable(tx.bruto), qPrintable(tx.mono),
                qPrintable(tx.percentual), qPrintable(tx.economia));
    dm = nullptr;
    return 0;
}
