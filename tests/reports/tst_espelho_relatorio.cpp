// The printed mirror of the retification from a computed mirror: the summary
// page with its chart, a period's screens to key, the marks of missing notes,
// of a period without an extract and of PRESCRITO, the restitution request's
// table, and the same figures in the workbook's sheets.
#include "apoio_relatorios.h"
#include "espelho_exemplo.h"

#include "base/formatos.h"
#include "reports/espelho_grafico.h"
#include "reports/espelho_relatorio.h"
#include "reports/pecas_relatorio.h"
#include "reports/relatorio.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// Expected figures go through the mask that relatorio itself exports, so an expectation built from
// a computed Decimal follows a change of that mask, while the literals such as 13.688,50 do not.
QString v(Decimal d) { return formatos::formata(relatorio::MASCARA_VALOR, d); }

// The page whose text holds `marca`, -1 when none.
int pagina(const QStringList &paginas, const QString &marca)
{
    // Both sides of the match depend on apoio::simples: the markers are written for its output,
    // not for the raw text of the page. The first hit wins, so a period that runs over two pages
    // is found at its heading page.
    for (int i = 0; i < paginas.size(); ++i)
        if (apoio::simples(paginas[i]).contains(marca)) return i;
    // Index 0 is the summary, so callers that test for > 0 reject a missing marker and one that
    // wrongly appears on the summary in a single check.
    return -1;
}

}

// Lets the enum travel through QTest::addColumn and QFETCH in marcasDoGrafico. The macro
// specialises a Qt template, so it has to stay at global scope, outside the unnamed namespace
// above.
Q_DECLARE_METATYPE(espelhoGrafico::Marca)

class TstEspelhoRelatorio : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoTeste> banco;
    int proj = 0;
    // Lives as long as the test object and is shared by all its tests, unlike the database, which
    // is new for each one. Every test therefore writes under its own file names; the directory is
    // deleted with the object.
    QTemporaryDir dir;

    // Writes the mirror with gravaPdf and reads the file back as one text per page, in page order.
    // The figures come from `e`, which the tests build in memory; `proj` must be the project
    // created by init().
    QStringList pdf(const espelho::Espelho &e, const QString &nome)
    {
        const QString arq = dir.filePath(nome);
        espelhoRelatorio::gravaPdf(e, proj, arq);
        return apoio::paginasPdf(arq);
    }

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, so a change one of them
    // makes to the database never reaches the next. The applicant's name and CNPJ set here are the
    // ones the summary page is checked for.
    void init()
    {
        banco = std::make_unique<BancoTeste>();
        proj = apoio::projeto(*banco);
        banco->executa(QStringLiteral("update PERICIA set REQUERENTE = 'AUTO PECAS DOIS IRMAOS LTDA', CNPJ = '11222333000181' "
                                      "where ID = %1").arg(proj));
        apoio::perito(*banco);
    }
    void cleanup() { banco.reset(); }

    // The first page is the summary: the three credits in figures, ICMS
    // apart, the periods counted, the chart's legend with each mark shown.
    void resumoNaPrimeiraPagina()
    {
        // The argument of ano2021 switches the SELIC update on. The updated credit and the
        // PRESCRITO count checked below need it: without the update, January is an ordinary
        // credit, as marcasDoGrafico_data shows.
        const espelho::Espelho e = exemplo::ano2021(true);
        const QStringList pgs = pdf(e, "resumo.pdf");
        // A lower bound and not an exact count, so small changes of layout do not break the test.
        QVERIFY(pgs.size() >= 12);
        const QString p1 = apoio::simples(pgs[0]);
        QVERIFY2(p1.contains(QStringLiteral("RESUMO DO ESPELHO - 01/2021 A 12/2021")), qPrintable(p1));
        QVERIFY(p1.contains(QStringLiteral("REQUERENTE: AUTO PECAS DOIS IRMAOS LTDA")));
        QVERIFY(p1.contains(QStringLiteral("CNPJ: 11.222.333/0001-81")));
        QVERIFY(p1.contains(QStringLiteral("R$ ") + v(e.creditoFederal)));
        QVERIFY(p1.contains(QStringLiteral("R$ ") + v(e.creditoFederalAtualizado)));
        QVERIFY(p1.contains(QStringLiteral("R$ ") + v(e.creditoIcms)));
        QVERIFY(p1.contains(QStringLiteral("CRÉDITO DE ICMS (À PARTE)")));
        // The counts overlap: 10 computed + 2 not computed make the 12 of the range, and the month
        // with missing notes (March) and the PRESCRITO one (January) are already among the 10. The
        // 2 are May, without an extract, and August, to be imported again.
        QVERIFY(p1.contains(QStringLiteral("Períodos: 12 no intervalo, 10 apurados, 2 sem extrato ou não apurados, 1 com "
                                           "notas abaixo do declarado, 1 PRESCRITO.")));
        // The mark for a period whose retification raises what is due is not in this list;
        // periodoSemCredito forces a month into that state and checks its legend there.
        for (const char *legenda : {"crédito federal", "notas abaixo do declarado (faltam XML)", "PRESCRITO (fora dos totais)",
                                    "não apurado: sem extrato ou a importar de novo"})
            QVERIFY2(p1.contains(QString::fromUtf8(legenda)), legenda);
        QVERIFY(p1.contains(QStringLiteral("atualizado pela SELIC até 03/2026")));
        // every period starts after the summary
        QVERIFY(!p1.contains(QStringLiteral("PERÍODO DE APURAÇÃO")));
    }

    // A period's page: the bracket and rates with the effective rate to six
    // decimals, the establishments' buckets with the gap marked, and each
    // screen with the value to key and the qualifiers to tick.
    void periodoComNotasFaltando()
    {
        const espelho::Espelho e = exemplo::ano2021(false);
        const QStringList pgs = pdf(e, "marco.pdf");
        const int i = pagina(pgs, QStringLiteral("PERÍODO DE APURAÇÃO (PA) 03/2021"));
        QVERIFY(i > 0);
        const QString t = apoio::simples(pgs[i]);
        // The periods run in month order from January, so index 2 is March, the month whose page
        // was looked up above.
        const espelho::Periodo &p = e.periodos[2];
        QVERIFY(t.contains(QStringLiteral("RBT12: ") + v(p.rbt12)));
        // Bracket, nominal rate and deduction are what the effective rate derives from: (RBT12 x
        // nominal rate - deduction) / RBT12. With the RBT12 of 528.600,95 used in tst_espelho.cpp,
        // 50.217,09 - 13.860,00 = 36.357,09, and divided by 528.600,95 that gives 6,877984%.
        QVERIFY(t.contains(QStringLiteral("FAIXA: 3ª (Anexo I 2018)")));
        QVERIFY(t.contains(QStringLiteral("ALÍQ. NOMINAL: 9,50%")));
        QVERIFY(t.contains(QStringLiteral("DEDUÇÃO: 13.860,00")));
        QVERIFY(t.contains(QStringLiteral("ALÍQ. EFETIVA: ") + formatos::formata(QStringLiteral("0.000000"), p.enquadramento->aliquotaEfetiva) + u'%'));
        QVERIFY(t.contains(QStringLiteral("DAS Nº: ") + p.das));
        QVERIFY(t.contains(QStringLiteral("PAGAMENTO: 20/04/2021")));
        // the second establishment: notes 13.688,50, declared 16.188,50
        QVERIFY2(t.contains(QStringLiteral("11.222.333/0002-62 8.000,00 500,50 4.200,00 988,00 13.688,50 16.188,50 2.500,00")), qPrintable(t));
        // 16.188,50 declared - 13.688,50 in the notes = 2.500,00. The notes' figure is the sum of
        // the four buckets: 8.000,00 + 500,50 + 4.200,00 + 988,00.
        QVERIFY(t.contains(QStringLiteral("FALTAM ARQUIVOS XML 11.222.333/0002-62: notas 13.688,50 < extrato 16.188,50: 2.500,00 digitados em A")));
        // The bucket totals are those of the notes alone: A stays at 28.300,00 without the
        // 2.500,00 gap, which appears only in the last column. The sum 77.114,50 plus the gap
        // gives the declared 79.614,50.
        QVERIFY(t.contains(QStringLiteral("TOTAL 28.300,00 1.626,50 34.200,00 12.988,00 77.114,50 79.614,50 2.500,00")));
        // what to key: "Sem" with the gap added to A, "Com" in three parcels
        QVERIFY(t.contains(QStringLiteral("ESTABELECIMENTO 2 - CNPJ 11.222.333/0002-62")));
        // The gap goes into A, the bucket without qualifiers, so revenue that no note supports is
        // taxed in full and yields no credit. The two screens together must return to the
        // declaration: 10.500,00 + 5.688,50 = 16.188,50.
        QVERIFY(t.contains(QStringLiteral("RECEITA A INFORMAR: 10.500,00 (notas A 8.000,00 + falta de notas 2.500,00)")));
        QVERIFY(t.contains(QStringLiteral("RECEITA A INFORMAR: 5.688,50 em 3 parcelas:")));
        // Parcels are numbered by their position on the screen, in bucket order. B ticks only the
        // ICMS qualifier, C only the PIS and COFINS one and D both; swapping the ticks of two
        // parcels would move the exemption to the wrong revenue.
        QVERIFY(t.contains(QStringLiteral("PARCELA 1 (B) 500,50 [X] ICMS: substituição tributária [ ] PIS e COFINS: tributação monofásica")));
        QVERIFY(t.contains(QStringLiteral("PARCELA 2 (C) 4.200,00 [ ] ICMS: substituição tributária [X] PIS e COFINS: tributação monofásica")));
        QVERIFY(t.contains(QStringLiteral("PARCELA 3 (D) 988,00 [X] ICMS: substituição tributária [X] PIS e COFINS: tributação monofásica")));
        QVERIFY(t.contains(QStringLiteral("ATIVIDADE: Revenda de mercadorias, exceto para o exterior - Com substituição")));
        // per tax, and the credits: ICMS apart
        const espelho::Tributos d = p.diferenca();
        // The columns are declared, recalculated and difference, in that order, so a positive last
        // figure is tax declared in excess.
        QVERIFY(t.contains(QStringLiteral("COFINS %1 %2 %3").arg(v(p.declarado.de(anexoI::Tributo::Cofins)),
                                                                v(p.recalculado.de(anexoI::Tributo::Cofins)),
                                                                v(d.de(anexoI::Tributo::Cofins)))));
        QVERIFY(t.contains(QStringLiteral("CRÉDITO FEDERAL (COFINS + PIS), do pedido de restituição: ") + v(p.creditoFederal)));
        QVERIFY(t.contains(QStringLiteral("CRÉDITO DE ICMS (à parte: pedido ao estado, não somado ao federal): ") + v(p.creditoIcms)));
    }

    // Periods not computed are listed with what to do; notes above the
    // declaration are said plainly; the closing table has a row per period,
    // PRESCRITO out of its totals, which are the summary's.
    void semExtratoEPedido()
    {
        const espelho::Espelho e = exemplo::ano2021(true);
        const QStringList pgs = pdf(e, "pedido.pdf");
        // The state is part of the marker, so finding the page already proves that the heading
        // carries it. August below is looked up the same way.
        const int maio = pagina(pgs, QStringLiteral("PERÍODO DE APURAÇÃO (PA) 05/2021 SEM EXTRATO"));
        QVERIFY(maio > 0);
        QVERIFY(apoio::simples(pgs[maio]).contains(QStringLiteral("Sem extrato do PGDAS-D importado: importe o extrato")));
        const int agosto = pagina(pgs, QStringLiteral("PERÍODO DE APURAÇÃO (PA) 08/2021 NÃO APURADO"));
        QVERIFY(agosto > 0);
        QVERIFY(apoio::simples(pgs[agosto]).contains(QStringLiteral("37 itens do mês sem o estabelecimento e o ICMS-ST.")));
        const int outubro = pagina(pgs, QStringLiteral("PERÍODO DE APURAÇÃO (PA) 10/2021"));
        // 64.126,00 in the notes - 62.326,00 declared = 1.800,00. Unlike missing notes, this
        // excess is not evened out in bucket A: the tax is computed on the notes as they stand.
        QVERIFY(apoio::simples(pgs[outubro]).contains(QStringLiteral("NOTAS ACIMA DO DECLARADO 11.222.333/0001-81: notas 64.126,00 > extrato 62.326,00 (1.800,00 não "
                                                                                "declarados): calculado sobre as notas, a retificação aumenta o devido")));
        const int janeiro = pagina(pgs, QStringLiteral("PERÍODO DE APURAÇÃO (PA) 01/2021"));
        // From 02/2021 to 03/2026 there are 61 months, one more than the limit. A payment in
        // 03/2021 would be exactly 60 months old, and the text asks for more than 60.
        QVERIFY(apoio::simples(pgs[janeiro]).contains(QStringLiteral("SELIC ATÉ 03/2026: pago em 02/2021, mais de 60 meses antes: PRESCRITO")));

        const int ped = pagina(pgs, QStringLiteral("PEDIDO DE RESTITUIÇÃO DO SIMPLES NACIONAL"));
        QVERIFY(ped > outubro);
        // The table may continue on later pages, so everything from its first page to the end of
        // the document is joined before rows and totals are searched.
        QString t;
        for (int i = ped; i < pgs.size(); ++i) t += apoio::simples(pgs[i]) + u' ';
        QVERIFY(t.contains(QStringLiteral("05/2021 SEM EXTRATO")));
        QVERIFY(t.contains(QStringLiteral("08/2021 REIMPORTAR")));
        const espelho::Periodo &jan = e.periodos[0];
        // A PRESCRITO period keeps its DAS number and its figures in its row; what it loses is its
        // place in the totals checked below.
        QVERIFY(t.contains(QStringLiteral("01/2021 %1 %2").arg(jan.das, v(jan.diferenca().de(anexoI::Tributo::Cofins)))));
        QVERIFY(t.contains(QStringLiteral(" PRESCRITO")));
        const espelho::Periodo &fev = e.periodos[1];
        // February is followed across the whole row: DAS number, COFINS, PIS, their sum as federal
        // credit, SELIC rate and updated credit.
        QVERIFY(t.contains(QStringLiteral("02/2021 %1 %2 %3 %4 %5 %6")
                               .arg(fev.das, v(fev.diferenca().de(anexoI::Tributo::Cofins)), v(fev.diferenca().de(anexoI::Tributo::Pis)),
                                    v(fev.creditoFederal), formatos::formata(relatorio::MASCARA_VALOR, fev.selic),
                                    v(fev.creditoFederalAtualizado))));
        // The COFINS and PIS totals are summed again here from the periods, leaving out those not
        // computed or PRESCRITO, while the two credit totals are taken from the mirror. The filter
        // does not look at the sign of the credit, so it matches the table only while no period it
        // counts has a credit of zero or less; periodoSemCredito covers that case.
        QVERIFY2(t.contains(QStringLiteral("TOTAL ") + QStringLiteral("%1 %2 %3 %4").arg(v([&] {
                                                                   Decimal s;
                                                                   for (const auto &p : e.periodos)
                                                                       if (p.apurado() && !p.prescrito) s += p.diferenca().de(anexoI::Tributo::Cofins);
                                                                   return s;
                                                               }()),
                                                               v([&] {
                                                                   Decimal s;
                                                                   for (const auto &p : e.periodos)
                                                                       if (p.apurado() && !p.prescrito) s += p.diferenca().de(anexoI::Tributo::Pis);
                                                                   return s;
                                                               }()),
                                                               v(e.creditoFederal), v(e.creditoFederalAtualizado))),
                 qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("assinatura profissional")));
        QVERIFY(t.contains(QStringLiteral("MARIA DA SILVA")));
    }

    // The workbook: the summary with the totals and one row per month (the
    // chart's data) and a native chart coloured per month; the establishments
    // with the gap marked and the period without an extract; what to key; the
    // restitution request's totals.
    void planilha()
    {
        const espelho::Espelho e = exemplo::ano2021(true);
        const QString arq = dir.filePath(QStringLiteral("espelho.xlsx"));
        espelhoRelatorio::gravaXlsx(e, proj, arq);
        // Sheets are read by position: 1 is the summary, 3 the establishments, 4 the screens to
        // key and 6 the request. A sheet inserted before one of these shifts the numbers used
        // throughout the tests of this class.
        const auto resumo = apoio::celulas(arq, 1);
        // Finds the cell that holds the label and steps `colunas` cells to the right. A reference
        // that is not in the map gives a default Celula instead of failing here, so a wrong offset
        // shows up in the comparison that follows.
        auto numeroAoLado = [](const QMap<QString, apoio::Celula> &cs, const QString &rotulo, int colunas) {
            QString ref = apoio::onde(cs, rotulo);
            for (int i = 0; i < colunas; ++i) ref = apoio::aDireita(ref);
            return cs.value(ref);
        };
        QCOMPARE(numeroAoLado(resumo, QStringLiteral("CRÉDITO FEDERAL (COFINS + PIS)"), 2).valor.toDouble(), e.creditoFederal.paraDouble());
        // Converting to double would also succeed on a figure written as text; this checks that
        // the cell is a real number, which the workbook can add up.
        QVERIFY(numeroAoLado(resumo, QStringLiteral("CRÉDITO FEDERAL (COFINS + PIS)"), 2).numero);
        QCOMPARE(numeroAoLado(resumo, QStringLiteral("CRÉDITO FEDERAL ATUALIZADO PELA SELIC ATÉ 03/2026"), 2).valor.toDouble(),
                 e.creditoFederalAtualizado.paraDouble());
        QCOMPARE(numeroAoLado(resumo, QStringLiteral("CRÉDITO DE ICMS (À PARTE: PEDIDO AO ESTADO, NÃO SOMADO AO FEDERAL)"), 2).valor.toDouble(),
                 e.creditoIcms.paraDouble());
        const QString mar = apoio::onde(resumo, QStringLiteral("03/2021"));
        QVERIFY(!mar.isEmpty());
        QCOMPARE(resumo.value(apoio::aDireita(mar)).valor, espelho::FALTAM_XML);
        QCOMPARE(resumo.value(apoio::aDireita(apoio::onde(resumo, QStringLiteral("05/2021")))).valor, espelho::SEM_EXTRATO);
        QCOMPARE(resumo.value(apoio::aDireita(apoio::onde(resumo, QStringLiteral("01/2021")))).valor, consolidado::PRESCRITO);
        QString erro;
        const QString grafico = QString::fromUtf8(apoio::entradaZip(arq, QStringLiteral("xl/charts/chart1.xml"), &erro));
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        QVERIFY(grafico.contains(QStringLiteral("<c:barChart>")));
        // In the chart's XML each c:dPt overrides the format of one point, so twelve of them mean
        // that every month has a colour of its own, those not computed included.
        QCOMPARE(grafico.count(QStringLiteral("<c:dPt>")), 12);
        // The series refers to cells of the summary sheet, so the native chart draws the figures
        // in the rows checked above and not a separate copy of them.
        QVERIFY(grafico.contains(QStringLiteral("Resumo!$A$")));

        const auto est = apoio::celulas(arq, 3);
        const QString falta = apoio::onde(est, espelho::FALTAM_XML);
        QVERIFY(!falta.isEmpty());
        // Dropping the first character of a reference such as I7 leaves its row number. This works
        // only for columns with a single letter, A to Z, and the same shortcut is used for the
        // other sheets.
        const QString linha = falta.mid(1);
        QCOMPARE(est.value(QStringLiteral("A") + linha).valor, QStringLiteral("03/2021"));
        QCOMPARE(est.value(QStringLiteral("B") + linha).valor, QStringLiteral("11.222.333/0002-62"));
        QCOMPARE(est.value(QStringLiteral("G") + linha).valor.toDouble(), 13688.5);
        QCOMPARE(est.value(QStringLiteral("H") + linha).valor.toDouble(), 16188.5);
        QCOMPARE(est.value(QStringLiteral("I") + linha).valor.toDouble(), 2500.0);
        QVERIFY(est.value(QStringLiteral("I") + linha).formatoMoeda);
        QVERIFY(!apoio::onde(est, espelho::SEM_EXTRATO).isEmpty());

        const auto telas = apoio::celulas(arq, 4);
        int parcelas = 0, marcadasIcms = 0;
        for (auto it = telas.cbegin(); it != telas.cend(); ++it) {
            // Every parcel has a row of its own that repeats the activity, so counting the
            // activity's name counts parcels and not screens.
            if (it->valor == espelho::ATIVIDADE_COM) ++parcelas;
            if (it.key().startsWith(u'G') && it->valor == QStringLiteral("SIM")) ++marcadasIcms;
        }
        // ten computed months, two establishments, three parcels each; B and D tick ICMS
        QCOMPARE(parcelas, 60);
        QCOMPARE(marcadasIcms, 40);

        const auto ped = apoio::celulas(arq, 6);
        const QString total = apoio::onde(ped, QStringLiteral("TOTAL"));
        QCOMPARE(ped.value(QStringLiteral("E") + total.mid(1)).valor.toDouble(), e.creditoFederal.paraDouble());
        QCOMPARE(ped.value(QStringLiteral("G") + total.mid(1)).valor.toDouble(), e.creditoFederalAtualizado.paraDouble());
    }

    // A period whose retification raises the PIS and COFINS due is no
    // restitution: said on its page, marked on the chart, grey and out of the
    // request's totals, which stay the mirror's own.
    void periodoSemCredito()
    {
        espelho::Espelho e = exemplo::ano2021(false);
        espelho::Periodo &out = e.periodos[9];
        // Recalculated COFINS 700,00 above the declared one makes its difference exactly -700,00.
        // The credit becomes negative only if the PIS difference is smaller than 700,00, which the
        // QVERIFY below confirms before anything is printed.
        out.recalculado.de(anexoI::Tributo::Cofins) = out.declarado.de(anexoI::Tributo::Cofins) + exemplo::dec("700");
        const espelho::Tributos d = out.diferenca();
        // The credit is a stored field and does not follow the change to `recalculado`, so it is
        // derived again by hand; otherwise the report would receive a period that contradicts
        // itself.
        out.creditoFederal = d.de(anexoI::Tributo::Pis) + d.de(anexoI::Tributo::Cofins);
        QVERIFY(out.creditoFederal < Decimal());
        // The mirror's total still includes October's old credit. It is rebuilt from the computed
        // periods with a credit above zero, and the COFINS total is gathered under the same
        // condition for the request's table. PRESCRITO needs no test here, because this mirror has
        // no SELIC update.
        e.creditoFederal = Decimal();
        Decimal cofins;
        for (const espelho::Periodo &p : e.periodos)
            if (p.apurado() && p.creditoFederal > Decimal()) {
                e.creditoFederal += p.creditoFederal;
                cofins += p.diferenca().de(anexoI::Tributo::Cofins);
            }
        QCOMPARE(espelhoGrafico::barras(e)[9].marca, espelhoGrafico::Marca::APagar);
        const QStringList pgs = pdf(e, "sem_credito.pdf");
        QVERIFY(apoio::simples(pgs[0]).contains(QStringLiteral("a pagar: retificação aumenta o devido")));
        const int outubro = pagina(pgs, QStringLiteral("PERÍODO DE APURAÇÃO (PA) 10/2021"));
        // Two pages are joined because the sentence may fall after a page break. The negative
        // credit is printed without its sign, since the words already say that the tax increases.
        QVERIFY(apoio::simples(pgs.mid(outubro, 2).join(u' '))
                    .contains(QStringLiteral("A retificação deste período aumenta o PIS e a COFINS devidos em ") + v(-out.creditoFederal)));
        QString t;
        for (int i = pagina(pgs, QStringLiteral("PEDIDO DE RESTITUIÇÃO DO SIMPLES NACIONAL")); i < pgs.size(); ++i) t += apoio::simples(pgs[i]) + u' ';
        QVERIFY(t.contains(QStringLiteral("10/2021 %1 %2").arg(out.das, v(d.de(anexoI::Tributo::Cofins)))));
        QVERIFY(t.contains(QStringLiteral("%1 SEM CRÉDITO").arg(v(out.creditoFederal))));
        QVERIFY2(t.contains(QStringLiteral("cuja retificação não reduz o PIS e a COFINS (10/2021)")), qPrintable(t.right(700)));
        QVERIFY2(t.contains(QStringLiteral("TOTAL %1").arg(v(cofins))), qPrintable(t));
        // Without the SELIC update the federal credit is the last figure of the total row, so the
        // note on the grey rows follows it directly. An extra column after it would break this
        // match.
        QVERIFY(t.contains(v(e.creditoFederal) + QStringLiteral(" Em cinza")));

        const QString arq = dir.filePath(QStringLiteral("sem_credito.xlsx"));
        espelhoRelatorio::gravaXlsx(e, proj, arq);
        const auto ped = apoio::celulas(arq, 6);
        const QString linha = apoio::onde(ped, QStringLiteral("10/2021")).mid(1);
        QCOMPARE(ped.value(QStringLiteral("F") + linha).valor, QStringLiteral("SEM CRÉDITO"));
        QCOMPARE(ped.value(QStringLiteral("E") + apoio::onde(ped, QStringLiteral("TOTAL")).mid(1)).valor.toDouble(),
                 e.creditoFederal.paraDouble());
    }

    // Items whose document names no establishment are listed as such; an
    // activity of the extract that is not resale is keyed again as declared,
    // with no bucket and no qualifiers, on the page and in the sheet.
    void atividadeMantidaESemEstabelecimento()
    {
        espelho::Espelho e = exemplo::ano2021(false);
        // A reference, so the edits below change the mirror that is printed. Index 3 is April.
        espelho::Periodo &abril = e.periodos[3];
        abril.itensSemEstabelecimento = 4;
        // An empty CNPJ is how the mirror represents the establishment that the documents do not
        // name; the report has to print a label in its place, on the page and in both sheets.
        abril.estabelecimentos[1].cnpj.clear();
        espelho::Tela servico;
        servico.mantida = true;
        servico.atividade = QStringLiteral("Prestação de serviços não relacionados nos §§ 5º-B a 5º-E do art. 18");
        servico.receita = exemplo::dec("1500");
        abril.estabelecimentos[0].telas << servico;
        // Kept in step with the screen added above: the screen prints its own revenue, while the
        // remark on other activities gives the amount for the whole establishment.
        abril.estabelecimentos[0].receitaOutras = servico.receita;
        const QStringList pgs = pdf(e, "abril.pdf");
        const int i = pagina(pgs, QStringLiteral("PERÍODO DE APURAÇÃO (PA) 04/2021"));
        const QString t = apoio::simples(pgs.mid(i, 2).join(u' '));
        QVERIFY(t.contains(QStringLiteral("ESTABELECIMENTO 2 - NÃO IDENTIFICADO")));
        QVERIFY(t.contains(QStringLiteral("NÃO IDENTIFICADO 8.000,00 500,50")));
        QVERIFY(t.contains(QStringLiteral("4 itens de documentos que não indicam o estabelecimento da empresa")));
        QVERIFY(t.contains(QStringLiteral("ATIVIDADE: Prestação de serviços não relacionados")));
        QVERIFY(t.contains(QStringLiteral("RECEITA A INFORMAR: 1.500,00 como declarada no extrato (não é revenda no país)")));
        QVERIFY(t.contains(QStringLiteral("11.222.333/0001-81: 1.500,00 de outras atividades do extrato")));

        const QString arq = dir.filePath(QStringLiteral("abril.xlsx"));
        espelhoRelatorio::gravaXlsx(e, proj, arq);
        const auto telas = apoio::celulas(arq, 4);
        const QString ref = apoio::onde(telas, servico.atividade);
        QVERIFY(!ref.isEmpty());
        const QString linha = ref.mid(1);
        QCOMPARE(telas.value(QStringLiteral("A") + linha).valor, QStringLiteral("04/2021"));
        QCOMPARE(telas.value(QStringLiteral("B") + linha).valor, QStringLiteral("11.222.333/0001-81"));
        // The map has no entry at all for the bucket column in this row: a kept activity belongs
        // to none of the four buckets, so the cell is left out and not filled with a letter or a
        // zero.
        QVERIFY(!telas.contains(QStringLiteral("E") + linha));
        QCOMPARE(telas.value(QStringLiteral("F") + linha).valor.toDouble(), 1500.0);
        QVERIFY(!apoio::onde(telas, QStringLiteral("NÃO IDENTIFICADO")).isEmpty());
        QVERIFY(!apoio::onde(apoio::celulas(arq, 3), QStringLiteral("NÃO IDENTIFICADO")).isEmpty());
    }

    // The chart's marks from the periods.
    void marcasDoGrafico_data()
    {
        QTest::addColumn<int>("mes");
        QTest::addColumn<bool>("selic");
        QTest::addColumn<espelhoGrafico::Marca>("marca");
        QTest::newRow("apurado") << 2 << false << espelhoGrafico::Marca::Credito;
        QTest::newRow("notas faltando") << 3 << false << espelhoGrafico::Marca::FaltamNotas;
        QTest::newRow("sem extrato") << 5 << false << espelhoGrafico::Marca::NaoApurado;
        QTest::newRow("a reimportar") << 8 << true << espelhoGrafico::Marca::NaoApurado;
        // January appears twice to show that the mark depends on the update: the deadline is
        // counted back from the SELIC month, so without one the same period is drawn as an
        // ordinary credit.
        QTest::newRow("prescrito com SELIC") << 1 << true << espelhoGrafico::Marca::Prescrito;
        QTest::newRow("sem SELIC não há prazo") << 1 << false << espelhoGrafico::Marca::Credito;
    }
    void marcasDoGrafico()
    {
        QFETCH(int, mes);
        QFETCH(bool, selic);
        QFETCH(espelhoGrafico::Marca, marca);
        const espelho::Espelho e = exemplo::ano2021(selic);
        const QList<espelhoGrafico::Barra> bs = espelhoGrafico::barras(e);
        // Periods that were not computed get a bar too, which keeps bars and periods aligned and
        // lets mes - 1 index both lists.
        QCOMPARE(bs.size(), 12);
        const espelhoGrafico::Barra &b = bs[mes - 1];
        QCOMPARE(b.marca, marca);
        QCOMPARE(b.mes, QStringLiteral("%1/2021").arg(mes, 2, 10, QLatin1Char('0')));
        const espelho::Periodo &p = e.periodos[mes - 1];
        // The height expected is zero for a period not computed, the updated credit where the
        // update was asked for and done, and the plain credit otherwise.
        QCOMPARE(b.valor, !p.apurado() ? Decimal() : selic && p.atualizado ? p.creditoFederalAtualizado : p.creditoFederal);

        // the bar is painted in its mark's colour, inside the chart's box
        QImage img(800, 500, QImage::Format_RGB32);
        // A new QImage has undefined contents, so it is filled before painting; leftover pixels
        // could otherwise pass for the bar's colour.
        img.fill(Qt::white);
        QPainter pt(&img);
        espelhoGrafico::pinta(pt, QRectF(0, 0, 800, 500), bs);
        pt.end();
        // The value is zero in this case, so there is no bar to look for.
        if (marca == espelhoGrafico::Marca::NaoApurado) return;
        // Locates the centre of the month's slot. The slots share 800 - 82 = 718 pixels, 59.83
        // each, and start at x = 74; for March that is 74 + 59.83 x 2.5 = 223. These margins must
        // agree with the ones pinta uses, or the scan below runs beside the bar.
        const double faixa = (800 - 82) / 12.0;
        const int x = int(74 + faixa * (mes - 0.5));
        bool achou = false;
        // Goes down that single column and stops at the first pixel within 8 levels of the mark's
        // colour in each channel, so the test does not depend on the height of the bar or on exact
        // colour values.
        for (int y = 0; y < 500 && !achou; ++y) {
            const QColor c = img.pixelColor(x, y);
            achou = qAbs(c.red() - espelhoGrafico::cor(marca).red()) < 8 && qAbs(c.green() - espelhoGrafico::cor(marca).green()) < 8
                    && qAbs(c.blue() - espelhoGrafico::cor(marca).blue()) < 8;
        }
        QVERIFY(achou);
    }

    // A range with nothing computed still prints: the summary with zeros, each
    // period listed as without an extract, the request's table without rows
    // to claim; the file names follow the range and the SELIC month.
    void nadaApurado()
    {
        espelho::Espelho e;
        e.projeto = proj;
        e.de = QStringLiteral("202401");
        e.ate = QStringLiteral("202403");
        e.selicAte = QStringLiteral("202504");
        for (const char *m : {"202401", "202402", "202403"}) {
            // Only the month is set. The test relies on a default Periodo being in the state
            // without an extract, which the count of three below confirms.
            espelho::Periodo p;
            p.anomes = QString::fromLatin1(m);
            e.periodos << p;
        }
        const auto doc = espelhoRelatorio::documento(e, proj, relatorio::TextosPerito{});
        // The name turns each year and month around, 202401 into 01_2024, and the SELIC suffix
        // comes from selicAte even though nothing was updated.
        QCOMPARE(doc->layout().nomeArquivo, QStringLiteral("espelho_01_2024_a_03_2024_selic_04_2025"));
        const QStringList pgs = pdf(e, "vazio.pdf");
        QVERIFY(apoio::simples(pgs[0]).contains(QStringLiteral("R$ 0,00")));
        QString t;
        for (const QString &p : pgs) t += apoio::simples(p) + u' ';
        QCOMPARE(t.count(QStringLiteral("SEM EXTRATO Sem extrato do PGDAS-D importado")), 3);
        // The total follows directly after the last period, with four zeros: COFINS, PIS, credit
        // and updated credit. The fourth column is there because selicAte is set.
        QVERIFY(t.contains(QStringLiteral("03/2024 SEM EXTRATO TOTAL 0,00 0,00 0,00 0,00")));
    }
};

// Provides a main() that creates the application object the painting needs. The moc output is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstEspelhoRelatorio)
#include "tst_espelho_relatorio.moc"
