/*
 * Builds the mirror in memory, with no database, from the bottom up. ano2021 sets a bracket for
 * each month that has an extract, has each establishment computed from it, adds the establishments
 * into the month and, in a second pass, the months into the year. Taxes come from anexoI::imposto
 * on bases chosen here, so declared and recalculated amounts follow from the same bracket and
 * differ only by their bases.
 */
#pragma once
// A computed mirror made by hand, for the report tests: a year of a company of
// two establishments, with a month whose second establishment's notes fall
// short of the extract, a month without an extract, a month to import again,
// a month whose notes exceed the declaration and, with the SELIC update up to
// 03/2026, January out of time.
#include "reports/espelho.h"

namespace exemplo {

// The result is dereferenced unchecked, so the text must be a well-formed number.
inline Decimal dec(const char *t) { return *Decimal::le(std::string_view(t)); }

// Both share the first eight digits, the company's root; 0001 and 0002 tell the establishments
// apart.
inline const QString EST1 = QStringLiteral("11222333000181");
inline const QString EST2 = QStringLiteral("11222333000262");

// The 2018 annex's third bracket and its shares (IRPJ 5,5 %, CSLL 3,5 %,
// COFINS 12,74 %, PIS 2,76 %, CPP 42 %, ICMS 33,5 %).
inline anexoI::Enquadramento enquadramento(Competencia pa, Decimal rbt12)
{
    // The bracket is fixed at 3, not looked up, and rbt12 must not be zero. For January, 529600.95
    // x 9.5 % less 13860 is 36452.09, an effective rate of about 6.883 %.
    anexoI::Enquadramento e{pa};
    e.faixa = 3;
    e.rbt12 = rbt12;
    e.aliquotaNominal = dec("9.5");
    e.deducao = dec("13860");
    e.aliquotaEfetiva = (rbt12 * dec("9.5") / Decimal::deInteiro(100) - dec("13860")) * Decimal::deInteiro(100) / rbt12;
    // The order must be that of the anexoI::Tributo indexes, with an entry for each tax. The
    // shares add up to 100, so the percentages add up to the effective rate; PIS gets 2.76 % of
    // 6.883, about 0.19.
    const char *partes[] = {"5.5", "3.5", "12.74", "2.76", "42", "33.5"};
    for (int i = 0; i < anexoI::QUANTOS_TRIBUTOS; ++i)
        e.percentual[size_t(i)] = e.aliquotaEfetiva * dec(partes[i]) / Decimal::deInteiro(100);
    return e;
}

inline espelho::Tributos tributos(const anexoI::Enquadramento &e, Decimal semPisCofins, Decimal semIcms, Decimal total)
{
    espelho::Tributos t;
    for (anexoI::Tributo tr : anexoI::TRIBUTOS) {
        Decimal base = total;
        // Only PIS, COFINS and ICMS lose part of their base; the other taxes are charged on the
        // full total.
        if (tr == anexoI::Tributo::Pis || tr == anexoI::Tributo::Cofins) base = total - semPisCofins;
        if (tr == anexoI::Tributo::Icms) base = total - semIcms;
        t.de(tr) = anexoI::imposto(e, tr, base);
    }
    return t;
}

inline espelho::Estabelecimento estabelecimento(const anexoI::Enquadramento &enq, const QString &cnpj, Decimal a,
                                                Decimal b, Decimal c, Decimal d, Decimal lacuna)
{
    using espelho::Grupo;
    espelho::Estabelecimento s;
    s.cnpj = cnpj;
    s.notas = {a, b, c, d};
    s.noExtrato = true;
    s.receitaDeclarada = s.receitaNotas() + lacuna;
    s.lacuna = lacuna;
    // Revenue declared without notes is treated as group A: in March the second establishment's
    // 8000 becomes 10500. A negative gap is not taken off, so October keeps its full A.
    s.chaveado = {a + (lacuna > Decimal() ? lacuna : Decimal()), b, c, d};
    const Decimal chaveA = s.chaveado[0];
    espelho::Tela sem;
    sem.atividade = espelho::ATIVIDADE_SEM;
    sem.receita = chaveA;
    sem.recalculado = tributos(enq, Decimal(), Decimal(), chaveA);
    espelho::Tela com;
    com.comSubstituicao = true;
    com.atividade = espelho::ATIVIDADE_COM;
    com.receita = b + c + d;
    // The flags mirror the deductions below: the first marks B and D, left out of the ICMS base,
    // the second C and D, left out of the PIS and COFINS base.
    com.parcelas = {{Grupo::B, b, true, false}, {Grupo::C, c, false, true}, {Grupo::D, d, true, true}};
    com.recalculado = tributos(enq, c + d, b + d, b + c + d);
    s.telas = {sem, com};
    s.recalculado = sem.recalculado;
    s.recalculado += com.recalculado;
    // the extract declared everything as plain resale
    s.declarado = tributos(enq, Decimal(), Decimal(), s.receitaDeclarada);
    return s;
}

inline espelho::Espelho ano2021(bool selic)
{
    espelho::Espelho e;
    e.projeto = 1;
    e.de = QStringLiteral("202101");
    e.ate = QStringLiteral("202112");
    if (selic) e.selicAte = QStringLiteral("202603");
    for (int m = 1; m <= 12; ++m) {
        const Competencia pa = *Competencia::de(2021, m);
        espelho::Periodo p;
        p.anomes = pa.anoMes();
        // May leaves before a bracket is set, so enquadramento stays empty.
        if (m == 5) {
            p.situacao = espelho::Situacao::SemExtrato;
            e.periodos << p;
            continue;
        }
        p.temExtrato = true;
        p.rbt12 = dec("528600.95") + Decimal::deInteiro(m * 1000);
        p.enquadramento = enquadramento(pa, p.rbt12);
        p.declaracao = QStringLiteral("112223330001812021%1").arg(m, 3, 10, QLatin1Char('0'));
        p.das = QStringLiteral("0720210%1123456789").arg(m, 2, 10, QLatin1Char('0'));
        // The 20th of the next month; December falls due in January 2022.
        p.vencimento = QDate(2021, m, 20).addMonths(1);
        p.pago = m != 11;
        if (p.pago) p.dataPagamento = p.vencimento;
        // August has its extract and bracket but no establishments, so its amounts stay at zero.
        if (m == 8) {
            p.situacao = espelho::Situacao::Reimportar;
            p.itensSemFatos = 37;
            e.periodos << p;
            continue;
        }
        p.situacao = espelho::Situacao::Apurado;
        const Decimal mm = Decimal::deInteiro(m * 100);
        p.estabelecimentos << estabelecimento(*p.enquadramento, EST1, dec("20000") + mm, dec("1126"), dec("30000"),
                                              dec("12000"), m == 10 ? dec("-1800") : Decimal());
        p.estabelecimentos << estabelecimento(*p.enquadramento, EST2, dec("8000"), dec("500.5"), dec("4200"), dec("988"),
                                              m == 3 ? dec("2500") : Decimal());
        for (const espelho::Estabelecimento &s : p.estabelecimentos) {
            p.declarado += s.declarado;
            p.recalculado += s.recalculado;
            p.rpa += s.receitaDeclarada;
            p.faltamNotas = p.faltamNotas || s.faltamNotas();
            p.notasAcima = p.notasAcima || s.notasAcima();
        }
        // Works from the month's own totals, so it has to come after the loop that sums them.
        const espelho::Tributos d = p.diferenca();
        p.creditoFederal = d.de(anexoI::Tributo::Pis) + d.de(anexoI::Tributo::Cofins);
        p.creditoIcms = d.de(anexoI::Tributo::Icms);
        if (selic) {
            p.pagamento = pa.seguinte().anoMes();
            p.prescrito = m == 1;
            // January keeps its plain credit but gets no rate and no updated amount.
            if (!p.prescrito) {
                p.atualizado = true;
                p.selic = dec("38.5") - Decimal::deInteiro(m);
                // Rounded once, at the end. February's rate is 38.5 - 2 = 36.5, so a credit of
                // 100.00 would become 136.50.
                p.creditoFederalAtualizado =
                    (p.creditoFederal * (Decimal::deInteiro(100) + p.selic) / Decimal::deInteiro(100)).arredondado(2);
            }
        }
        e.periodos << p;
    }
    for (const espelho::Periodo &p : e.periodos) {
        if (!p.apurado()) continue;
        // Noted before the skip below, which would otherwise hide it. Without SELIC no month is
        // marked, and January counts in the totals.
        e.temPrescrito = e.temPrescrito || p.prescrito;
        if (selic && p.prescrito) continue;
        e.creditoFederal += p.creditoFederal;
        e.creditoIcms += p.creditoIcms;
        e.creditoFederalAtualizado += p.creditoFederalAtualizado;
    }
    return e;
}

}
