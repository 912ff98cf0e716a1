#include "reports/base_pedido.h"

#include "app/u_dm.h"
#include "base/competencia.h"
#include "base/desoneracao.h"
#include "base/formatos.h"
#include "tables/pgdas.h"
#include "tables/rbt12.h"

namespace basePedido {

Base calcula(Decimal doMes, Decimal excedenteAnterior, const std::optional<Declarado> &extrato)
{
    Base b;
    b.doMes = doMes;
    const Decimal liquido = doMes - excedenteAnterior;
    b.compensado = qMin(excedenteAnterior, qMax(Decimal(), doMes));
    b.excedente = qMax(Decimal(), -liquido);
    b.notas = qMax(Decimal(), liquido);
    b.base = b.notas;
    if (extrato) {
        b.temExtrato = true;
        b.declarada = extrato->rpa;
        b.segregada = extrato->segregada;
        b.limite = qMax(Decimal(), b.declarada - b.segregada);
        b.notasAcima = b.notas > b.declarada;
        b.base = qMax(Decimal(), qMin(b.notas - b.segregada, b.limite));
    }
    return b;
}

Meses doProjeto(int projeto, const QString &de, const QString &ate)
{
    const QMap<QString, pgdas::Registro> registros = pgdas::doProjeto(projeto);
    auto extratoDe = [&](const QString &anomes) -> std::optional<Declarado> {
        const auto r = registros.constFind(anomes);
        if (r == registros.constEnd() || !r->ehExtrato()) return std::nullopt;
        return Declarado{r->rpa, r->monofasica};
    };

    // every month up to the end of the range: earlier ones only carry their returns on
    Consulta q(QStringLiteral("select ANOMES, VALOR from QUIRANTO D inner join PERICIA P on P.ID = D.PERICIA "
                              "where D.PERICIA = :PERICIA and MONO = 'S' and ANOMES <= :ATE "
                              "and length(ANOMES) = 6 order by ANOMES"));
    q.bind(QStringLiteral("PERICIA"), projeto).bind(QStringLiteral("ATE"), ate).executa();
    Meses r;
    Decimal excedente;
    QString anomes;
    qint64 itens = 0;
    Decimal soma;
    auto fecha = [&] {
        if (anomes.isEmpty()) return;
        if (anomes < de) {
            excedente = calcula(soma, excedente, std::nullopt).excedente;
        } else {
            if (r.meses.isEmpty()) r.excedenteAnterior = excedente;
            const Base b = calcula(soma, excedente, extratoDe(anomes));
            excedente = b.excedente;
            r.meses << Mes{anomes, itens, b};
        }
    };
    while (q.proximo()) {
        const QString m = q.texto(QStringLiteral("ANOMES"));
        if (m != anomes) {
            fecha();
            anomes = m;
            itens = 0;
            soma = Decimal();
        }
        ++itens;
        soma += q.decimal(QStringLiteral("VALOR"));
    }
    fecha();
    if (r.meses.isEmpty()) r.excedenteAnterior = excedente;
    r.excedenteFinal = excedente;
    return r;
}

Valor valora(const QString &anomes, const Base &b, Decimal pis, Decimal cofins, const pgdas::Registro *registro,
             int casas)
{
    Valor v;
    if (registro) {
        const auto p = rbt12::Partilha::de(anomes.left(4).toInt(), anomes.mid(4, 2).toInt(), registro->rbt12);
        if (p && p->pis() == pis && p->cofins() == cofins) {
            v.porTributo = true;
            v.rbt12 = registro->rbt12;
            v.tributada = b.temExtrato ? b.limite : b.base;
            v.semBase = b.temExtrato ? qMax(Decimal(), v.tributada - b.base) : Decimal();
            for (const rbt12::Tributo t : {rbt12::Tributo::Pis, rbt12::Tributo::Cofins}) {
                v.impostoTributada += p->imposto(v.tributada, t);
                if (b.temExtrato) v.impostoSemBase += p->imposto(v.semBase, t);
            }
            v.valor = v.impostoTributada - v.impostoSemBase;
            return v;
        }
    }
    v.valor = valorADesonerar(b.base, pis + cofins, casas);
    return v;
}

namespace {
QString dinheiro(Decimal d) { return formatos::formata(QStringLiteral("##,##0.00"), d); }
}

QString avisoNotasAcima(const QString &anomes, const Base &b)
{
    if (!b.notasAcima) return {};
    return QStringLiteral("! %1: as notas somam %2 de receita monofásica, acima de toda a receita declarada no PGDAS-D "
                          "(%3): receita não declarada, ou notas que não são vendas. A base fica limitada à receita "
                          "declarada menos a já segregada; confira as notas importadas e a declaração do mês.")
        .arg(Competencia::mesAnoDe(anomes), dinheiro(b.notas), dinheiro(b.declarada));
}

QString notaPorTributo(const QString &anomes, const Base &b, const Valor &v)
{
    if (!v.porTributo) return {};
    if (b.temExtrato && v.semBase == Decimal())
        return QStringLiteral("%1: calculado como o PGDAS-D, à alíquota efetiva do RBT12 de %2: PIS + COFINS sobre %3 "
                              "(receita declarada menos a já segregada, toda ela base) = %4.")
            .arg(Competencia::mesAnoDe(anomes), dinheiro(v.rbt12), dinheiro(v.tributada), dinheiro(v.valor));
    if (b.temExtrato)
        return QStringLiteral("%1: calculado como o PGDAS-D, à alíquota efetiva do RBT12 de %2: PIS + COFINS de %3 sobre "
                              "%4 (receita declarada menos a já segregada), menos %5 sobre %6 (a mesma receita sem a "
                              "base) = %7.")
            .arg(Competencia::mesAnoDe(anomes), dinheiro(v.rbt12), dinheiro(v.impostoTributada), dinheiro(v.tributada),
                 dinheiro(v.impostoSemBase), dinheiro(v.semBase), dinheiro(v.valor));
    return QStringLiteral("%1: calculado como o PGDAS-D, à alíquota efetiva do RBT12 de %2: PIS + COFINS sobre a base = %3.")
        .arg(Competencia::mesAnoDe(anomes), dinheiro(v.rbt12), dinheiro(v.valor));
}

}
