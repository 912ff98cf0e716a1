// The consolidated claim: one line per month with monophasic items, months
// without rates marked and left out of the grand total, the total adding up
// the printed month values.
#include "apoio_relatorios.h"

#include "reports/consolidado.h"
#include "reports/saida_relatorio.h"

#include <QTemporaryDir>

using namespace relatorio;

class TstConsolidado : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoTeste> banco;
    int proj = 0;

    std::shared_ptr<Documento> prepara(const QString &de, const QString &ate, consolidado::Apuracao *a = nullptr)
    {
        const QStringList d = de.split(u'-'), t = ate.split(u'-');
        relatorio::TextosPerito perito;
        relatorio::setaPerito(perito);
        return consolidado::prepara(proj, d.value(0), d.value(1), t.value(0), t.value(1), perito, a);
    }

    // 2022-12: rates, 2023-01: rates, 2023-02: no rates, 2023-03: only "N",
    // 2023-04: rates whose values round half a cent each.
    void fixture()
    {
        apoio::perito(*banco);
        apoio::aliquota(*banco, proj, "2022", "12", "0.6", "3");
        apoio::item(*banco, proj, "NFE", "202212", "DEZ", "1000");
        apoio::aliquota(*banco, proj, "2023", "01", "0.6", "3");
        apoio::item(*banco, proj, "NFE", "202301", "OLEO", "100");
        apoio::item(*banco, proj, "NFCE", "202301", "FILTRO", "50");
        apoio::item(*banco, proj, "NFE", "202301", "CAMISA", "999", "N");
        apoio::item(*banco, proj, "NFE", "202302", "FEV", "80");
        apoio::aliquota(*banco, proj, "2023", "03", "0.6", "3");
        apoio::item(*banco, proj, "NFE", "202303", "MAR", "70", "N");
        apoio::aliquota(*banco, proj, "2023", "04", "0.65", "3");
        apoio::item(*banco, proj, "NFE", "202304", "ABR", "5");
        apoio::item(*banco, proj, "NFE", "202305", "MAI", "5");
        apoio::aliquota(*banco, proj, "2023", "05", "0.65", "3");
        const int outro = apoio::projeto(*banco);
        apoio::item(*banco, outro, "NFE", "202301", "OUTRO", "5000");
    }

private Q_SLOTS:
    void init()
    {
        banco = std::make_unique<BancoTeste>();
        proj = apoio::projeto(*banco);
    }
    void cleanup() { banco.reset(); }

    void mesesETotal()
    {
        fixture();
        consolidado::Apuracao a;
        const auto doc = prepara("2023-01", "2023-05", &a);
        QVERIFY(doc);
        QVERIFY(banco->gravador.registros.isEmpty());
        // 3.65 x 5 / 100 = 0.1825 is 0,18 in each month; the total is 0,36, the
        // sum of the printed values, not 0,37
        QCOMPARE(consolidado::linhasTsv(a), (QStringList{
                                                 "01/2023\t2\t150,00\t3,00\t0,60\t3,60\t5,40",
                                                 "02/2023\t1\t80,00\t\t\t\tSEM ALÍQUOTA",
                                                 "04/2023\t1\t5,00\t3,00\t0,65\t3,65\t0,18",
                                                 "05/2023\t1\t5,00\t3,00\t0,65\t3,65\t0,18",
                                                 "TOTAL\t4\t160,00\t5,76"}));
        QVERIFY(a.faltaAliquota);

        QStringList detalhes;
        QStringList resumo;
        for (int p = 0; p < doc->paginas(); ++p)
            for (const auto &c : doc->colocacoes(p)) {
                if (c.faixa == Documento::Faixa::Detalhe) detalhes << doc->textos(c, p).join(u'|');
                if (c.faixa == Documento::Faixa::Resumo) resumo = doc->textos(c, p);
            }
        QCOMPARE(detalhes.value(1), QStringLiteral("02/2023|1|80,00||||SEM ALÍQUOTA"));
        QVERIFY(resumo.contains(QStringLiteral("4")));
        QVERIFY(resumo.contains(QStringLiteral("160,00")));
        QVERIFY(resumo.contains(QStringLiteral("5,76")));
    }

    // The PDF and the spreadsheet of the same report.
    void arquivos()
    {
        fixture();
        const auto doc = prepara("2022-12", "2023-02");
        QTemporaryDir dir;
        salvaPdf(*doc, dir.filePath(QStringLiteral("c.pdf")));
        const QString t = apoio::simples(apoio::paginasPdf(dir.filePath(QStringLiteral("c.pdf"))).join(u' '));
        QVERIFY2(t.contains(QStringLiteral("12/2022 1 1.000,00 3,00 0,60 3,60 36,00")), qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("02/2023 1 80,00 SEM ALÍQUOTA")));
        QVERIFY(t.contains(QStringLiteral("TOTAL GERAL 3 1.150,00 41,40")));
        QVERIFY(t.contains(QStringLiteral("PERÍODO: 12/2022 A 02/2023")));
        QVERIFY(t.contains(QStringLiteral("MARIA DA SILVA")));

        salvaExcel(*doc, dir.filePath(QStringLiteral("c.xlsx")));
        const auto cs = apoio::celulas(dir.filePath(QStringLiteral("c.xlsx")));
        const QString dez = apoio::onde(cs, QStringLiteral("12/2022"));
        QVERIFY(!dez.isEmpty());
        QStringList linha;
        QString ref = dez;
        for (int i = 0; i < 7; ++i, ref = apoio::aDireita(ref))
            linha << (cs.value(ref).numero ? QStringLiteral("#") : QString()) + cs.value(ref).valor;
        QCOMPARE(linha, (QStringList{"12/2022", "#1", "#1000", "#3", "#0.6", "#3.6", "#36"}));
        const QString fev = apoio::onde(cs, QStringLiteral("02/2023"));
        QCOMPARE(cs.value(QStringLiteral("G") + fev.mid(1)).valor, QStringLiteral("SEM ALÍQUOTA"));
        const QString total = apoio::onde(cs, QStringLiteral("TOTAL GERAL"));
        QVERIFY(!total.isEmpty());
        // the totals on the row under their caption, each under its column
        const QString linhaTotais = QString::number(total.mid(1).toInt() + 1);
        QCOMPARE(cs.value(QStringLiteral("A") + linhaTotais).valor, QString());
        QCOMPARE(cs.value(QStringLiteral("B") + linhaTotais).valor, QStringLiteral("3"));
        QCOMPARE(cs.value(QStringLiteral("C") + linhaTotais).valor, QStringLiteral("1150"));
        QCOMPARE(cs.value(QStringLiteral("G") + linhaTotais).valor, QStringLiteral("41.4"));
        QCOMPARE(cs.value(QStringLiteral("G") + QString::number(dez.mid(1).toInt() - 1)).valor,
                 QStringLiteral("VALOR A DESONERAR"));
    }

    void periodoInvalido_data()
    {
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("ate");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("vazio") << "-" << "-" << consolidado::MSG_PERIODO;
        QTest::newRow("sem mês final") << "2023-01" << "2023-" << consolidado::MSG_PERIODO;
        QTest::newRow("mês 13") << "2023-13" << "2023-12" << consolidado::MSG_PERIODO;
        QTest::newRow("ano curto") << "23-01" << "2023-12" << consolidado::MSG_PERIODO;
        // a year with a leading zero is refused as the rates window refuses it
        QTest::newRow("ano com zero à frente") << "0999-01" << "2023-12" << consolidado::MSG_PERIODO;
        QTest::newRow("invertido") << "2023-05" << "2023-01" << consolidado::MSG_ORDEM;
        QTest::newRow("sem itens S") << "2023-03" << "2023-03" << consolidado::MSG_SEM_MESES;
        QTest::newRow("antes de tudo") << "2020-01" << "2022-11" << consolidado::MSG_SEM_MESES;
    }
    void periodoInvalido()
    {
        QFETCH(QString, de);
        QFETCH(QString, ate);
        QFETCH(QString, mensagem);
        fixture();
        QVERIFY(!prepara(de, ate));
        QCOMPARE(banco->gravador.textos(), QStringList{mensagem});
        QCOMPARE(banco->gravador.registros[0].titulo, QStringLiteral("Quirantor 0.1"));
    }

    // A rate or value stored as text that is not a number stops the claim with
    // a message naming the column, instead of counting as zero.
    void numeroInvalidoNomeiaColuna_data()
    {
        QTest::addColumn<QString>("pis");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("taxa com vírgula") << "'0,6'" << "100" << "\"0,6\" não é um número válido (PIS)";
        QTest::newRow("valor em texto") << "0.6" << "'cem'" << "\"cem\" não é um número válido (VALOR)";
    }
    void numeroInvalidoNomeiaColuna()
    {
        QFETCH(QString, pis);
        QFETCH(QString, valor);
        QFETCH(QString, mensagem);
        apoio::aliquota(*banco, proj, "2023", "01", pis, "3");
        apoio::item(*banco, proj, "NFE", "202301", "OLEO", valor);
        try {
            consolidado::apura(proj, QStringLiteral("202301"), QStringLiteral("202301"));
            QFAIL("no error");
        } catch (const ErroConversao &e) {
            QCOMPARE(e.texto(), mensagem);
        }
    }

    // A month typed without its zero is the same month.
    // A return deducted in its own month; returns beyond a month's sales carry
    // into the next months instead of a negative claim, also from before the range.
    void devolucaoPassaAosMesesSeguintes_data()
    {
        QTest::addColumn<QString>("de");
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<QString>("nota");
        QTest::newRow("período inteiro")
            << "2023-01"
            << QStringList{"01/2023\t2\t70,00\t3,00\t0,60\t3,60\t2,52", "02/2023\t2\t0,00\t3,00\t0,60\t3,60\t0,00",
                           "03/2023\t1\t0,00\t3,00\t0,60\t3,60\t0,00", "04/2023\t1\t150,00\t3,00\t0,60\t3,60\t5,40",
                           "TOTAL\t6\t220,00\t7,92"}
            << "02/2023: devoluções acima das vendas (-120,00): receita zero, o excesso vai aos meses seguintes.";
        // 20 of sales in March against 120 carried, then 100 of the 200 of April.
        QTest::newRow("a partir de março")
            << "2023-03"
            << QStringList{"03/2023\t1\t0,00\t3,00\t0,60\t3,60\t0,00", "04/2023\t1\t150,00\t3,00\t0,60\t3,60\t5,40",
                           "TOTAL\t2\t150,00\t5,40"}
            << "Devoluções de venda de meses anteriores a 03/2023 ainda por deduzir: 120,00.";
    }
    void devolucaoPassaAosMesesSeguintes()
    {
        QFETCH(QString, de);
        QFETCH(QStringList, linhas);
        QFETCH(QString, nota);
        apoio::perito(*banco);
        for (const char *m : {"01", "02", "03", "04"}) apoio::aliquota(*banco, proj, "2023", m, "0.6", "3");
        apoio::item(*banco, proj, "NFE", "202301", "VENDA", "100");
        apoio::item(*banco, proj, "NFE", "202301", "DEVOLUCAO", "-30");
        apoio::item(*banco, proj, "NFCE", "202302", "VENDA", "10");
        apoio::item(*banco, proj, "NFE", "202302", "DEVOLUCAO", "-130");
        apoio::item(*banco, proj, "NFCE", "202303", "VENDA", "20");
        apoio::item(*banco, proj, "NFCE", "202304", "VENDA", "250");
        consolidado::Apuracao a;
        const auto doc = prepara(de, "2023-04", &a);
        QVERIFY(doc);
        QCOMPARE(consolidado::linhasTsv(a), linhas);
        QCOMPARE(a.excedenteFinal, Decimal());
        const QStringList notas = consolidado::notasDevolucao(a);
        QVERIFY2(notas.contains(nota), qPrintable(notas.join(u'\n')));
        QVERIFY(notas.contains(QStringLiteral("04/2023: deduzidos 100,00 de devoluções de venda de meses anteriores.")));
        // The notes are printed above the signature.
        QTemporaryDir dir;
        salvaPdf(*doc, dir.filePath(QStringLiteral("c.pdf")));
        const QString t = apoio::simples(apoio::paginasPdf(dir.filePath(QStringLiteral("c.pdf"))).join(u' '));
        QVERIFY2(t.contains(QStringLiteral("Resolução CGSN 140/2018, art. 17")), qPrintable(t));
        QVERIFY(t.indexOf(QStringLiteral("art. 17")) < t.indexOf(QStringLiteral("MARIA DA SILVA"), t.indexOf(QStringLiteral("TOTAL GERAL"))));
    }

    // Returns still to deduct when the range ends are told, not lost.
    void devolucaoSemVendaDepois()
    {
        apoio::aliquota(*banco, proj, "2023", "01", "0.6", "3");
        apoio::item(*banco, proj, "NFE", "202301", "VENDA", "10");
        apoio::item(*banco, proj, "NFE", "202301", "DEVOLUCAO", "-25.5");
        consolidado::Apuracao a;
        QVERIFY(prepara("2023-01", "2023-01", &a));
        QCOMPARE(consolidado::linhasTsv(a), (QStringList{"01/2023\t2\t0,00\t3,00\t0,60\t3,60\t0,00", "TOTAL\t2\t0,00\t0,00"}));
        QVERIFY(consolidado::notasDevolucao(a).contains(
            QStringLiteral("Devoluções de venda ainda por deduzir depois de 01/2023: 15,50.")));
    }

    void mesSemZero()
    {
        QCOMPARE(consolidado::periodo(QStringLiteral("2023"), QStringLiteral("1")), QStringLiteral("202301"));
        QCOMPARE(consolidado::periodo(QStringLiteral(" 2023 "), QStringLiteral("12")), QStringLiteral("202312"));
        QVERIFY(!consolidado::periodo(QStringLiteral("2023"), QStringLiteral("0")));
        QVERIFY(!consolidado::periodo(QStringLiteral("abcd"), QStringLiteral("01")));
    }
};

QTEST_MAIN(TstConsolidado)
#include "tst_consolidado.moc"
