#pragma once
#include "reports/base_pedido.h"
#include "reports/relatorio.h"
#include "reports/pecas_relatorio.h"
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
inline const QString PRESCRITO = QStringLiteral("PRESCRITO");
inline const QString MSG_SELIC_MES =
    QStringLiteral("Informe em ATUALIZAR PELA SELIC ATÉ o mês e o ano do pedido, ou deixe os dois em branco.");
inline const QString JA_SEGREGADA = QStringLiteral("JÁ SEGREGADA");
inline const QString NOTA_PAGAMENTO = QStringLiteral("pagamento do DAS não confirmado no extrato");

struct Mes {
    QString anomes;        // "AAAAMM" as stored
    qint64 itens = 0;
    // the claim base and its steps (base_pedido.h): the revenue is `passos.notas`,
    // the month's items less the returns carried from earlier months
    basePedido::Base passos;
    bool temAliquota = false;
    Decimal cofins, pis, total;
    basePedido::Valor calculo;   // how the value was made (tax by tax, or base x total)
    Decimal valor;         // total x base / 100, rounded to cents as printed (or tax by tax, see apura)
    // with the SELIC update
    QString pagamento;     // "AAAAMM" of the DAS payment
    bool prescrito = false;
    bool atualizado = false;   // has rates and is in time
    Decimal selic;         // SELIC % of the payment for the claim month
    Decimal valorAtualizado;
    bool semPagamento = false;   // the extract does not show the DAS paid
};

struct Apuracao {
    QString de, ate;       // "AAAAMM"
    QList<Mes> meses;
    // over the months with rates only; the value is the sum of the printed values
    qint64 itens = 0;
    Decimal faturamento;
    Decimal valor;
    bool faltaAliquota = false;
    // some month has an extract: the report and the lines show the declared
    // revenue, JÁ SEGREGADA and the base
    bool comExtrato = false;
    // some month's notes exceed the revenue its extract declares
    bool notasAcima = false;
    Decimal segregada, base;
    bool semPagamento = false;
    // "AAAAMM" of ATUALIZAR PELA SELIC ATÉ; empty: no update, the report as without it
    QString selicAte;
    Decimal valorAtualizado;   // sum of the printed updated values
    bool temPrescrito = false;
    // returns of months before `de` still to be deducted when the range opens,
    // and those left when it ends
    Decimal excedenteAnterior, excedenteFinal;
};

// The notes on sales returns carried from month to month (Resolução CGSN
// 140/2018, art. 17); empty when no month's returns exceeded its sales.
QStringList notasDevolucao(const Apuracao &a);

// ATUALIZAR PELA SELIC ATÉ as typed; month and year both empty: no update.
struct AtualizacaoSelic {
    QString ano, mes;
    bool vazia() const;
};

// "AAAAMM" from a year and a month as typed ("2023", "1" or "01"); nothing for
// anything else.
std::optional<QString> periodo(const QString &ano, const QString &mes);

// The months of [de, ate] with items marked "S" of the project, with the rates
// of each month (the one rate row the result by period reads, aliquotas::doMes)
// and the claim base of each (base_pedido.h: returns carried, the revenue the
// extract already segregated taken off, the declared revenue as a ceiling); a
// month whose rates are the calculator's for its known RBT12 (extract or
// list) is valued tax by tax as the DAS computes it.
Apuracao apura(int projeto, const QString &de, const QString &ate);

// Checks the typed range (with its messages) and builds the report; nothing
// when there is nothing to print.
std::shared_ptr<relatorio::Documento> prepara(int projeto, const QString &anoDe, const QString &mesDe,
                                              const QString &anoAte, const QString &mesAte,
                                              const relatorio::TextosPerito &perito, Apuracao *apuracao = nullptr);
// The same updated by SELIC up to the claim month (consolidado_selic.h): a
// month the SELIC table lacks stops it with a message, nothing half-built.
std::shared_ptr<relatorio::Documento> prepara(int projeto, const QString &anoDe, const QString &mesDe,
                                              const QString &anoAte, const QString &mesAte,
                                              const AtualizacaoSelic &selic, const relatorio::TextosPerito &perito,
                                              Apuracao *apuracao = nullptr);

// The lines of the command line: one per month, then TOTAL. With the SELIC
// update a month adds SELIC % and the updated value, or PRESCRITO, and TOTAL
// adds the updated total.
QStringList linhasTsv(const Apuracao &a);

}
