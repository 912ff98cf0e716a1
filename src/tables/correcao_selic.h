#pragma once
#include "base/decimal.h"

#include <QMap>
#include <QString>
#include <QStringList>

// The SELIC update of an amount paid to the Receita and claimed back (LC
// 123/2006 art. 21 § 6º, as the Receita applies it). Months are "AAAAMM"
// texts; the payment month is an input, so a payment date read from the
// company's own statement can take the place of the due-date rule.
namespace correcaoSelic {

// A claim reaches payments of at most this many months before it.
constexpr int PRAZO_MESES = 60;

// "AAAAMM" moved by n months (n may be negative).
QString somaMeses(const QString &anomes, int n);
// Months from a to b (b - a).
int mesesEntre(const QString &a, const QString &b);
// The due-date rule: the DAS of a period falls due in the month after it.
QString pagamentoPorVencimento(const QString &periodo);

// Out of time: the payment month is more than PRAZO_MESES before the claim
// month (paid 06/2021: claimable in 06/2026, out of time in 07/2026).
bool prescrito(const QString &pagamento, const QString &pedido);

struct Percentual {
    Decimal valor;          // the SELIC % of the payment for the claim month
    QStringList faltam;     // months of the sum the table lacks ("AAAAMM")
    bool completo() const { return faltam.isEmpty(); }
};
// The monthly rates added (not compounded) from the month after the payment to
// the month before the claim, plus 1,00; a payment in the claim month or the
// month before gives 1,00.
Percentual percentual(const QMap<QString, Decimal> &taxas, const QString &pagamento, const QString &pedido);

// valor x (100 + percentual) / 100, rounded to cents once, halves away from zero.
Decimal atualizado(Decimal valor, Decimal percentual);

}
