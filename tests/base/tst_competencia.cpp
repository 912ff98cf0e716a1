/*
 * Checks Competencia, a year and month, in three ways: reading each written form, writing it back,
 * and moving or comparing along the calendar. The readers and de() return an optional that is
 * empty on refusal, so an invalid period never becomes an object; mesAnoDe alone works on raw text
 * without judging it. The tests are driven by tables, where an empty expected text means the input
 * must be refused. Years run from 1000 to 9999, which keeps the "AAAAMM" text at six characters
 * and lets texts, integers and objects sort alike.
 */
#include "base/competencia.h"

#include <QTest>

// The period: each written form read and written back, what is no period
// refused, the months around it and their order.
class TstCompetencia : public QObject {
    Q_OBJECT
private:
    // "AAAAMM" of a read period; empty when refused
    static QString lida(const std::optional<Competencia> &c) { return c ? c->anoMes() : QString(); }

private Q_SLOTS:
    // Each form has its own reader with its own tolerance, so similar mistakes are repeated for
    // each of them. The strict "AAAAMM" wants six digits exactly, the forms with a slash allow a
    // month of one digit, and only the typed one ignores blanks.
    void le_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("texto");      // the year and the month of "digitada" split by "|"
        QTest::addColumn<QString>("esperado");   // "AAAAMM"; empty: refused
        QTest::newRow("AAAAMM") << "AAAAMM" << "202305" << "202305";
        QTest::newRow("AAAAMM dezembro") << "AAAAMM" << "199912" << "199912";
        QTest::newRow("AAAAMM mês 00") << "AAAAMM" << "202300" << "";
        QTest::newRow("AAAAMM mês 13") << "AAAAMM" << "202313" << "";
        QTest::newRow("AAAAMM mês de um dígito") << "AAAAMM" << "20235" << "";
        QTest::newRow("AAAAMM longo") << "AAAAMM" << "2023055" << "";
        QTest::newRow("AAAAMM com letra") << "AAAAMM" << "2023O5" << "";
        // Six characters long, and a plain number conversion would read "+5" as 5, so each
        // character has to be checked as a digit.
        QTest::newRow("AAAAMM com sinal") << "AAAAMM" << "2023+5" << "";
        QTest::newRow("AAAAMM com brancos") << "AAAAMM" << " 202305" << "";
        // The length is right but the year is 999, below the lowest one accepted.
        QTest::newRow("AAAAMM ano 0999") << "AAAAMM" << "099905" << "";
        QTest::newRow("AAAAMM vazio") << "AAAAMM" << "" << "";

        QTest::newRow("MM/AAAA") << "MM/AAAA" << "05/2023" << "202305";
        QTest::newRow("M/AAAA") << "MM/AAAA" << "5/2023" << "202305";
        QTest::newRow("MM/AAAA mês 0") << "MM/AAAA" << "0/2023" << "";
        QTest::newRow("MM/AAAA mês 13") << "MM/AAAA" << "13/2023" << "";
        // The month is limited by its length as well as its value: "005" is 5, yet it is refused.
        QTest::newRow("MM/AAAA mês de três dígitos") << "MM/AAAA" << "005/2023" << "";
        QTest::newRow("MM/AAAA ano curto") << "MM/AAAA" << "05/23" << "";
        QTest::newRow("MM/AAAA data") << "MM/AAAA" << "01/05/2023" << "";
        QTest::newRow("MM/AAAA sem barra") << "MM/AAAA" << "052023" << "";
        QTest::newRow("MM/AAAA mês sem número") << "MM/AAAA" << "/2023" << "";
        QTest::newRow("MM/AAAA com letra") << "MM/AAAA" << "O5/2023" << "";
        QTest::newRow("MM/AAAA com brancos") << "MM/AAAA" << "05/2023 " << "";
        // These are decimal digits in Unicode, and QChar::isDigit accepts them, so the reader has
        // to compare with '0' to '9' instead.
        QTest::newRow("MM/AAAA dígitos árabes") << "MM/AAAA" << QStringLiteral("05/\u0662\u0660\u0662\u0663") << "";

        QTest::newRow("yyyy/mm") << "yyyy/mm" << "2023/05" << "202305";
        QTest::newRow("yyyy/m") << "yyyy/mm" << "2023/5" << "202305";
        QTest::newRow("yyyy/mm mês 13") << "yyyy/mm" << "2023/13" << "";
        // The two slash forms are not interchangeable; reading one with the other's reader must
        // fail rather than swap year and month.
        QTest::newRow("yyyy/mm invertido") << "yyyy/mm" << "05/2023" << "";

        QTest::newRow("digitada") << "digitada" << "2023|05" << "202305";
        QTest::newRow("digitada mês 5") << "digitada" << "2023|5" << "202305";
        // Spaces and tabs around each part are dropped, as the user may type them. Inside a number
        // they are not, which is why "20 23" is refused further down.
        QTest::newRow("digitada com brancos") << "digitada" << " 2023 |\t5 " << "202305";
        QTest::newRow("digitada mês 0") << "digitada" << "2023|0" << "";
        QTest::newRow("digitada mês 00") << "digitada" << "2023|00" << "";
        QTest::newRow("digitada mês 13") << "digitada" << "2023|13" << "";
        QTest::newRow("digitada mês 005") << "digitada" << "2023|005" << "";
        QTest::newRow("digitada mês negativo") << "digitada" << "2023|-5" << "";
        QTest::newRow("digitada mês com sinal") << "digitada" << "2023|+5" << "";
        QTest::newRow("digitada mês vazio") << "digitada" << "2023|" << "";
        QTest::newRow("digitada ano curto") << "digitada" << "23|05" << "";
        QTest::newRow("digitada ano com zero à frente") << "digitada" << "0999|05" << "";
        QTest::newRow("digitada ano com letras") << "digitada" << "abcd|05" << "";
        QTest::newRow("digitada ano vazio") << "digitada" << "|05" << "";
        QTest::newRow("digitada espaço no meio") << "digitada" << "20 23|05" << "";
    }
    void le()
    {
        QFETCH(QString, forma);
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        // Stays empty unless a reader fills it. The last branch takes any other name of a form as
        // the typed one, so a misspelt form in the table would go there.
        std::optional<Competencia> c;
        if (forma == QLatin1String("AAAAMM")) c = Competencia::doAnoMes(texto);
        else if (forma == QLatin1String("MM/AAAA")) c = Competencia::doMesAno(texto);
        else if (forma == QLatin1String("yyyy/mm")) c = Competencia::doAnoBarraMes(texto);
        else c = Competencia::digitada(texto.section(u'|', 0, 0), texto.section(u'|', 1));
        // lida turns a refusal into an empty text, so one comparison serves both outcomes.
        QCOMPARE(lida(c), esperado);
    }

    // One period in every form, read back from each.
    void escreve_data()
    {
        QTest::addColumn<int>("ano");
        QTest::addColumn<int>("mes");
        QTest::addColumn<int>("inteiro");
        QTest::addColumn<QString>("anoMes");
        QTest::addColumn<QString>("mesAno");
        QTest::addColumn<QString>("anoBarraMes");
        // January and September need the leading zero, December and October must not get one, and
        // 1000 and 9999 are the two ends of the accepted years.
        QTest::newRow("janeiro") << 2024 << 1 << 202401 << "202401" << "01/2024" << "2024/01";
        QTest::newRow("dezembro") << 2023 << 12 << 202312 << "202312" << "12/2023" << "2023/12";
        QTest::newRow("primeiro ano") << 1000 << 9 << 100009 << "100009" << "09/1000" << "1000/09";
        QTest::newRow("último ano") << 9999 << 10 << 999910 << "999910" << "10/9999" << "9999/10";
    }
    void escreve()
    {
        QFETCH(int, ano);
        QFETCH(int, mes);
        QFETCH(int, inteiro);
        QFETCH(QString, anoMes);
        QFETCH(QString, mesAno);
        QFETCH(QString, anoBarraMes);
        const std::optional<Competencia> c = Competencia::de(ano, mes);
        // Must come before the uses of c below, since reading an empty optional is undefined; a
        // failure here leaves the function.
        QVERIFY(c);
        QCOMPARE(c->ano(), ano);
        QCOMPARE(c->mes(), mes);
        QCOMPARE(c->inteiro(), inteiro);
        QCOMPARE(c->anoMes(), anoMes);
        QCOMPARE(c->mesAno(), mesAno);
        QCOMPARE(c->anoBarraMes(), anoBarraMes);
        QCOMPARE(c->textoAno() + c->textoMes(), anoMes);
        QCOMPARE(Competencia::mesAnoDe(anoMes), mesAno);
        // Two optionals are compared, so a reader that refuses the text fails here too, not only
        // one that returns another period.
        QCOMPARE(Competencia::doInteiro(inteiro), c);
        QCOMPARE(Competencia::doAnoMes(anoMes), c);
        QCOMPARE(Competencia::doMesAno(mesAno), c);
        QCOMPARE(Competencia::doAnoBarraMes(anoBarraMes), c);
        QCOMPARE(Competencia::digitada(c->textoAno(), c->textoMes()), c);
        // The same month without its leading zero, 1 for January, has to give the same period.
        QCOMPARE(Competencia::digitada(c->textoAno(), QString::number(mes)), c);
    }

    void recusaValores_data()
    {
        QTest::addColumn<int>("ano");
        QTest::addColumn<int>("mes");
        QTest::newRow("mês 0") << 2023 << 0;
        QTest::newRow("mês 13") << 2023 << 13;
        QTest::newRow("mês negativo") << 2023 << -1;
        QTest::newRow("ano de três dígitos") << 999 << 5;
        QTest::newRow("ano de cinco dígitos") << 10000 << 5;
    }
    void recusaValores()
    {
        QFETCH(int, ano);
        QFETCH(int, mes);
        QVERIFY(!Competencia::de(ano, mes));
        // The same pair packed into one integer. Month 0 gives 202300, and month -1 gives 202299,
        // which reads as month 99 of 2022: still no period, so the negative month does not slip
        // through as another date.
        QVERIFY(!Competencia::doInteiro(ano * 100 + mes));
    }

    void recusaInteiros_data()
    {
        // Splitting by hundreds explains the refusals: 2023 would be month 23 of year 20, and
        // 2023051 would be month 51 of year 20230.
        QTest::addColumn<int>("inteiro");
        QTest::newRow("zero") << 0;
        QTest::newRow("negativo") << -202305;
        QTest::newRow("só o ano") << 2023;
        QTest::newRow("mês 00") << 202300;
        QTest::newRow("mês 13") << 202313;
        QTest::newRow("sete dígitos") << 2023051;
    }
    void recusaInteiros()
    {
        QFETCH(int, inteiro);
        QVERIFY(!Competencia::doInteiro(inteiro));
    }

    // The stored text is shown as it is, even when it is no period.
    void mesAnoDoTextoGuardado_data()
    {
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("período") << "202305" << "05/2023";
        // mesAnoDe only moves pieces: what follows the fourth character, a slash, then the first
        // four. An empty text leaves the slash alone, and "2023" has nothing to put before it.
        // Month 13, which doAnoMes refuses, is shown as stored so that the user can see the bad
        // value.
        QTest::newRow("vazio") << "" << "/";
        QTest::newRow("mês 13") << "202313" << "13/2023";
        QTest::newRow("curto") << "2023" << "/2023";
    }
    void mesAnoDoTextoGuardado()
    {
        QFETCH(QString, guardado);
        QFETCH(QString, mostrado);
        QCOMPARE(Competencia::mesAnoDe(guardado), mostrado);
    }

    void meses_data()
    {
        QTest::addColumn<QString>("de");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("para");
        QTest::newRow("seguinte") << "202305" << 1 << "202306";
        QTest::newRow("seguinte na virada do ano") << "202312" << 1 << "202401";
        QTest::newRow("anterior na virada do ano") << "202401" << -1 << "202312";
        QTest::newRow("anterior") << "202403" << -1 << "202402";
        QTest::newRow("nenhum") << "202403" << 0 << "202403";
        // Counting months from year 0, January 2026 is 2026 * 12 + 0 = 24312. Thirteen less is
        // 24299, which is 2024 * 12 + 11, so December 2024: two year ends crossed in one step.
        QTest::newRow("treze para trás") << "202601" << -13 << "202412";
        QTest::newRow("sessenta para a frente") << "202106" << 60 << "202606";
        // Whole years from December are a case of their own, because the month must stay 12 and
        // not turn into 0 of the next year.
        QTest::newRow("doze para a frente") << "202312" << 12 << "202412";
    }
    void meses()
    {
        QFETCH(QString, de);
        QFETCH(int, n);
        QFETCH(QString, para);
        // Dereferenced without a check, so the rows of this table must hold valid periods.
        const Competencia a = *Competencia::doAnoMes(de);
        const Competencia b = *Competencia::doAnoMes(para);
        QCOMPARE(a.somaMeses(n), b);
        // Each row is tested in both directions: adding -n must lead back, and the distance
        // changes sign with the direction. Moves across a year end are thus covered forwards and
        // backwards.
        QCOMPARE(b.somaMeses(-n), a);
        QCOMPARE(a.mesesAte(b), n);
        QCOMPARE(b.mesesAte(a), -n);
        // seguinte and anterior are one-month moves and have to agree with somaMeses(1) and
        // somaMeses(-1), so only the rows one month apart reach them.
        if (n == 1) {
            QCOMPARE(a.seguinte(), b);
            QCOMPARE(b.anterior(), a);
        }
        if (n == -1) {
            QCOMPARE(a.anterior(), b);
            QCOMPARE(b.seguinte(), a);
        }
    }

    // Ordered by year, then month, as the "AAAAMM" texts compare.
    void ordem_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::newRow("mês") << "202305" << "202306";
        // 12 is greater than 1, so comparing the months first would put these two the wrong way
        // round.
        QTest::newRow("ano vence o mês") << "202312" << "202401";
        QTest::newRow("dezembro antes de janeiro seguinte") << "199912" << "200001";
        QTest::newRow("um ano") << "202305" << "202405";
    }
    void ordem()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        const Competencia x = *Competencia::doAnoMes(a), y = *Competencia::doAnoMes(b);
        QVERIFY(x < y);
        QVERIFY(y > x);
        // The operators are checked one by one, so that none of them contradicts the others for
        // the same pair.
        QVERIFY(x <= y && x != y);
        QVERIFY(x == *Competencia::doAnoMes(a));
        // The integer and the text sort like the period because the month takes two places in
        // both: 202312 comes before 202401. Without the zero, "20239" would sort after "202310".
        QVERIFY(x.inteiro() < y.inteiro());
        QVERIFY(x.anoMes() < y.anoMes());
    }
};

QTEST_GUILESS_MAIN(TstCompetencia)
#include "tst_competencia.moc"
