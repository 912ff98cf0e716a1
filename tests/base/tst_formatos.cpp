#include "base/decimal.h"
#include "base/formatos.h"

#include <QLocale>
#include <QTest>

class TstFormatos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The machine's locale must play no part.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void padroes_data()
    {
        QTest::addColumn<QString>("padrao");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("sem grupo") << "####0.00" << "1234.5" << "1234,50";
        QTest::newRow("##0.00") << "##0.00" << "1234.5" << "1234,50";
        QTest::newRow("#,##0.00") << "#,##0.00" << "1234.5" << "1.234,50";
        QTest::newRow("#,###0.00") << "#,###0.00" << "1234.5" << "1.234,50";
        QTest::newRow("##,###,###0.00") << "##,###,###0.00" << "1234.5" << "1.234,50";
        QTest::newRow("milhão") << "#,##0.00" << "1000000" << "1.000.000,00";
        QTest::newRow("negativo agrupado") << "#,##0.00" << "-1234.5" << "-1.234,50";
        QTest::newRow("negativo meio") << "####0.00" << "-0.5" << "-0,50";
        QTest::newRow("inteiro") << "####0.00" << "5" << "5,00";
        QTest::newRow("zero") << "#,##0.00" << "0" << "0,00";
        QTest::newRow("quase zero negativo") << "####0.00" << "-0.004" << "0,00";
        QTest::newRow("centenas sem ponto") << "#,##0.00" << "999.99" << "999,99";
        QTest::newRow("bilhões") << "#,##0.00" << "12345678901.2" << "12.345.678.901,20";
        // halves go away from zero
        QTest::newRow("meio acima") << "####0.00" << "2.675" << "2,68";
        QTest::newRow("meio negativo") << "####0.00" << "-2.675" << "-2,68";
        QTest::newRow("meio 0,005") << "####0.00" << "0.005" << "0,01";
        QTest::newRow("abaixo do meio") << "####0.00" << "0.00499999" << "0,00";
        QTest::newRow("muitas casas") << "####0.00" << "1.23456789123" << "1,23";
        // decimals come from the pattern
        QTest::newRow("0.00") << "0.00" << "1234.5" << "1234,50";
        QTest::newRow("três casas agrupado") << "#,##0.000" << "1234.5678" << "1.234,568";
        QTest::newRow("sem casas") << "0" << "2.5" << "3";
        QTest::newRow("sem casas negativo") << "0" << "-2.5" << "-3";
        QTest::newRow("kilobytes") << "###,###,##0" << "1234567.4" << "1.234.567";
        QTest::newRow("kilobytes poucos") << "###,###,##0" << "2" << "2";
        QTest::newRow("kilobytes zero") << "###,###,##0" << "0" << "0";
        QTest::newRow("zeros à esquerda") << "000" << "5" << "005";
        QTest::newRow("casa opcional usada") << "0.0#" << "1.234" << "1,23";
        QTest::newRow("casa opcional omitida") << "0.0#" << "1.5" << "1,5";
        QTest::newRow("casa obrigatória") << "0.0#" << "1" << "1,0";
        QTest::newRow("só opcionais") << "#0.##" << "2" << "2";
        QTest::newRow("além de nove casas") << "0.000000000000" << "0.1" << "0,100000000000";
        // literal text around the number
        QTest::newRow("sufixo") << "0.00 KB/s" << "1.5" << "1,50 KB/s";
        QTest::newRow("sufixo arredonda") << "0.00 KB/s" << "37.499" << "37,50 KB/s";
        QTest::newRow("sufixo entre aspas") << "#,##0.00' %'" << "9.5" << "9,50 %";
        QTest::newRow("aspas com pontos") << "0\" u.m.\"" << "3" << "3 u.m.";
        QTest::newRow("prefixo") << "R$ #,##0.00" << "1234.5" << "R$ 1.234,50";
        QTest::newRow("prefixo negativo") << "R$ #,##0.00" << "-1234.5" << "-R$ 1.234,50";
        QTest::newRow("vazio é geral") << "" << "0.0065" << "0,0065";
    }
    void padroes()
    {
        QFETCH(QString, padrao);
        QFETCH(QString, valor);
        QFETCH(QString, esperado);
        const auto d = Decimal::le(QStringView(valor));
        QVERIFY(d.has_value());
        QCOMPARE(formatos::formata(padrao, *d), esperado);
    }

    // Doubles carry binary noise (2.675 is 2.67499999...); the text must still
    // round as the user reads the number.
    void doublesArredondamMeioComoEscritos_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("2.675") << 2.675 << "2,68";
        QTest::newRow("1.005") << 1.005 << "1,01";
        QTest::newRow("-1.005") << -1.005 << "-1,01";
        QTest::newRow("0.1+0.2") << (0.1 + 0.2) << "0,30";
        QTest::newRow("1234.5") << 1234.5 << "1.234,50";
        QTest::newRow("zero sobre zero") << qQNaN() << "0,00";
        QTest::newRow("infinito") << qInf() << "0,00";
    }
    void doublesArredondamMeioComoEscritos()
    {
        QFETCH(double, valor);
        QFETCH(QString, esperado);
        QCOMPARE(formatos::formata(QStringLiteral("#,##0.00"), valor), esperado);
    }

    // The machine's locale is set to English above: the texts must not follow it.
    void geralDeDouble_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("alíquota") << 0.0065 << "0,0065";
        QTest::newRow("percentual") << 12.74 << "12,74";
        QTest::newRow("inteiro") << 3.0 << "3";
        QTest::newRow("cem") << 100.0 << "100";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negativo") << -1.5 << "-1,5";
        QTest::newRow("ruído binário") << (0.1 + 0.2) << "0,3";
        QTest::newRow("um terço") << (1.0 / 3.0) << "0,333333333333333";
        QTest::newRow("dois terços") << (2.0 / 3.0) << "0,666666666666667";
        QTest::newRow("quinze dígitos") << 123456789012345.0 << "123456789012345";
        QTest::newRow("dezesseis dígitos") << 1e15 << "1E15";
        QTest::newRow("grande") << 1234567890123456789.0 << "1,23456789012346E18";
        QTest::newRow("arredonda para cima") << 0.9999999999999999 << "1";
        QTest::newRow("menor fixo") << 0.00001 << "0,00001";
        QTest::newRow("pequeno") << 0.000001 << "1E-6";
        QTest::newRow("pequeno com fração") << -1.5e-7 << "-1,5E-7";
    }
    void geralDeDouble()
    {
        QFETCH(double, valor);
        QFETCH(QString, esperado);
        QCOMPARE(formatos::geral(valor), esperado);
    }

    void geralDeDecimal_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("alíquota") << "0.0065" << "0,0065";
        QTest::newRow("zeros à direita") << "-2.50" << "-2,5";
        QTest::newRow("inteiro") << "1000" << "1000";
        QTest::newRow("zero") << "0" << "0";
        QTest::newRow("quinze significativos") << "1234567890.123456789" << "1234567890,12346";
        QTest::newRow("vai um") << "9999999.999999999" << "10000000";
        QTest::newRow("menor unidade") << "0.000000001" << "1E-9";
        QTest::newRow("dezessete noves") << "99999999999999999" << "1E17";
    }
    void geralDeDecimal()
    {
        QFETCH(QString, valor);
        QFETCH(QString, esperado);
        const auto d = Decimal::le(QStringView(valor));
        QVERIFY(d.has_value());
        QCOMPARE(formatos::geral(*d), esperado);
    }

    void leituraDecimal_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("comPonto");
        QTest::newRow("simples") << "100.00" << true << "100.00";
        QTest::newRow("brancos") << "  5.5 " << true << "5.50";
        QTest::newRow("negativo") << "-0.45" << true << "-0.45";
        QTest::newRow("mais") << "+3" << true << "3.00";
        QTest::newRow("só fração") << ".5" << true << "0.50";
        QTest::newRow("vazio") << "" << false << "";
        QTest::newRow("letras") << "12a" << false << "";
        QTest::newRow("dois pontos") << "1.2.3" << false << "";
        QTest::newRow("só sinal") << "-" << false << "";
        QTest::newRow("vírgula") << "1,5" << false << "";
    }
    void leituraDecimal()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QFETCH(QString, comPonto);
        const auto d = Decimal::le(QStringView(texto));
        QCOMPARE(d.has_value(), valido);
        if (valido) QCOMPARE(d->textoPonto(), comPonto);
    }

    void somaExata()
    {
        // a million cents add up to exactly ten thousand
        Decimal soma;
        const Decimal centavo = *Decimal::le(std::string_view("0.01"));
        for (int i = 0; i < 1000000; ++i) soma += centavo;
        QCOMPARE(soma.textoPonto(), QStringLiteral("10000.00"));
        QVERIFY(soma == Decimal::deInteiro(10000));
    }

    void numeroDigitado_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("comPonto");
        QTest::newRow("vírgula") << "1234,56" << true << "1234.56";
        QTest::newRow("agrupado") << "1.234,56" << true << "1234.56";
        QTest::newRow("milhões") << "1.234.567,8" << true << "1234567.80";
        QTest::newRow("inteiro agrupado") << "1.234" << true << "1234.00";
        QTest::newRow("negativo") << "-0,5" << true << "-0.50";
        QTest::newRow("ponto decimal recusado") << "1234.56" << false << "";
        QTest::newRow("grupo torto") << "12.34,5" << false << "";
        QTest::newRow("texto") << "abc" << false << "";
    }
    void numeroDigitado()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QFETCH(QString, comPonto);
        const auto d = formatos::leNumero(texto);
        QCOMPARE(d.has_value(), valido);
        if (valido) QCOMPARE(d->textoPonto(), comPonto);
    }

    void datas()
    {
        QCOMPARE(formatos::data(QDate(2021, 3, 5)), QStringLiteral("05/03/2021"));
        QCOMPARE(formatos::dataHoraBanco(QStringLiteral("2021-03-05 07:08:09")), QStringLiteral("05/03/2021 07:08:09"));
        QCOMPARE(formatos::dataHoraBanco(QStringLiteral("ontem")), QStringLiteral("ontem"));
    }

    void produtoEQuociente()
    {
        const Decimal receita = *Decimal::le(std::string_view("1000.00"));
        const Decimal aliquota = *Decimal::le(std::string_view("0.0275"));
        QCOMPARE((receita * aliquota).textoPonto(), QStringLiteral("27.50"));
        QCOMPARE((Decimal::deInteiro(1) / Decimal::deInteiro(3)).formata(9, u'.'), QStringLiteral("0.333333333"));
        QCOMPARE((Decimal::deInteiro(2) / Decimal::deInteiro(3)).formata(9, u'.'), QStringLiteral("0.666666667"));
        QVERIFY((Decimal::deInteiro(1) / Decimal()).ehZero());
    }
};

QTEST_GUILESS_MAIN(TstFormatos)
#include "tst_formatos.moc"
