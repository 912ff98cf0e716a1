// Reading a large result through Consulta: columns by name, by position, and by
// name the old way (the driver's record asked for on every read).
//   bench_consulta [--linhas N] [--repete K]
// Makes its own scratch database with one 8-column table in a temporary folder.
#include "app/u_dm.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

namespace {

const char *const COLUNAS[] = {"TIPO", "ANOMES", "CODPROD", "DESCRICAO", "NCM", "VALOR", "CHAVE", "NNFE"};

double segundosDesde(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void criaBanco(const QString &caminho, int linhas)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("criacao"));
        db.setDatabaseName(caminho);
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("create table ITENS (ID integer primary key, TIPO text, ANOMES text, CODPROD text,"
                              " DESCRICAO text, NCM text, VALOR real, CHAVE text, NNFE text)"));
        db.transaction();
        q.prepare(QStringLiteral("insert into ITENS (TIPO, ANOMES, CODPROD, DESCRICAO, NCM, VALOR, CHAVE, NNFE)"
                                 " values (?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < linhas; ++i) {
            q.addBindValue(QStringLiteral("NFE"));
            q.addBindValue(QStringLiteral("2021%1").arg(i % 12 + 1, 2, 10, QChar(u'0')));
            q.addBindValue(QString::number(100000 + i));
            q.addBindValue(QStringLiteral("PRODUTO DE TESTE NUMERO %1").arg(i));
            q.addBindValue(QStringLiteral("27101932"));
            q.addBindValue(1.5 + i % 1000);
            q.addBindValue(QStringLiteral("3521%1-nfe.xml").arg(i, 40, 10, QChar(u'0')));
            q.addBindValue(QString::number(i));
            q.exec();
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("criacao"));
}

enum class Modo { PorNome, PorIndice, RegistroPorLeitura };

// Reads every column of every row; returns seconds and a checksum so the reads
// cannot be optimised away.
double le(Modo modo, long long &soma)
{
    const auto t0 = std::chrono::steady_clock::now();
    Consulta q(QStringLiteral("select TIPO, ANOMES, CODPROD, DESCRICAO, NCM, VALOR, CHAVE, NNFE from ITENS"));
    q.executa();
    QString nomes[8];
    for (int c = 0; c < 8; ++c) nomes[c] = QString::fromLatin1(COLUNAS[c]);
    while (q.proximo()) {
        for (int c = 0; c < 8; ++c) {
            QVariant v;
            switch (modo) {
            case Modo::PorNome: v = q.valor(nomes[c]); break;
            case Modo::PorIndice: v = q.valor(c); break;
            case Modo::RegistroPorLeitura: v = q.query().value(q.query().record().indexOf(nomes[c])); break;
            }
            soma += v.toString().size();
        }
    }
    return segundosDesde(t0);
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    int linhas = 300000, repete = 3;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--linhas")) linhas = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--repete")) repete = args[i + 1].toInt();
    }
    QTemporaryDir dir;
    const QString caminho = dir.path() + QStringLiteral("/bench.db");
    criaBanco(caminho, linhas);
    Tdm modulo(caminho);
    dm = &modulo;
    for (int k = 0; k < repete; ++k) {
        long long soma = 0;
        const double nome = le(Modo::PorNome, soma);
        const double indice = le(Modo::PorIndice, soma);
        const double registro = le(Modo::RegistroPorLeitura, soma);
        std::printf("linhas %d x 8 colunas  por nome %.2f s  por indice %.2f s  registro a cada leitura %.2f s  (%lld)\n",
                    linhas, nome, indice, registro, soma);
    }
    dm = nullptr;
    return 0;
}
