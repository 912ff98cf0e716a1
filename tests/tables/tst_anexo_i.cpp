#include "base/competencia.h"
#include "base/decimal.h"
#include "tables/anexo_i.h"

#include <QStringList>
#include <QTest>

using anexoI::Tributo;

// Parcel lists travel through a test data column, and addColumn and QFETCH store their values by
// way of Qt's meta-type system.
Q_DECLARE_METATYPE(QList<anexoI::Parcela>)

namespace {

// Takes '.' as the decimal mark and dereferences the result at once, so the text has to be a
// well-formed number. It suits literals of the rows, not the empty strings that mark a refused
// case.
Decimal dec(const QString &t) { return *Decimal::le(QStringView(t)); }
// Brazilian money text with two decimals: 1660 becomes "1.660,00".
QString reais(Decimal v) { return v.formata(2, u',', u'.'); }
// Nine decimals, the precision at which the shares are rounded, so a deviation in the last kept
// digit shows up in the comparison.
QString pct(Decimal v) { return v.formata(9, u'.'); }
// Expects month/year such as "08/2026"; like dec, it dereferences without a check.
Competencia periodo(const QString &mmaaaa) { return *Competencia::doMesAno(mmaaaa); }

// The six taxes of a revenue of 100.000,00, in the extract's order.
QStringList impostos(const anexoI::Enquadramento &e)
{
    QStringList r;
    // On 100.000,00 one percentage point is worth 1.000,00, so the amounts can be read as rates:
    // 5,32 % in the 2nd bracket spreads over six taxes that add up to 5.320,00.
    for (Tributo t : anexoI::TRIBUTOS) r << reais(anexoI::imposto(e, t, Decimal::deInteiro(100000)));
    return r;
}

// The taxes' parts add up to the effective rate (each is rounded at the ninth decimal).
bool somaEhEfetiva(const anexoI::Enquadramento &e)
{
    Decimal s;
    for (Tributo t : anexoI::TRIBUTOS) s += e.percentualDe(t);
    const Decimal d = s - e.aliquotaEfetiva;
    // Six shares, each off by at most half a unit of the ninth decimal, can miss the rate by
    // 0.000000003, which still rounds to zero at eight decimals. Both spellings of zero are
    // accepted because the difference may lie slightly below it.
    return d.formata(8, u'.') == QLatin1String("0.00000000") || d.formata(8, u'.') == QLatin1String("-0.00000000");
}

}

class TstAnexoI : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows sit on both sides of the bracket limits and of the change of annex between 12/2017 and
    // 01/2018. The deduction explains the rates from 2018 on: 500.000,00 at 9,5 % is 47.500,00,
    // less 13.860,00 leaves 33.640,00, which is 6,728 % of the RBT12.
    void enquadra_data()
    {
        QTest::addColumn<QString>("pa");
        QTest::addColumn<QString>("rbt12");
        QTest::addColumn<int>("faixa");   // 0: in no bracket
        QTest::addColumn<bool>("anexo2018");
        QTest::addColumn<QString>("efetiva");
        QTest::addColumn<QString>("deducao");
        // IRPJ CSLL COFINS PIS CPP ICMS on 100.000,00
        QTest::addColumn<QStringList>("impostos");
        const QStringList primeira{"220,00", "140,00", "509,60", "110,40", "1.660,00", "1.360,00"};
        QTest::newRow("1ª faixa") << "08/2026" << "150000" << 1 << true << "4.000000000" << "0,00" << primeira;
        QTest::newRow("fim da 1ª") << "08/2026" << "180000" << 1 << true << "4.000000000" << "0,00" << primeira;
        // One cent past the limit changes the bracket and the deduction but barely moves the rate,
        // so the taxes are still those of the 1st bracket to the cent.
        QTest::newRow("início da 2ª") << "08/2026" << "180000.01" << 2 << true << "4.000000183" << "5.940,00" << primeira;
        QTest::newRow("2ª faixa") << "08/2026" << "300000" << 2 << true << "5.320000000" << "5.940,00"
                                  << QStringList{"292,60", "186,20", "677,77", "146,83", "2.207,80", "1.808,80"};
        QTest::newRow("3ª faixa") << "08/2026" << "528600.95" << 3 << true << "6.877984281" << "13.860,00"
                                  << QStringList{"378,29", "240,73", "876,26", "189,83", "2.888,75", "2.304,12"};
        QTest::newRow("01/2018: o anexo novo") << "01/2018" << "500000" << 3 << true << "6.728000000" << "13.860,00"
                                               << QStringList{"370,04", "235,48", "857,15", "185,69", "2.825,76", "2.253,88"};
        QTest::newRow("4ª faixa") << "08/2026" << "1000000" << 4 << true << "8.450000000" << "22.500,00"
                                  << QStringList{"464,75", "295,75", "1.076,53", "233,22", "3.549,00", "2.830,75"};
        QTest::newRow("5ª faixa") << "08/2026" << "2500000" << 5 << true << "10.808000000" << "87.300,00"
                                  << QStringList{"594,44", "378,28", "1.376,94", "298,30", "4.539,36", "3.620,68"};
        // the 5th bracket's effective rate peaks at 11,875 %: its ICMS (3,98 %) never reaches the 5 % ceiling
        QTest::newRow("fim da 5ª: ICMS abaixo do teto") << "08/2026" << "3600000" << 5 << true << "11.875000000" << "87.300,00"
                                                       << QStringList{"653,13", "415,63", "1.512,88", "327,75", "4.987,50", "3.978,13"};
        QTest::newRow("6ª faixa: ICMS fora do DAS") << "08/2026" << "4800000" << 6 << true << "11.125000000" << "378.000,00"
                                                    << QStringList{"1.501,88", "1.112,50", "3.145,04", "681,96", "4.683,63", "0,00"};
        // With an RBT12 of zero there is nothing to divide by; the expected result is the 1st
        // bracket with its 4 %, not a refusal.
        QTest::newRow("primeiro mês: a 1ª faixa") << "01/2026" << "0" << 1 << true << "4.000000000" << "0,00" << primeira;
        // Same RBT12 as the 01/2018 row, one month earlier: the older annex has a fixed rate per
        // bracket and no deduction, hence 6,84 % instead of 6,728 %.
        QTest::newRow("12/2017: anexo de 2012") << "12/2017" << "500000" << 3 << false << "6.840000000" << "0,00"
                                                << QStringList{"270,00", "310,00", "950,00", "230,00", "2.750,00", "2.330,00"};
        QTest::newRow("2012, primeiro mês") << "06/2015" << "0" << 1 << false << "4.000000000" << "0,00"
                                            << QStringList{"0,00", "0,00", "0,00", "0,00", "2.750,00", "1.250,00"};
        QTest::newRow("2012, última faixa") << "12/2017" << "3600000" << 20 << false << "11.610000000" << "0,00"
                                            << QStringList{"540,00", "540,00", "1.600,00", "380,00", "4.600,00", "3.950,00"};
        QTest::newRow("acima da 6ª") << "08/2026" << "4800000.01" << 0 << true << "" << "" << QStringList();
        QTest::newRow("2012: acima da 20ª") << "12/2017" << "3600000.01" << 0 << false << "" << "" << QStringList();
        QTest::newRow("negativo") << "08/2026" << "-0.01" << 0 << true << "" << "" << QStringList();
        // The 1st bracket ends at 180000.00 and the 2nd starts at 180000.01, so half a cent
        // between them belongs to neither and is refused instead of being rounded into one.
        QTest::newRow("fração de centavo entre faixas") << "08/2026" << "180000.005" << 0 << true << "" << "" << QStringList();
    }
    void enquadra()
    {
        QFETCH(QString, pa);
        QFETCH(QString, rbt12);
        QFETCH(int, faixa);
        const auto e = anexoI::enquadra(periodo(pa), dec(rbt12));
        // A mismatch leaves the slot here, so below the early return e holds a value and may be
        // dereferenced. Refused rows carry empty texts that are not compared.
        QCOMPARE(bool(e), faixa != 0);
        if (!e) return;
        QCOMPARE(e->faixa, faixa);
        QTEST(e->anexo2018, "anexo2018");
        QCOMPARE(e->pa, periodo(pa));
        QCOMPARE(e->rbt12, dec(rbt12));
        QTEST(pct(e->aliquotaEfetiva), "efetiva");
        QTEST(reais(e->deducao), "deducao");
        QTEST(impostos(*e), "impostos");
        QVERIFY(somaEhEfetiva(*e));
    }

    // ICMS at most 5 % of the revenue in the 5th bracket, the rest of the
    // effective rate to the federal taxes in proportion to their shares.
    void regraDaQuintaFaixa_data()
    {
        // The split at 16 %: the bracket's ICMS share would be 5,36 %, is cut to 5 %, and the
        // remaining 11 % goes to the other five in their old proportions. IRPJ goes from 0,88 to
        // 0,88 × 11 / 10,64 = 0,909774436.
        QTest::addColumn<QString>("pa");
        QTest::addColumn<int>("faixa");
        QTest::addColumn<QString>("efetiva");
        QTest::addColumn<QStringList>("percentuais");   // empty: refused
        QTest::addColumn<QStringList>("impostos");
        QTest::newRow("acima de 14,92537 %")
            << "08/2026" << 5 << "16"
            << QStringList{"0.909774436", "0.578947368", "2.107368421", "0.456541353", "6.947368421", "5.000000000"}
            << QStringList{"909,77", "578,95", "2.107,37", "456,54", "6.947,37", "5.000,00"};
        QTest::newRow("logo acima")
            << "08/2026" << 5 << "14.92538"
            << QStringList{"0.820896090", "0.522388421", "1.901493853", "0.411940583", "6.268661053", "5.000000000"}
            << QStringList{"820,90", "522,39", "1.901,49", "411,94", "6.268,66", "5.000,00"};
        // The amounts equal those of the row above to the cent; the nine-decimal shares are what
        // tells the two sides of the limit apart, 4.999998950 here against exactly 5 there.
        QTest::newRow("em 14,92537 %: as partes da faixa")
            << "08/2026" << 5 << "14.92537"
            << QStringList{"0.820895350", "0.522387950", "1.901492138", "0.411940212", "6.268655400", "4.999998950"}
            << QStringList{"820,90", "522,39", "1.901,49", "411,94", "6.268,66", "5.000,00"};
        // Same 16 % in the 4th bracket: ICMS stays at 5,36 %, since the ceiling belongs to the 5th
        // bracket alone.
        QTest::newRow("só na 5ª faixa")
            << "08/2026" << 4 << "16"
            << QStringList{"0.880000000", "0.560000000", "2.038400000", "0.441600000", "6.720000000", "5.360000000"}
            << QStringList{"880,00", "560,00", "2.038,40", "441,60", "6.720,00", "5.360,00"};
        QTest::newRow("faixa 7") << "08/2026" << 7 << "16" << QStringList() << QStringList();
        QTest::newRow("faixa 0") << "08/2026" << 0 << "16" << QStringList() << QStringList();
        QTest::newRow("antes de 2018") << "12/2017" << 5 << "16" << QStringList() << QStringList();
    }
    void regraDaQuintaFaixa()
    {
        QFETCH(QString, pa);
        QFETCH(int, faixa);
        QFETCH(QString, efetiva);
        QFETCH(QStringList, percentuais);
        // reparte takes bracket and rate as given. That is how the ceiling can be exercised at
        // all, since enquadra's 5th bracket peaks below the rate where it starts to act.
        const auto e = anexoI::reparte(periodo(pa), faixa, dec(efetiva));
        QCOMPARE(bool(e), !percentuais.isEmpty());
        if (!e) return;
        QCOMPARE(e->faixa, faixa);
        QCOMPARE(e->aliquotaEfetiva, dec(efetiva));
        QStringList p;
        for (Tributo t : anexoI::TRIBUTOS) p << pct(e->percentualDe(t));
        QCOMPARE(p, percentuais);
        QTEST(impostos(*e), "impostos");
        QVERIFY(somaEhEfetiva(*e));
    }

    // Each tax on the parcels that owe it, each parcel rounded on its own;
    // the first row is the reference extract's activity, to the cent.
    void parcelas_data()
    {
        QTest::addColumn<QList<anexoI::Parcela>>("parcelas");
        QTest::addColumn<QStringList>("impostos");
        const Decimal p1 = dec("1126"), p2 = dec("42988"), todo = dec("44114");
        // The first flag takes the parcel out of ICMS, the second out of PIS and COFINS. COFINS is
        // therefore due on 1.126,00 alone: 9,87.
        QTest::newRow("referência: ST e ST+monofásica")
            << QList<anexoI::Parcela>{{p1, true, false}, {p2, true, true}}
            << QStringList{"166,88", "106,19", "9,87", "2,14", "1.274,35", "0,00"};
        // The same total in one parcel differs by a cent from the row above: CSLL is 106,20 here,
        // but 2,71 + 103,48 = 106,19 when the two parcels are rounded apart.
        QTest::newRow("sem qualificação") << QList<anexoI::Parcela>{{todo, false, false}}
                                          << QStringList{"166,88", "106,20", "386,55", "83,74", "1.274,34", "1.016,44"};
        QTest::newRow("só monofásica") << QList<anexoI::Parcela>{{todo, false, true}}
                                       << QStringList{"166,88", "106,20", "0,00", "0,00", "1.274,34", "1.016,44"};
        QTest::newRow("só ST") << QList<anexoI::Parcela>{{todo, true, false}}
                               << QStringList{"166,88", "106,20", "386,55", "83,74", "1.274,34", "0,00"};
        // A negative parcel gives the mirrored amounts: IRPJ on 1.126,00 is 4,26, here -4,26.
        QTest::newRow("devolução: metades para longe do zero") << QList<anexoI::Parcela>{{-p1, true, false}}
                                                               << QStringList{"-4,26", "-2,71", "-9,87", "-2,14", "-32,53", "0,00"};
        QTest::newRow("nenhuma parcela") << QList<anexoI::Parcela>{}
                                         << QStringList{"0,00", "0,00", "0,00", "0,00", "0,00", "0,00"};
    }
    void parcelas()
    {
        QFETCH(QList<anexoI::Parcela>, parcelas);
        // One fixed bracket result, 6.877984281 % in the 3rd, serves all rows, so the differences
        // between them come from the parcels.
        const auto e = anexoI::enquadra(periodo(QStringLiteral("08/2026")), dec(QStringLiteral("528600.95")));
        QVERIFY(e);
        QStringList r;
        for (Tributo t : anexoI::TRIBUTOS) r << reais(anexoI::imposto(*e, t, parcelas));
        QTEST(r, "impostos");
    }
};

QTEST_MAIN(TstAnexoI)
#include "tst_anexo_i.moc"
