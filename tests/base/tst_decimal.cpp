#include "base/erro.h"
#include "base/decimal.h"
#include "base/desoneracao.h"

#include <QTest>

namespace {
const QString MAXIMO = QStringLiteral("170141183460469231731687303715.884105727");

Decimal dec(const QString &t)
{
    const auto d = Decimal::le(QStringView(t));
    if (!d) qFatal("not a number: %s", qPrintable(t));
    return *d;
}
}

// The limits of the exact amount: what it refuses to read and the sums and
// products it refuses to wrap round.
class TstDecimal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void leituraNoLimite_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::newRow("trinta dígitos") << "100000000000000000000000000000" << true;
        QTest::newRow("máximo") << MAXIMO << true;
        QTest::newRow("mínimo") << "-" + MAXIMO << true;
        QTest::newRow("zeros à esquerda") << "000000000000000000000000000000000000000001.5" << true;
        QTest::newRow("um acima do máximo") << "170141183460469231731687303715.884105728" << false;
        QTest::newRow("décima casa passa do máximo") << MAXIMO + "5" << false;
        QTest::newRow("trinta e um dígitos") << "1000000000000000000000000000000" << false;
        QTest::newRow("trinta e um noves com centavos") << "9999999999999999999999999999999.99" << false;
        QTest::newRow("quarenta dígitos") << "1234567890123456789012345678901234567890" << false;
        QTest::newRow("negativo de trinta e um") << "-1000000000000000000000000000000" << false;
    }
    void leituraNoLimite()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        const auto d = Decimal::le(QStringView(texto));
        QCOMPARE(d.has_value(), valido);
        if (valido) QCOMPARE(*d, *Decimal::le(texto.toStdString()));
    }

    void contaAlemDoLimite_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("mensagem");
        const QString trinta = QStringLiteral("100000000000000000000000000000");
        QTest::newRow("soma de trinta dígitos") << trinta << "+" << trinta
            << "Valor grande demais para o cálculo: " + trinta + " + " + trinta;
        QTest::newRow("acumulada") << trinta << "+=" << trinta
            << "Valor grande demais para o cálculo: " + trinta + " + " + trinta;
        QTest::newRow("diferença") << "-" + trinta << "-" << trinta
            << "Valor grande demais para o cálculo: -" + trinta + " - " + trinta;
        QTest::newRow("subtraída") << "-" + trinta << "-=" << "100000000000000000000000000000.5"
            << "Valor grande demais para o cálculo: -" + trinta + " - 100000000000000000000000000000.5";
        QTest::newRow("máximo mais um centavo") << MAXIMO << "+" << "0.01"
            << "Valor grande demais para o cálculo: " + MAXIMO + " + 0.01";
        QTest::newRow("produto") << "100000000000000000000" << "*" << "-10000000000"
            << "Valor grande demais para o cálculo: 100000000000000000000 * -10000000000";
        QTest::newRow("quociente") << trinta << "/" << "0.1"
            << "Valor grande demais para o cálculo: " + trinta + " / 0.1";
    }
    void contaAlemDoLimite()
    {
        QFETCH(QString, a);
        QFETCH(QString, operacao);
        QFETCH(QString, b);
        QFETCH(QString, mensagem);
        Decimal x = dec(a);
        const Decimal y = dec(b);
        try {
            if (operacao == u"+") x = x + y;
            else if (operacao == u"+=") x += y;
            else if (operacao == u"-") x = x - y;
            else if (operacao == u"-=") x -= y;
            else if (operacao == u"*") x = x * y;
            else x = x / y;
            QFAIL(qPrintable(QStringLiteral("no error; the result was ") + x.formata(9, u'.')));
        } catch (const ErroCalculo &e) {
            QCOMPARE(e.texto(), mensagem);
        }
    }

    // Large operands whose raw product does not fit, but whose result does:
    // exact to the ninth decimal, halves away from zero.
    void contaGrandeExata_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("produto de onze dígitos") << "12345678901.123456789" << "*" << "98765432109.987654321"
                                                 << "1219326311360615758433.747751853";
        QTest::newRow("receita enorme vezes alíquota") << "-98765432109876543210.5" << "*" << "0.0275"
                                                       << "-2716049383021604938.288750000";
        QTest::newRow("máximo vezes um") << MAXIMO << "*" << "1" << MAXIMO;
        QTest::newRow("máximo dividido") << MAXIMO << "/" << "1.000000001" << "170141183290328048441359255274.524850452";
        QTest::newRow("terço grande") << "100000000000000000000" << "/" << "3" << "33333333333333333333.333333333";
        QTest::newRow("sétimo de trinta dígitos") << "10000000000000000000000000000" << "/" << "7"
                                                  << "1428571428571428571428571428.571428571";
        QTest::newRow("máximo menos máximo") << MAXIMO << "-" << MAXIMO << "0.000000000";
        QTest::newRow("mínimo mais máximo") << "-" + MAXIMO << "+" << MAXIMO << "0.000000000";
    }
    void contaGrandeExata()
    {
        QFETCH(QString, a);
        QFETCH(QString, operacao);
        QFETCH(QString, b);
        QFETCH(QString, esperado);
        const Decimal x = dec(a), y = dec(b);
        const Decimal r = operacao == u"*" ? x * y : operacao == u"/" ? x / y : operacao == u"+" ? x + y : x - y;
        QCOMPARE(r.formata(9, u'.'), esperado);
    }

    void deDouble_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("alíquota") << 0.0065 << true << "0.006500000";
        QTest::newRow("grande sem ruído") << 1e29 << true << "100000000000000000000000000000.000000000";
        QTest::newRow("quinze dígitos com expoente") << 1.23456789012345e20 << true << "123456789012345000000.000000000";
        QTest::newRow("pequeno") << -1.5e-7 << true << "-0.000000150";
        QTest::newRow("abaixo da nona casa") << 4e-10 << true << "0.000000000";
        QTest::newRow("centavos") << 2.675 << true << "2.675000000";
        QTest::newRow("centavos negativos") << -1234.56 << true << "-1234.560000000";
        QTest::newRow("ruído de soma") << 0.1 + 0.2 << true << "0.300000000";
        QTest::newRow("treze dígitos e centavos") << 9999999999999.99 << true << "9999999999999.990000000";
        QTest::newRow("dezesseis dígitos") << 12345678901234.56 << true << "12345678901234.600000000";
        QTest::newRow("além do limite") << 1e30 << false << "";
        QTest::newRow("infinito") << qInf() << false << "";
        QTest::newRow("indefinido") << qQNaN() << false << "";
    }
    void deDouble()
    {
        QFETCH(double, valor);
        QFETCH(bool, valido);
        QFETCH(QString, esperado);
        if (valido) {
            QCOMPARE(Decimal::deDouble(valor).formata(9, u'.'), esperado);
        } else {
            QVERIFY_THROWS_EXCEPTION(ErroConversao, Decimal::deDouble(valor));
        }
    }

    void arredondarNoLimite()
    {
        QCOMPARE(dec(MAXIMO).arredondado(2).formata(9, u'.'), QStringLiteral("170141183460469231731687303715.880000000"));
        QVERIFY_THROWS_EXCEPTION(ErroCalculo, dec(MAXIMO).arredondado(8));
        QVERIFY_THROWS_EXCEPTION(ErroCalculo, dec(QStringLiteral("-") + MAXIMO).arredondado(0));
        QCOMPARE(dec(MAXIMO).formata(2, u',', u'.'), QStringLiteral("170.141.183.460.469.231.731.687.303.715,88"));
    }

    // One rounding at the stated decimals, from the exact product and quotient;
    // chaining * and / rounds at the ninth decimal first.
    void multiplicaDivide_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("fator");
        QTest::addColumn<QString>("divisor");
        QTest::addColumn<int>("casas");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("exato") << "150" << "3.6" << "100" << 2 << "5.400000000";
        QTest::newRow("meio centavo sobe") << "150" << "0.63" << "100" << 2 << "0.950000000";
        QTest::newRow("abaixo do meio") << "150" << "0.6299" << "100" << 2 << "0.940000000";
        QTest::newRow("negativo, meio para longe do zero") << "-150" << "0.63" << "100" << 2 << "-0.950000000";
        QTest::newRow("divisor negativo") << "150" << "0.63" << "-100" << 2 << "-0.950000000";
        QTest::newRow("nove casas, sem arredondar") << "5" << "3.65" << "100" << 9 << "0.182500000";
        QTest::newRow("acima de nove casas vale nove") << "5" << "3.65" << "100" << 12 << "0.182500000";
        QTest::newRow("inteiros") << "2.5" << "1" << "1" << 0 << "3.000000000";
        // 0.000000001 x 0.5 is 0.0000000005: half of the ninth decimal
        QTest::newRow("meio da nona casa") << "0.000000001" << "0.5" << "1" << 9 << "0.000000001";
        QTest::newRow("dízima") << "2" << "1" << "3" << 2 << "0.670000000";
        // 1 / 200.00000001 = 0.00499999999975: 0,01 if rounded at the ninth decimal first
        QTest::newRow("quociente arredondado uma vez") << "1" << "1" << "200.00000001" << 2 << "0.000000000";
        QTest::newRow("divisor zero") << "7" << "3" << "0" << 2 << "0.000000000";
        // a x b beyond 128 bits while the result fits
        QTest::newRow("produto largo") << "100000000000000000000" << "100000000000000000000" << "1000000000000000000000"
                                        << 2 << "10000000000000000000.000000000";
    }
    void multiplicaDivide()
    {
        QFETCH(QString, a);
        QFETCH(QString, fator);
        QFETCH(QString, divisor);
        QFETCH(int, casas);
        QFETCH(QString, esperado);
        QCOMPARE(dec(a).multiplicaDivide(dec(fator), dec(divisor), casas).formata(9, u'.'), esperado);
    }

    void multiplicaDivideAlemDoLimite()
    {
        QVERIFY_THROWS_EXCEPTION(ErroCalculo, dec(MAXIMO).multiplicaDivide(dec("2"), dec("1"), 2));
        QVERIFY_THROWS_EXCEPTION(ErroCalculo, dec(MAXIMO).multiplicaDivide(dec(MAXIMO), dec("0.001"), 2));
        // rounding the eighth decimal up would pass the maximum
        QVERIFY_THROWS_EXCEPTION(ErroCalculo, dec(MAXIMO).multiplicaDivide(dec("1"), dec("1"), 8));
        QCOMPARE(dec(MAXIMO).multiplicaDivide(dec("1"), dec("1"), 9), dec(MAXIMO));
    }

    // The amount to relieve: base x rate / 100, rounded where the caller says.
    void valorADesonerar_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("taxa");
        QTest::addColumn<int>("casas");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("receita 150 a 3,6%") << "150" << "3.6" << 2 << "5.400000000";
        QTest::newRow("meio centavo") << "150" << "0.63" << 2 << "0.950000000";
        QTest::newRow("abaixo do meio centavo") << "5" << "3.65" << 2 << "0.180000000";
        QTest::newRow("inteiro, para somar meses") << "5" << "3.65" << Decimal::CASAS << "0.182500000";
        QTest::newRow("sem taxa") << "1000" << "0" << 2 << "0.000000000";
        QTest::newRow("devolução negativa") << "-10.01" << "2.5" << 2 << "-0.250000000";
        QTest::newRow("taxa de muitas casas") << "0.01" << "0.0000001" << Decimal::CASAS << "0.000000000";
    }
    void valorADesonerar()
    {
        QFETCH(QString, base);
        QFETCH(QString, taxa);
        QFETCH(int, casas);
        QFETCH(QString, esperado);
        QCOMPARE(::valorADesonerar(dec(base), dec(taxa), casas).formata(9, u'.'), esperado);
    }
};

QTEST_GUILESS_MAIN(TstDecimal)
#include "tst_decimal.moc"
