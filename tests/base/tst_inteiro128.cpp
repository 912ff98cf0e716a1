#ifndef Q_MOC_RUN   // moc cannot parse the standard headers it needs
#include "base/inteiro128.h"
#endif

#include <QRandomGenerator>
#include <QTest>

// The 128-bit integers built for compilers without their own, held to the
// results of GCC's own __int128 and its overflow built-ins, operation by
// operation, on edge values and on random ones.
namespace {

using Nativo = __int128;
using NativoN = unsigned __int128;
using Portatil = inteiro128::ComSinal;
using PortatilN = inteiro128::SemSinal;

NativoN nativo(PortatilN v) { return (NativoN(v.alto()) << 64) | v.baixo(); }
Nativo nativo(Portatil v) { return Nativo(nativo(PortatilN(v))); }
PortatilN portatil(NativoN v) { return PortatilN::dePartes(uint64_t(v >> 64), uint64_t(v)); }
Portatil portatil(Nativo v) { return Portatil(portatil(NativoN(v))); }

QByteArray texto(NativoN v)
{
    QByteArray t;
    do {
        t.prepend(char('0' + int(v % 10)));
        v /= 10;
    } while (v != 0);
    return t;
}
QByteArray texto(Nativo v) { return v < 0 ? "-" + texto(NativoN(0) - NativoN(v)) : texto(NativoN(v)); }

// Values where carries, signs and the division's fast path change.
std::vector<NativoN> bordas()
{
    const NativoN um = 1;
    std::vector<NativoN> v = {0, 1, 2, 3, 7, 10, 1000000000, ~uint64_t(0), um << 63, (um << 64) - 1, um << 64,
                              (um << 64) + 1, um << 100, (um << 127) - 1, um << 127, (um << 127) + 1, ~NativoN(0),
                              ~NativoN(0) - 1};
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) v.push_back(NativoN(0) - v[i]);
    return v;
}

NativoN aleatorio(QRandomGenerator &g)
{
    // mixed magnitudes: small values, one half, the other, both
    const NativoN alto = g.generate64(), baixo = g.generate64();
    switch (g.bounded(5)) {
    case 0: return baixo & 0xffff;
    case 1: return baixo;
    case 2: return (alto << 64) | baixo;
    case 3: return NativoN(0) - baixo;
    default: return (alto >> g.bounded(64)) << 64 | baixo;
    }
}

template <class N, class P>
void confere(N a, N b)
{
    const P pa = portatil(a), pb = portatil(b);
    const auto diz = [&](const char *op) { return QByteArray(op) + " " + texto(a) + " " + texto(b); };
    QVERIFY2(nativo(pa + pb) == N(NativoN(a) + NativoN(b)), diz("+"));   // wrapped, never undefined
    QVERIFY2(nativo(pa - pb) == N(NativoN(a) - NativoN(b)), diz("-"));
    QVERIFY2(nativo(pa * pb) == N(NativoN(a) * NativoN(b)), diz("*"));
    QVERIFY2(nativo(-pa) == N(NativoN(0) - NativoN(a)), diz("neg"));
    QVERIFY2(nativo(~pa) == N(~a), diz("~"));
    QVERIFY2(((pa < pb) == (a < b)) && ((pa == pb) == (a == b)) && ((pa >= pb) == (a >= b)), diz("<=>"));
    const bool excluida = std::is_signed_v<N> && b == N(-1) && a == N(NativoN(1) << 127);   // overflows natively too
    if (b != 0 && !excluida) {
        QVERIFY2(nativo(pa / pb) == N(a / b), diz("/"));
        QVERIFY2(nativo(pa % pb) == N(a % b), diz("%"));
    }
    const int n = int(NativoN(b) % 128);
    QVERIFY2(nativo(pa << n) == N(a << n), diz("<<"));
    QVERIFY2(nativo(pa >> n) == N(a >> n), diz(">>"));
    N r;
    P pr;
    QVERIFY2(inteiro128::somaTransborda(pa, pb, &pr) == __builtin_add_overflow(a, b, &r) && nativo(pr) == r,
             diz("soma transborda"));
    QVERIFY2(inteiro128::subtraiTransborda(pa, pb, &pr) == __builtin_sub_overflow(a, b, &r) && nativo(pr) == r,
             diz("subtrai transborda"));
    QVERIFY2(inteiro128::multiplicaTransborda(pa, pb, &pr) == __builtin_mul_overflow(a, b, &r) && nativo(pr) == r,
             diz("multiplica transborda"));
}

}

class TstInteiro128 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bordas()
    {
        const std::vector<NativoN> v = ::bordas();
        for (NativoN a : v)
            for (NativoN b : v) {
                confere<NativoN, PortatilN>(a, b);
                confere<Nativo, Portatil>(Nativo(a), Nativo(b));
                if (QTest::currentTestFailed()) return;
            }
    }

    void aleatorios()
    {
        QRandomGenerator g(20261214);
        for (int i = 0; i < 50000; ++i) {
            const NativoN a = aleatorio(g), b = aleatorio(g);
            confere<NativoN, PortatilN>(a, b);
            confere<Nativo, Portatil>(Nativo(a), Nativo(b));
            if (QTest::currentTestFailed()) return;
        }
    }

    // Conversions in and out, as Decimal makes them.
    void conversoes()
    {
        QCOMPARE(nativo(Portatil(-5)), Nativo(-5));
        QCOMPARE(nativo(PortatilN(-1)), ~NativoN(0));
        QCOMPARE(nativo(Portatil(std::numeric_limits<long long>::min())), Nativo(std::numeric_limits<long long>::min()));
        QCOMPARE(int(Portatil(-7) % 10), -7);
        QCOMPARE(qint64(portatil(Nativo(-123456789012345))), qint64(-123456789012345));
        QCOMPARE(double(Portatil(-1000000000) * 1000000000), -1e18);
        QCOMPARE(double(portatil(NativoN(1) << 127)), 1.7014118346046923e38);
        QCOMPARE(double(portatil(Nativo(NativoN(1) << 127))), -1.7014118346046923e38);
        QVERIFY(bool(Portatil(0)) == false && bool(PortatilN::dePartes(1, 0)));
        constexpr Portatil maximo = Portatil(~PortatilN(0) >> 1);
        QCOMPARE(nativo(maximo), Nativo(~NativoN(0) >> 1));
    }
};

QTEST_GUILESS_MAIN(TstInteiro128)
#include "tst_inteiro128.moc"
