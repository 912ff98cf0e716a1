#pragma once
#include "reports/consolidado.h"

#include <QHash>
#include <QMap>
#include <QString>

// The consolidated claim updated by SELIC: each month's value grows by the
// SELIC % of its payment up to the claim month; months paid more than 60
// months before it are out of time ("PRESCRITO") and leave every total.
namespace consolidado {

// The payment month of each period of the report: the payment an imported
// PGDAS-D extract shows, else the month after the period (the DAS due date).
// This is the one place that decides it.
QHash<QString, QString> mesesPagamento(int projeto, const QList<Mes> &meses);

// Updates the months and the totals of `a` for a claim in `pedido` ("AAAAMM"),
// with the rates by month and the payment month of each period. False with
// the message when it cannot: a month the rates lack, or a payment after the
// claim month; `a` is then left as it was.
bool atualizaPelaSelic(Apuracao &a, const QString &pedido, const QMap<QString, Decimal> &taxas,
                       const QHash<QString, QString> &pagamentos, QString &mensagem);

}
