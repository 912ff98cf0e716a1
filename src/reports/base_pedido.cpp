#include "reports/base_pedido.h"

#include "app/u_dm.h"
#include "base/desoneracao.h"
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

}
