#include "tables/correcao_selic.h"

namespace correcaoSelic {

namespace {
int indice(const QString &anomes) { return anomes.left(4).toInt() * 12 + anomes.mid(4, 2).toInt() - 1; }
QString deIndice(int i)
{
    return QStringLiteral("%1%2").arg(i / 12, 4, 10, QLatin1Char('0')).arg(i % 12 + 1, 2, 10, QLatin1Char('0'));
}
}

QString somaMeses(const QString &anomes, int n) { return deIndice(indice(anomes) + n); }

int mesesEntre(const QString &a, const QString &b) { return indice(b) - indice(a); }

QString pagamentoPorVencimento(const QString &periodo) { return somaMeses(periodo, 1); }

bool prescrito(const QString &pagamento, const QString &pedido) { return mesesEntre(pagamento, pedido) > PRAZO_MESES; }

Percentual percentual(const QMap<QString, Decimal> &taxas, const QString &pagamento, const QString &pedido)
{
    Percentual r;
    r.valor = Decimal::deInteiro(1);
    for (int i = indice(pagamento) + 1; i < indice(pedido); ++i) {
        const auto it = taxas.constFind(deIndice(i));
        if (it == taxas.constEnd()) r.faltam << deIndice(i);
        else r.valor += *it;
    }
    return r;
}

Decimal atualizado(Decimal valor, Decimal percentual)
{
    return valor.multiplicaDivide(Decimal::deInteiro(100) + percentual, Decimal::deInteiro(100), 2);
}

}
