#include "shell/decimal.h"

#include <cmath>
#include <cstdio>

namespace {
constexpr Decimal::Bruto ESCALA = 1000000000;

constexpr Decimal::Bruto pot10(int n)
{
    Decimal::Bruto r = 1;
    while (n-- > 0) r *= 10;
    return r;
}

// a / b rounded half away from zero.
Decimal::Bruto divideArredondando(Decimal::Bruto a, Decimal::Bruto b)
{
    if (b == 0) return 0;
    const bool negativo = (a < 0) != (b < 0);
    const Decimal::Bruto ua = a < 0 ? -a : a;
    const Decimal::Bruto ub = b < 0 ? -b : b;
    Decimal::Bruto q = ua / ub;
    if ((ua % ub) * 2 >= ub) ++q;
    return negativo ? -q : q;
}

bool ehBranco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}

Decimal Decimal::deInteiro(long long v) { return deBruto(Bruto(v) * ESCALA); }

Decimal Decimal::deDouble(double v)
{
    if (!std::isfinite(v)) return {};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    std::string_view s(buf);
    // %.15g may use an exponent for very large or small values.
    if (s.find('e') != std::string_view::npos) {
        std::snprintf(buf, sizeof buf, "%.9f", v);
        s = buf;
    }
    return le(s).value_or(Decimal());
}

std::optional<Decimal> Decimal::le(std::string_view t, char sep)
{
    size_t i = 0, f = t.size();
    while (i < f && ehBranco(t[i])) ++i;
    while (f > i && ehBranco(t[f - 1])) --f;
    if (i == f) return std::nullopt;
    bool negativo = false;
    if (t[i] == '-' || t[i] == '+') {
        negativo = t[i] == '-';
        ++i;
    }
    Bruto inteiro = 0, fracao = 0;
    int casas = 0;
    bool digitos = false, viuSep = false, sobra = false;
    for (; i < f; ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            digitos = true;
            if (!viuSep) {
                if (inteiro > (Bruto(1) << 100)) return std::nullopt;
                inteiro = inteiro * 10 + (c - '0');
            } else if (casas < CASAS) {
                fracao = fracao * 10 + (c - '0');
                ++casas;
            } else if (casas == CASAS) {
                // the tenth decimal decides the rounding of the ninth
                sobra = c >= '5';
                ++casas;
            }
        } else if (c == sep && !viuSep) {
            viuSep = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digitos) return std::nullopt;
    if (casas > CASAS) casas = CASAS;
    Bruto v = inteiro * ESCALA + fracao * pot10(CASAS - casas) + (sobra ? 1 : 0);
    return deBruto(negativo ? -v : v);
}

std::optional<Decimal> Decimal::le(QStringView texto, QChar sep)
{
    // Invoice and typed amounts are ASCII; anything else is not a number.
    std::string s;
    s.reserve(texto.size());
    for (QChar c : texto) {
        if (c.unicode() > 127) return std::nullopt;
        s.push_back(char(c.unicode()));
    }
    if (sep.unicode() > 127) return std::nullopt;
    return le(std::string_view(s), char(sep.unicode()));
}

Decimal Decimal::arredondado(int casas) const
{
    if (casas >= CASAS) return *this;
    const Bruto passo = pot10(CASAS - casas);
    return deBruto(divideArredondando(m_v, passo) * passo);
}

QString Decimal::formata(int casas, QChar sepDecimal, QChar sepMilhar) const
{
    if (casas > CASAS) casas = CASAS;
    const Bruto r = divideArredondando(m_v, pot10(CASAS - casas));
    const bool negativo = r < 0;
    Bruto a = negativo ? -r : r;
    const Bruto divisor = pot10(casas);
    Bruto inteiro = a / divisor, fracao = a % divisor;

    QString digitosInteiro;
    do {
        digitosInteiro.prepend(QChar(u'0' + int(inteiro % 10)));
        inteiro /= 10;
    } while (inteiro > 0);
    QString saida;
    if (negativo) saida += u'-';
    if (!sepMilhar.isNull()) {
        const int n = digitosInteiro.size();
        for (int k = 0; k < n; ++k) {
            if (k > 0 && (n - k) % 3 == 0) saida += sepMilhar;
            saida += digitosInteiro[k];
        }
    } else {
        saida += digitosInteiro;
    }
    if (casas > 0) {
        saida += sepDecimal;
        QString f;
        for (int k = 0; k < casas; ++k) {
            f.prepend(QChar(u'0' + int(fracao % 10)));
            fracao /= 10;
        }
        saida += f;
    }
    return saida;
}

double Decimal::paraDouble() const
{
    return double(m_v / ESCALA) + double(m_v % ESCALA) / double(ESCALA);
}

Decimal Decimal::operator*(Decimal o) const
{
    return deBruto(divideArredondando(m_v * o.m_v, ESCALA));
}

Decimal Decimal::operator/(Decimal o) const
{
    return deBruto(divideArredondando(m_v * ESCALA, o.m_v));
}
