#pragma once
#include <compare>
#include <cstdint>
#include <type_traits>

// 128-bit integers for a compiler without its own (MSVC): two's complement in
// two 64-bit halves, wrapping like the compiler's, with the operations Decimal
// and its callers use and the overflow tests GCC and Clang have as built-ins.
// base/plataforma.h chooses between these and the compiler's own; the tests
// hold them to the same results.
namespace inteiro128 {

namespace detalhe {
// The full 128-bit product of two 64-bit halves.
constexpr void produto(std::uint64_t a, std::uint64_t b, std::uint64_t &alto, std::uint64_t &baixo)
{
    const std::uint64_t m = 0xffffffffu;
    const std::uint64_t a0 = a & m, a1 = a >> 32, b0 = b & m, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t meio = (p00 >> 32) + (p01 & m) + (p10 & m);
    alto = p11 + (p01 >> 32) + (p10 >> 32) + (meio >> 32);
    baixo = (meio << 32) | (p00 & m);
}
}

template <bool ComSinal>
class Int {
public:
    constexpr Int() = default;
    template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
    constexpr Int(T v)
        : m_alto(std::is_signed_v<T> && v < 0 ? ~std::uint64_t(0) : 0), m_baixo(std::uint64_t(v))
    {
    }
    template <bool Outro>
    constexpr explicit Int(Int<Outro> o) : m_alto(o.alto()), m_baixo(o.baixo())
    {
    }
    static constexpr Int dePartes(std::uint64_t alto, std::uint64_t baixo)
    {
        Int r;
        r.m_alto = alto;
        r.m_baixo = baixo;
        return r;
    }

    constexpr std::uint64_t alto() const { return m_alto; }
    constexpr std::uint64_t baixo() const { return m_baixo; }
    constexpr bool negativo() const { return ComSinal && (m_alto >> 63) != 0; }

    constexpr explicit operator bool() const { return (m_alto | m_baixo) != 0; }
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    constexpr explicit operator T() const
    {
        return T(m_baixo);
    }
    explicit operator double() const
    {
        // the minimum negates to itself, which read without sign is 2^127
        if (negativo()) return -double(Int<false>(-*this));
        return double(m_alto) * 18446744073709551616.0 + double(m_baixo);
    }

    friend constexpr bool operator==(Int a, Int b) { return a.m_alto == b.m_alto && a.m_baixo == b.m_baixo; }
    friend constexpr std::strong_ordering operator<=>(Int a, Int b)
    {
        if (a.m_alto != b.m_alto) {
            if (ComSinal) return std::int64_t(a.m_alto) <=> std::int64_t(b.m_alto);
            return a.m_alto <=> b.m_alto;
        }
        return a.m_baixo <=> b.m_baixo;
    }

    constexpr Int operator~() const { return dePartes(~m_alto, ~m_baixo); }
    constexpr Int operator-() const { return ~*this + Int(1); }
    constexpr Int operator+() const { return *this; }

    friend constexpr Int operator+(Int a, Int b)
    {
        const std::uint64_t baixo = a.m_baixo + b.m_baixo;
        return dePartes(a.m_alto + b.m_alto + (baixo < a.m_baixo ? 1 : 0), baixo);
    }
    friend constexpr Int operator-(Int a, Int b)
    {
        return dePartes(a.m_alto - b.m_alto - (a.m_baixo < b.m_baixo ? 1 : 0), a.m_baixo - b.m_baixo);
    }
    friend constexpr Int operator*(Int a, Int b)
    {
        std::uint64_t alto = 0, baixo = 0;
        detalhe::produto(a.m_baixo, b.m_baixo, alto, baixo);
        return dePartes(alto + a.m_baixo * b.m_alto + a.m_alto * b.m_baixo, baixo);
    }
    // Truncated toward zero, the remainder taking the dividend's sign, as C++
    // does; the divisor is never zero.
    friend constexpr Int operator/(Int a, Int b)
    {
        Int q, r;
        divide(a, b, q, r);
        return q;
    }
    friend constexpr Int operator%(Int a, Int b)
    {
        Int q, r;
        divide(a, b, q, r);
        return r;
    }
    friend constexpr Int operator&(Int a, Int b) { return dePartes(a.m_alto & b.m_alto, a.m_baixo & b.m_baixo); }
    friend constexpr Int operator|(Int a, Int b) { return dePartes(a.m_alto | b.m_alto, a.m_baixo | b.m_baixo); }
    friend constexpr Int operator^(Int a, Int b) { return dePartes(a.m_alto ^ b.m_alto, a.m_baixo ^ b.m_baixo); }
    // 0 <= n < 128; to the right, a negative signed value is filled with ones.
    friend constexpr Int operator<<(Int a, int n)
    {
        if (n == 0) return a;
        if (n >= 64) return dePartes(a.m_baixo << (n - 64), 0);
        return dePartes((a.m_alto << n) | (a.m_baixo >> (64 - n)), a.m_baixo << n);
    }
    friend constexpr Int operator>>(Int a, int n)
    {
        const std::uint64_t enche = a.negativo() ? ~std::uint64_t(0) : 0;
        if (n == 0) return a;
        if (n >= 64) {
            const std::uint64_t baixo = n == 64 ? a.m_alto : (a.m_alto >> (n - 64)) | (enche << (128 - n));
            return dePartes(enche, baixo);
        }
        return dePartes((a.m_alto >> n) | (enche << (64 - n)), (a.m_baixo >> n) | (a.m_alto << (64 - n)));
    }

    constexpr Int &operator+=(Int o) { return *this = *this + o; }
    constexpr Int &operator-=(Int o) { return *this = *this - o; }
    constexpr Int &operator*=(Int o) { return *this = *this * o; }
    constexpr Int &operator/=(Int o) { return *this = *this / o; }
    constexpr Int &operator%=(Int o) { return *this = *this % o; }
    constexpr Int &operator&=(Int o) { return *this = *this & o; }
    constexpr Int &operator|=(Int o) { return *this = *this | o; }
    constexpr Int &operator<<=(int n) { return *this = *this << n; }
    constexpr Int &operator>>=(int n) { return *this = *this >> n; }
    constexpr Int &operator++() { return *this += Int(1); }
    constexpr Int &operator--() { return *this -= Int(1); }

private:
    using Natural = Int<false>;

    static constexpr Natural magnitude(Int a) { return a.negativo() ? Natural(-a) : Natural(a); }

    static constexpr void divideNaturais(Natural n, Natural d, Natural &q, Natural &r)
    {
        if (n.m_alto == 0 && d.m_alto == 0) {
            q = Natural(n.m_baixo / d.m_baixo);
            r = Natural(n.m_baixo % d.m_baixo);
            return;
        }
        q = Natural();
        r = Natural();
        for (int i = 127; i >= 0; --i) {
            r = (r << 1) | ((n >> i) & Natural(1));
            q = q << 1;
            if (r >= d) {
                r = r - d;
                q = q | Natural(1);
            }
        }
    }

    static constexpr void divide(Int a, Int b, Int &q, Int &r)
    {
        Natural nq, nr;
        divideNaturais(magnitude(a), magnitude(b), nq, nr);
        q = Int(nq);
        r = Int(nr);
        if (a.negativo() != b.negativo()) q = -q;
        if (a.negativo()) r = -r;
    }

    template <bool>
    friend class Int;

    std::uint64_t m_alto = 0;
    std::uint64_t m_baixo = 0;
};

using ComSinal = Int<true>;
using SemSinal = Int<false>;

// The built-ins' overflow tests: the wrapped result in `*r`, true when the exact
// result does not fit.
template <bool S>
constexpr bool somaTransborda(Int<S> a, Int<S> b, Int<S> *r)
{
    *r = a + b;
    if (!S) return *r < a;
    return a.negativo() == b.negativo() && r->negativo() != a.negativo();
}

template <bool S>
constexpr bool subtraiTransborda(Int<S> a, Int<S> b, Int<S> *r)
{
    *r = a - b;
    if (!S) return b > a;
    return a.negativo() != b.negativo() && r->negativo() != a.negativo();
}

template <bool S>
constexpr bool multiplicaTransborda(Int<S> a, Int<S> b, Int<S> *r)
{
    *r = a * b;
    const SemSinal ma = a.negativo() ? SemSinal(-a) : SemSinal(a);
    const SemSinal mb = b.negativo() ? SemSinal(-b) : SemSinal(b);
    // the magnitude of the exact product, or that it passes 128 bits
    bool passa = ma.alto() != 0 && mb.alto() != 0;
    std::uint64_t alto = 0, baixo = 0, cruzadoAlto = 0, cruzado = 0;
    if (!passa) {
        if (ma.alto() != 0) detalhe::produto(ma.alto(), mb.baixo(), cruzadoAlto, cruzado);
        else detalhe::produto(ma.baixo(), mb.alto(), cruzadoAlto, cruzado);
        detalhe::produto(ma.baixo(), mb.baixo(), alto, baixo);
        const std::uint64_t soma = alto + cruzado;
        passa = cruzadoAlto != 0 || soma < alto;
        alto = soma;
    }
    if (passa) return true;
    if (!S) return false;
    const SemSinal m = SemSinal::dePartes(alto, baixo);
    const SemSinal limite = SemSinal::dePartes(std::uint64_t(1) << 63, 0);   // 2^127
    return a.negativo() != b.negativo() ? m > limite : m >= limite;
}

}
