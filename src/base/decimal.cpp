#include "base/decimal.h"

#include "base/erro.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
using Bruto = Decimal::Bruto;
using Natural = plataforma::Natural128;

constexpr Bruto ESCALA = 1000000000;
// The range is kept symmetric, so a negation never overflows.
constexpr Bruto MAXIMO = Bruto(~Natural(0) >> 1);

constexpr Bruto pot10(int n)
{
    Bruto r = 1;
    while (n-- > 0) r *= 10;
    return r;
}

Natural magnitude(Bruto a) { return a < 0 ? Natural(0) - Natural(a) : Natural(a); }

// A 256-bit product of two magnitudes.
struct Largo {
    Natural alto, baixo;
};

Largo multiplica(Natural a, Natural b)
{
    const Natural m = ~uint64_t(0);
    const Natural a0 = a & m, a1 = a >> 64, b0 = b & m, b1 = b >> 64;
    const Natural p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const Natural meio = (p00 >> 64) + (p01 & m) + (p10 & m);
    return {p11 + (p01 >> 64) + (p10 >> 64) + (meio >> 64), (meio << 64) | (p00 & m)};
}

// n / d by shift and subtract; false when the quotient needs more than 128 bits.
bool divide(Largo n, Natural d, Natural &q, Natural &r)
{
    if (n.alto >= d) return false;
    Natural resto = n.alto;
    q = 0;
    for (int i = 127; i >= 0; --i) {
        const bool transborda = bool(resto >> 127);
        resto = (resto << 1) | ((n.baixo >> i) & Natural(1));
        q <<= 1;
        if (transborda || resto >= d) {
            resto -= d;
            q |= 1;
        }
    }
    r = resto;
    return true;
}

// a * b / d rounded half away from zero, for magnitudes; false when the result
// is beyond the range. The wide path runs only when a * b itself overflows.
bool produtoDividido(Natural a, Natural b, Natural d, Natural &q)
{
    Natural p, r;
    if (!plataforma::multiplicaTransborda(a, b, &p)) {
        q = p / d;
        r = p % d;
    } else if (!divide(multiplica(a, b), d, q, r)) {
        return false;
    }
    if (r >= d - r) ++q;   // 2r >= d, without overflowing 2r
    return q <= Natural(MAXIMO);
}

Bruto comSinal(Natural q, bool negativo) { return negativo ? -Bruto(q) : Bruto(q); }

// a / b rounded half away from zero.
Bruto divideArredondando(Bruto a, Bruto b)
{
    Natural q = 0;
    if (b != 0) produtoDividido(magnitude(a), 1, magnitude(b), q);
    return comSinal(q, (a < 0) != (b < 0));
}

// The exact value without trailing zeros, for messages.
QString textoExato(Decimal d)
{
    QString t = d.formata(Decimal::CASAS, u'.');
    while (t.endsWith(u'0')) t.chop(1);
    if (t.endsWith(u'.')) t.chop(1);
    return t;
}

[[noreturn]] void estouro(Decimal a, const char *operacao, Decimal b)
{
    throw ErroCalculo(QStringLiteral("Valor grande demais para o cálculo: %1 %2 %3")
                          .arg(textoExato(a), QLatin1String(operacao), textoExato(b)));
}

bool ehBranco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}

Decimal Decimal::deInteiro(long long v) { return deBruto(Bruto(v) * ESCALA); }

Decimal Decimal::deDouble(double v)
{
    // Amounts are mostly whole cents: when the double is exactly the one nearest
    // to a whole number of cents below 10^15, that number has at most 15
    // significant digits and is what the text below would give, without it.
    const double centavos = std::nearbyint(v * 100.0);
    if (std::fabs(centavos) < 1e15 && centavos / 100.0 == v)
        return deBruto(Bruto(qint64(centavos)) * (ESCALA / 100));
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    std::string s(buf);
    // %.15g uses an exponent for very large or small values: write the same
    // digits out plainly, so no binary noise comes back in.
    if (const size_t e = s.find('e'); e != std::string::npos && std::isfinite(v)) {
        const int expoente = std::atoi(s.c_str() + e + 1);
        std::string digitos;
        for (size_t i = 0; i < e; ++i)
            if (s[i] >= '0' && s[i] <= '9') digitos += s[i];
        const int ponto = 1 + expoente;   // digits before the point
        std::string plano = v < 0 ? "-" : "";
        if (ponto <= 0) {
            plano += "0." + std::string(size_t(-ponto), '0') + digitos;
        } else if (size_t(ponto) >= digitos.size()) {
            plano += digitos + std::string(size_t(ponto) - digitos.size(), '0');
        } else {
            plano += digitos.substr(0, size_t(ponto)) + "." + digitos.substr(size_t(ponto));
        }
        s = plano;
    }
    if (const auto d = le(std::string_view(s))) return *d;
    throw ErroConversao(QStringLiteral("O número %1 está fora do limite de cálculo.")
                            .arg(QString::fromLatin1(buf)));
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
                if (plataforma::multiplicaTransborda(inteiro, Bruto(10), &inteiro)
                    || plataforma::somaTransborda(inteiro, Bruto(c - '0'), &inteiro))
                    return std::nullopt;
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
    Bruto v;
    if (plataforma::multiplicaTransborda(inteiro, ESCALA, &v)
        || plataforma::somaTransborda(v, fracao * pot10(CASAS - casas) + (sobra ? 1 : 0), &v))
        return std::nullopt;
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
    Bruto r;
    if (plataforma::multiplicaTransborda(divideArredondando(m_v, passo), passo, &r) || r < -MAXIMO)
        throw ErroCalculo(QStringLiteral("Valor grande demais para o cálculo: %1").arg(textoExato(*this)));
    return deBruto(r);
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

Decimal Decimal::operator+(Decimal o) const
{
    Bruto r;
    if (plataforma::somaTransborda(m_v, o.m_v, &r) || r < -MAXIMO) estouro(*this, "+", o);
    return deBruto(r);
}

Decimal Decimal::operator-(Decimal o) const
{
    Bruto r;
    if (plataforma::subtraiTransborda(m_v, o.m_v, &r) || r < -MAXIMO) estouro(*this, "-", o);
    return deBruto(r);
}

Decimal Decimal::operator*(Decimal o) const
{
    Natural q;
    if (!produtoDividido(magnitude(m_v), magnitude(o.m_v), Natural(ESCALA), q)) estouro(*this, "*", o);
    return deBruto(comSinal(q, (m_v < 0) != (o.m_v < 0)));
}

Decimal Decimal::operator/(Decimal o) const
{
    if (o.m_v == 0) return {};
    Natural q;
    if (!produtoDividido(magnitude(m_v), Natural(ESCALA), magnitude(o.m_v), q)) estouro(*this, "/", o);
    return deBruto(comSinal(q, (m_v < 0) != (o.m_v < 0)));
}

Decimal Decimal::multiplicaDivide(Decimal fator, Decimal divisor, int casas) const
{
    if (divisor.m_v == 0) return {};
    casas = casas < 0 ? 0 : casas > CASAS ? CASAS : casas;
    const Natural passo = Natural(pot10(CASAS - casas));
    // The raw result is a x b / d; the product takes 256 bits only when it needs them.
    const Natural a = magnitude(m_v), b = magnitude(fator.m_v), d = magnitude(divisor.m_v);
    Natural q, r, p;
    if (!plataforma::multiplicaTransborda(a, b, &p)) {
        q = p / d;
        r = p % d;
    } else if (!divide(multiplica(a, b), d, q, r)) {
        estouro(*this, "*", fator);
    }
    // q + r / d in raw units, kept to multiples of the step: with a step of one the
    // division's remainder decides the half; otherwise the step is even and what
    // is left of q alone does (r / d < 1 never reaches the next unit).
    Natural unidades = q / passo;
    if (passo == Natural(1) ? r >= d - r : q % passo >= passo / Natural(2)) ++unidades;
    Natural bruto;
    if (plataforma::multiplicaTransborda(unidades, passo, &bruto) || bruto > Natural(MAXIMO)) estouro(*this, "*", fator);
    return deBruto(comSinal(bruto, ((m_v < 0) != (fator.m_v < 0)) != (divisor.m_v < 0)));
}
