#include "tables/anexo_i.h"

#include "tables/calculadora.h"

namespace anexoI {

namespace {

Decimal dec(double v) { return Decimal::deDouble(v); }
const Decimal CEM = Decimal::deInteiro(100);
const Decimal UM = Decimal::deInteiro(1);

// The 5th bracket's ICMS ceiling, percent of the revenue.
const Decimal TETO_ICMS = Decimal::deInteiro(5);

// The shares of a 2018 bracket, in the order of TRIBUTOS.
std::array<Decimal, QUANTOS_TRIBUTOS> partes(const calculadora::Faixa2018 &f)
{
    return {dec(f.irpj), dec(f.csll), dec(f.cofins), dec(f.pis), dec(f.cpp), dec(f.icms)};
}

// Splits the effective rate num / den (percent) over the taxes. Each tax's part
// of the revenue is kept as the exact fraction fator / divisor, so a tax is
// rounded once, to the cent.
void reparte2018(Enquadramento &e, const calculadora::Faixa2018 &f, Decimal num, Decimal den)
{
    e.anexo2018 = true;
    e.faixa = f.numero;
    e.aliquotaNominal = dec(f.aliquota);
    e.deducao = dec(f.deducao);
    e.aliquotaEfetiva = num.multiplicaDivide(UM, den, Decimal::CASAS);
    const std::array<Decimal, QUANTOS_TRIBUTOS> parte = partes(f);
    const Decimal parteIcms = parte[indice(Tributo::Icms)];
    // ICMS at most 5 % of the revenue, the excess going to the federal taxes in
    // proportion to their shares (the annex's note on the 5th bracket)
    const bool teto = f.numero == 5 && num * parteIcms > den * TETO_ICMS * CEM;
    for (Tributo t : TRIBUTOS) {
        const int i = indice(t);
        if (!teto) {
            e.fator[i] = num * parte[i];
            e.divisor[i] = den * CEM * CEM;
        } else if (t == Tributo::Icms) {
            e.fator[i] = TETO_ICMS;
            e.divisor[i] = CEM;
        } else {
            e.fator[i] = (num - den * TETO_ICMS) * parte[i];
            e.divisor[i] = den * (CEM - parteIcms) * CEM;
        }
        e.percentual[i] = e.fator[i].multiplicaDivide(CEM, e.divisor[i], Decimal::CASAS);
    }
}

bool anexo2018(Competencia pa) { return pa.inteiro() >= 201801; }

}

QString sigla(Tributo t)
{
    static const std::array<QString, QUANTOS_TRIBUTOS> s = {
        QStringLiteral("IRPJ"), QStringLiteral("CSLL"), QStringLiteral("COFINS"),
        QStringLiteral("PIS"),  QStringLiteral("CPP"),  QStringLiteral("ICMS")};
    return s[indice(t)];
}

std::optional<Enquadramento> enquadra(Competencia pa, Decimal rbt12)
{
    Enquadramento e{.pa = pa};
    e.rbt12 = rbt12;
    if (anexo2018(pa)) {
        for (const calculadora::Faixa2018 &f : calculadora::faixas2018()) {
            if (rbt12 < dec(f.de) || dec(f.ate) < rbt12) continue;
            // a first month has no revenue to divide by: the nominal rate is the effective one
            if (rbt12.ehZero()) reparte2018(e, f, dec(f.aliquota), UM);
            else reparte2018(e, f, rbt12 * dec(f.aliquota) - dec(f.deducao) * CEM, rbt12);
            return e;
        }
        return std::nullopt;
    }
    for (const calculadora::Faixa2012 &f : calculadora::faixas2012()) {
        if (rbt12 < dec(f.de) || dec(f.ate) < rbt12) continue;
        e.anexo2018 = false;
        e.faixa = f.numero;
        e.aliquotaNominal = e.aliquotaEfetiva = dec(f.total);
        const std::array<double, QUANTOS_TRIBUTOS> p = {f.irpj, f.csll, f.cofins, f.pis, f.cpp, f.icms};
        for (int i = 0; i < QUANTOS_TRIBUTOS; ++i) {
            e.percentual[i] = e.fator[i] = dec(p[i]);
            e.divisor[i] = CEM;
        }
        return e;
    }
    return std::nullopt;
}

std::optional<Enquadramento> reparte(Competencia pa, int faixa, Decimal aliquotaEfetiva)
{
    const QList<calculadora::Faixa2018> &faixas = calculadora::faixas2018();
    if (!anexo2018(pa) || faixa < 1 || faixa > faixas.size()) return std::nullopt;
    Enquadramento e{.pa = pa};
    reparte2018(e, faixas[faixa - 1], aliquotaEfetiva, UM);
    return e;
}

Decimal imposto(const Enquadramento &e, Tributo t, Decimal base)
{
    const int i = indice(t);
    if (e.divisor[i].ehZero()) return base.multiplicaDivide(e.percentual[i], CEM, 2);
    return (base * e.fator[i]).multiplicaDivide(UM, e.divisor[i], 2);
}

bool devido(Tributo t, const Parcela &p)
{
    switch (t) {
    case Tributo::Icms: return !p.stIcms;
    case Tributo::Cofins:
    case Tributo::Pis: return !p.monofasica;
    default: return true;
    }
}

Decimal imposto(const Enquadramento &e, Tributo t, const QList<Parcela> &parcelas)
{
    Decimal soma;
    for (const Parcela &p : parcelas)
        if (devido(t, p)) soma += imposto(e, t, p.valor);
    return soma;
}

}
