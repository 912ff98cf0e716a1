#pragma once
#include "reports/relatorio.h"
#include "reports/resultado.h"
#include "base/decimal.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

// The consolidated claim: the result by period of every month of a range in
// one report, one line per month with saved monophasic items.
namespace consolidado {

inline const QString TITULO = QStringLiteral("RELATÓRIO CONSOLIDADO - ANÁLISE DA DESONERAÇÃO PIS/COFINS");
inline const QString SEM_ALIQUOTA = QStringLiteral("SEM ALÍQUOTA");
inline const QString MSG_PERIODO = QStringLiteral("Informe o período do consolidado: mês e ano em DE e em ATÉ.");
inline const QString MSG_ORDEM = QStringLiteral("O período DE deve ser anterior ou igual ao período ATÉ.");
inline const QString MSG_SEM_MESES = QStringLiteral("Não há itens monofásicos salvos no período informado.");

struct Mes {
    QString anomes;        // "AAAAMM" as stored
    qint64 itens = 0;
    Decimal faturamento;   // sum of VALOR, as the result by period sums it
    bool temAliquota = false;
    Decimal cofins, pis, total;
    Decimal valor;         // total x faturamento / 100, rounded to cents as printed
};

struct Apuracao {
    QString de, ate;       // "AAAAMM"
    QList<Mes> meses;
    // over the months with rates only; the value is the sum of the printed values
    qint64 itens = 0;
    Decimal faturamento;
    Decimal valor;
    bool faltaAliquota = false;
};

// "AAAAMM" from a year and a month as typed ("2023", "1" or "01"); nothing for
// anything else.
std::optional<QString> periodo(const QString &ano, const QString &mes);

// The months of [de, ate] with items marked "S" of the project, with the rates
// of each month (the first rate row where there are more).
Apuracao apura(int projeto, const QString &de, const QString &ate);

// Checks the typed range (with its messages) and builds the report; nothing
// when there is nothing to print.
std::shared_ptr<relatorio::Documento> prepara(int projeto, const QString &anoDe, const QString &mesDe,
                                              const QString &anoAte, const QString &mesAte,
                                              const resultado::TextosPerito &perito, Apuracao *apuracao = nullptr);

// "MM/AAAA"
QString mesAno(const QString &anomes);
// The lines of the command line: one per month, then TOTAL.
QStringList linhasTsv(const Apuracao &a);

}
