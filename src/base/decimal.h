#pragma once
#include "base/plataforma.h"

#include <QString>
#include <compare>
#include <optional>
#include <string_view>

// Exact decimal amount with nine fixed fractional digits. Money read from invoices
// and typed by the user is kept in it, so sums never drift; rounding happens only
// when a figure is written. Magnitudes up to 170141183460469231731687303715.884105727
// (30 integer digits) are held; a text beyond that is not read, and a sum,
// difference, product or quotient beyond it throws ErroCalculo instead of
// wrapping round.
class Decimal {
public:
    static constexpr int CASAS = 9;
    using Bruto = plataforma::Inteiro128;

    constexpr Decimal() = default;
    static Decimal deInteiro(long long v);
    static Decimal deBruto(Bruto b) { Decimal d; d.m_v = b; return d; }
    // Nearest value with 15 significant digits, which drops binary noise:
    // 2.675 becomes exactly 2.675 and so rounds to 2,68. ErroConversao for an
    // infinite, undefined or too large number.
    static Decimal deDouble(double v);
    // Optional sign, digits, at most one separator and digits; blanks at both ends
    // are ignored. Anything else (empty, letters, two separators, a magnitude
    // beyond the limit) gives nothing.
    static std::optional<Decimal> le(std::string_view texto, char separador = '.');
    static std::optional<Decimal> le(QStringView texto, QChar separador = u'.');

    // Rounded to the given number of decimals, halves away from zero.
    Decimal arredondado(int casas) const;
    // Text with exactly `casas` decimals (rounded as above); sepMilhar 0 for none.
    QString formata(int casas, QChar sepDecimal, QChar sepMilhar = QChar()) const;
    // Plain text with a point, as bound into the database ("1234.56").
    QString textoPonto(int casas = 2) const { return formata(casas, u'.'); }

    double paraDouble() const;
    Bruto bruto() const { return m_v; }
    bool ehZero() const { return m_v == 0; }

    Decimal operator+(Decimal o) const;
    Decimal operator-(Decimal o) const;
    Decimal operator-() const { return deBruto(-m_v); }
    Decimal &operator+=(Decimal o) { return *this = *this + o; }
    Decimal &operator-=(Decimal o) { return *this = *this - o; }
    // Products and quotients keep nine decimals, halves away from zero; they are
    // exact whenever the result itself fits.
    Decimal operator*(Decimal o) const;
    Decimal operator/(Decimal o) const;   // divisor zero gives zero
    // this x fator / divisor computed exactly and rounded once, halves away from
    // zero, to `casas` decimals (0 to CASAS): no rounding at the ninth decimal
    // first, as chaining * and / would do. Divisor zero gives zero; ErroCalculo
    // when the result is beyond the range.
    Decimal multiplicaDivide(Decimal fator, Decimal divisor, int casas) const;
    auto operator<=>(const Decimal &) const = default;

private:
    Bruto m_v = 0;
};
