#pragma once
#include "base/competencia.h"
#include "base/decimal.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

// Simples Nacional, Annex I (commerce), every tax of the DAS: the bracket of a
// period's RBT12, its effective rate and each tax's part of it, as the PGDAS-D
// computes them (LC 123/2006 art. 18; from PA 01/2018 the 2018 annex with its
// deductions, before it the 2012 annex whose brackets give each tax's rate).
namespace anexoI {

// In the order of the extract's tables.
enum class Tributo { Irpj, Csll, Cofins, Pis, Cpp, Icms };
inline constexpr int QUANTOS_TRIBUTOS = 6;
inline constexpr std::array<Tributo, QUANTOS_TRIBUTOS> TRIBUTOS = {
    Tributo::Irpj, Tributo::Csll, Tributo::Cofins, Tributo::Pis, Tributo::Cpp, Tributo::Icms};
inline int indice(Tributo t) { return static_cast<int>(t); }
// "IRPJ", "CSLL", "COFINS", "PIS", "CPP", "ICMS"
QString sigla(Tributo t);

struct Enquadramento {
    Competencia pa;
    bool anexo2018 = true;
    int faixa = 0;               // 1..6 (2018), 1..20 (2012)
    Decimal rbt12;
    Decimal aliquotaNominal;     // percent; 2012: the bracket's total
    Decimal deducao;             // R$; zero in 2012
    Decimal aliquotaEfetiva;     // percent, unrounded (as far as Decimal holds)
    // each tax's percent of the revenue: the effective rate times its share,
    // after the 5th bracket's rule; in the 6th bracket ICMS is outside the DAS (zero)
    std::array<Decimal, QUANTOS_TRIBUTOS> percentual{};
    Decimal percentualDe(Tributo t) const { return percentual[indice(t)]; }
    // each tax's part of the revenue as the exact fraction fator / divisor,
    // which imposto() rounds once to the cent (percentual is it to 9 decimals)
    std::array<Decimal, QUANTOS_TRIBUTOS> fator{}, divisor{};
};

// Nothing for an RBT12 in no bracket of the period's annex. A first month
// (RBT12 zero) takes the first bracket.
std::optional<Enquadramento> enquadra(Competencia pa, Decimal rbt12);

// A given effective rate (percent) split over the taxes of a 2018 bracket
// (1..6), with the 5th bracket's ICMS ceiling; rbt12 left zero. Nothing for a
// period before 2018 or a bracket that does not exist.
std::optional<Enquadramento> reparte(Competencia pa, int faixa, Decimal aliquotaEfetiva);

// The tax on a base, rounded to cents, halves away from zero.
Decimal imposto(const Enquadramento &e, Tributo t, Decimal base);

// A parcel of an activity's revenue and the qualifiers that take taxes out of
// its base.
struct Parcela {
    Decimal valor;
    bool stIcms = false;       // ICMS "substituição tributária": no ICMS on it
    bool monofasica = false;   // COFINS and PIS "tributação monofásica": neither on it
};
bool devido(Tributo t, const Parcela &p);

// An activity's tax as the PGDAS-D computes it: each parcel that owes the tax
// is taxed and rounded to cents on its own, and the cents are summed (in the
// reference extract CSLL is 2,71 + 103,48 = 106,19, where the activity's
// whole 44.114,00 would give 106,20). An activity keyed without parcels is one
// parcel without qualifiers.
Decimal imposto(const Enquadramento &e, Tributo t, const QList<Parcela> &parcelas);

}
