#include "banco_teste.h"

#include "janelas/janelas_ui.h"
#include "tables/calculadora.h"
#include "janelas/edit_numerico_ui.h"
#include "tables/janelas/tabela_anexo_ui.h"
#include "tables/janelas/u_calculadora.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

class TstCalculadora : public QObject {
    Q_OBJECT

    std::unique_ptr<GravadorDialogos> gravador;
    std::unique_ptr<DialogosInstalados> instalados;

    static QString texto(TFrmCalculadora &w, const char *nome) { return filho<QLabel>(&w, nome)->text(); }

    static void calcula(TFrmCalculadora &w, const char *edit, const char *botao, const QString &valor)
    {
        filho<EditNumerico>(&w, edit)->setText(valor);
        filho<QPushButton>(&w, botao)->click();
    }

private Q_SLOTS:
    void init()
    {
        gravador = std::make_unique<GravadorDialogos>();
        instalados = std::make_unique<DialogosInstalados>(gravador.get());
    }
    void cleanup()
    {
        instalados.reset();
        gravador.reset();
    }

    void anexo2018_data()
    {
        QTest::addColumn<double>("rbt12");
        QTest::addColumn<int>("faixa");
        QTest::addColumn<QString>("efetiva");
        QTest::addColumn<QString>("pis");
        QTest::addColumn<QString>("cofins");
        QTest::newRow("500 mil") << 500000.00 << 3 << "6,73" << "0,19" << "0,86";
        QTest::newRow("150 mil") << 150000.00 << 1 << "4,00" << "0,11" << "0,51";
        QTest::newRow("4 milhões") << 4000000.00 << 6 << "9,55" << "0,59" << "2,70";
        QTest::newRow("limite da 1ª") << 180000.00 << 1 << "4,00" << "0,11" << "0,51";
        QTest::newRow("início da 2ª") << 180000.01 << 2 << "4,00" << "0,11" << "0,51";
        QTest::newRow("limite da 6ª") << 4800000.00 << 6 << "11,13" << "0,68" << "3,15";
        QTest::newRow("negativo") << -10.0 << 0 << "" << "" << "";
        QTest::newRow("acima da 6ª") << 4800000.01 << 0 << "" << "" << "";
        QTest::newRow("fração de centavo entre faixas") << 180000.005 << 0 << "" << "" << "";
    }
    void anexo2018()
    {
        QFETCH(double, rbt12);
        QFETCH(int, faixa);
        QFETCH(QString, efetiva);
        QFETCH(QString, pis);
        QFETCH(QString, cofins);
        const auto r = calculadora::calcula2018(rbt12);
        if (faixa == 0) {
            QVERIFY(!r);
            return;
        }
        QVERIFY(r);
        QCOMPARE(r->faixa->numero, faixa);
        QCOMPARE(calculadora::numero(r->aliquotaEfetiva), efetiva);
        QCOMPARE(calculadora::numero(r->pis), pis);
        QCOMPARE(calculadora::numero(r->cofins), cofins);
    }

    void anexo2012_data()
    {
        QTest::addColumn<double>("rbt12");
        QTest::addColumn<int>("faixa");
        QTest::addColumn<QString>("pis");
        QTest::addColumn<QString>("cofins");
        QTest::newRow("1,1 milhão") << 1100000.00 << 7 << "0,28" << "1,16";
        QTest::newRow("100 mil") << 100000.00 << 1 << "0,00" << "0,00";
        QTest::newRow("segunda") << 180000.01 << 2 << "0,00" << "0,86";
        QTest::newRow("limite da 13ª") << 2340000.00 << 13 << "0,33" << "1,40";
        QTest::newRow("14ª") << 2340000.01 << 14 << "0,34" << "1,42";
        QTest::newRow("16ª") << 2800000.00 << 16 << "0,37" << "1,56";
        QTest::newRow("limite da 20ª") << 3600000.00 << 20 << "0,38" << "1,60";
        QTest::newRow("acima da 20ª") << 3600000.01 << 0 << "" << "";
        QTest::newRow("fração de centavo") << 2340000.005 << 0 << "" << "";
        QTest::newRow("negativo") << -0.01 << 0 << "" << "";
    }
    void anexo2012()
    {
        QFETCH(double, rbt12);
        QFETCH(int, faixa);
        QFETCH(QString, pis);
        QFETCH(QString, cofins);
        const calculadora::Faixa2012 *f = calculadora::faixa2012(rbt12);
        if (faixa == 0) {
            QVERIFY(!f);
            return;
        }
        QVERIFY(f);
        QCOMPARE(f->numero, faixa);
        QCOMPARE(calculadora::numero(f->pis), pis);
        QCOMPARE(calculadora::numero(f->cofins), cofins);
    }

    void tabelasContinuas()
    {
        // each bracket starts one cent after the previous one ends; the annex's
        // own total is the sum of its six parts
        const auto &f18 = calculadora::faixas2018();
        for (int i = 1; i < f18.size(); ++i) QCOMPARE(qRound64(f18[i].de * 100), qRound64(f18[i - 1].ate * 100) + 1);
        const auto &f12 = calculadora::faixas2012();
        QCOMPARE(f12.size(), 20);
        for (int i = 0; i < f12.size(); ++i) {
            if (i > 0) QCOMPARE(qRound64(f12[i].de * 100), qRound64(f12[i - 1].ate * 100) + 1);
            const auto &x = f12[i];
            QCOMPARE(qRound64((x.irpj + x.csll + x.cofins + x.pis + x.cpp + x.icms) * 100), qRound64(x.total * 100));
        }
        for (const auto &x : f18) QCOMPARE(qRound64((x.irpj + x.csll + x.cofins + x.pis + x.cpp + x.icms) * 100), 10000);
    }

    void janelaInicial()
    {
        TFrmCalculadora w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Calculadora do Simples Nacional"));
        const QStringList nomes = {"lblRbt12", "lblAliquota", "lblDeducao", "lblRbt12Divisor", "lblAliquotaEfetiva",
                                   "lblCofins2018", "lblPis2018", "lblPis2012", "lblCofins2012"};
        QStringList textos;
        for (const QString &n : nomes) textos << texto(w, n.toLatin1().constData());
        QCOMPARE(textos, (QStringList{"R$ 0,00", "0%", "R$ 0,00", "R$ 0,00", "0,00%", "0,00", "0,00", "0,00", "0,00"}));
        QCOMPARE(filho<TabelaAnexo>(&w, "tabelaReparticao2018")->linhaMarcada(), -1);
    }

    void calculo2018NaJanela()
    {
        TFrmCalculadora w;
        calcula(w, "edtRBT12_2018", "btnCalcular2018", QStringLiteral("500.000,00"));
        QVERIFY(gravador->registros.isEmpty());
        QCOMPARE(texto(w, "lblRbt12"), QStringLiteral("R$ 500.000,00"));
        QCOMPARE(texto(w, "lblRbt12Divisor"), QStringLiteral("R$ 500.000,00"));
        QCOMPARE(texto(w, "lblAliquota"), QStringLiteral("9,50 %"));
        QCOMPARE(texto(w, "lblDeducao"), QStringLiteral("R$ 13.860,00"));
        QCOMPARE(texto(w, "lblAliquotaEfetiva"), QStringLiteral("6,73 %"));
        QCOMPARE(texto(w, "lblPis2018"), QStringLiteral("0,19"));
        QCOMPARE(texto(w, "lblCofins2018"), QStringLiteral("0,86"));
        auto *t = filho<TabelaAnexo>(&w, "tabelaReparticao2018");
        QCOMPARE(t->linhaMarcada(), 2);
        QVERIFY(t->retanguloLinha(2).contains(QPoint(t->retanguloLinha(2).left() + 1, t->pontaMarcador().y())));

        // the RBT12 is shown as typed, not reformatted
        calcula(w, "edtRBT12_2018", "btnCalcular2018", QStringLiteral("4000000"));
        QCOMPARE(texto(w, "lblRbt12"), QStringLiteral("R$ 4000000"));
        QCOMPARE(texto(w, "lblAliquotaEfetiva"), QStringLiteral("9,55 %"));
        QCOMPARE(t->linhaMarcada(), 5);
    }

    void semResultadoNadaMuda_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("zero") << "0,00" << "Valor inválido";
        QTest::newRow("vazio") << "" << "Valor inválido";
        QTest::newRow("acima da última faixa") << "4.800.000,01" << "Valor fora das faixas do Anexo I.";
        QTest::newRow("negativo") << "-1,00" << "Valor fora das faixas do Anexo I.";
    }
    void semResultadoNadaMuda()
    {
        QFETCH(QString, valor);
        QFETCH(QString, mensagem);
        TFrmCalculadora w;
        calcula(w, "edtRBT12_2018", "btnCalcular2018", QStringLiteral("150.000,00"));
        calcula(w, "edtRBT12_2012", "btnCalcular2012", QStringLiteral("1.100.000,00"));
        calcula(w, "edtRBT12_2018", "btnCalcular2018", valor);
        calcula(w, "edtRBT12_2012", "btnCalcular2012", valor);
        QCOMPARE(gravador->registros.size(), 2);
        for (const auto &r : gravador->registros) {
            QCOMPARE(r.origem, GravadorDialogos::Origem::Simples);
            QCOMPARE(r.texto, mensagem);
        }
        QCOMPARE(texto(w, "lblRbt12"), QStringLiteral("R$ 150.000,00"));
        QCOMPARE(texto(w, "lblAliquotaEfetiva"), QStringLiteral("4,00 %"));
        QCOMPARE(texto(w, "lblPis2018"), QStringLiteral("0,11"));
        QCOMPARE(filho<TabelaAnexo>(&w, "tabelaReparticao2018")->linhaMarcada(), 0);
        QCOMPARE(texto(w, "lblPis2012"), QStringLiteral("0,28"));
        QCOMPARE(filho<TabelaAnexo>(&w, "tabelaAnexo2012")->linhaMarcada(), 6);
    }

    void calculo2012NaJanela()
    {
        TFrmCalculadora w;
        calcula(w, "edtRBT12_2012", "btnCalcular2012", QStringLiteral("2.500.000,00"));
        QCOMPARE(texto(w, "lblPis2012"), QStringLiteral("0,34"));
        QCOMPARE(texto(w, "lblCofins2012"), QStringLiteral("1,42"));
        QCOMPARE(filho<TabelaAnexo>(&w, "tabelaAnexo2012")->linhaMarcada(), 13);
        // the 2018 tab is independent
        QCOMPARE(texto(w, "lblPis2018"), QStringLiteral("0,00"));
    }

    // COLAR pastes what the RBT12 in the box gives now: calculated or not, and
    // whatever an earlier CALCULAR showed for another value.
    void colar_data()
    {
        QTest::addColumn<QString>("aba");
        QTest::addColumn<QString>("calculado");   // the box when CALCULAR ran; empty: never ran
        QTest::addColumn<QString>("valor");       // the box when COLAR is pressed
        QTest::addColumn<QString>("mensagem");    // empty: pasted and closed
        QTest::addColumn<QString>("pis");
        QTest::addColumn<QString>("cofins");
        const QString semValor = QStringLiteral("Não existe valor a transportar!");
        QTest::newRow("2018 calculado") << "2018" << "500.000,00" << "500.000,00" << "" << "0,19" << "0,86";
        QTest::newRow("2012 calculado") << "2012" << "1.100.000,00" << "1.100.000,00" << "" << "0,28" << "1,16";
        QTest::newRow("2018 sem calcular") << "2018" << "" << "500.000,00" << "" << "0,19" << "0,86";
        QTest::newRow("2012 sem calcular") << "2012" << "" << "2.500.000,00" << "" << "0,34" << "1,42";
        QTest::newRow("2018 caixa mudou depois de calcular") << "2018" << "500.000,00" << "1.100.000,00" << ""
                                                             << "0,24" << "1,10";
        QTest::newRow("2012 caixa mudou depois de calcular") << "2012" << "2.500.000,00" << "1.100.000,00" << ""
                                                             << "0,28" << "1,16";
        QTest::newRow("2018 sem valor") << "2018" << "" << "" << semValor << "" << "";
        QTest::newRow("2012 zero") << "2012" << "" << "0" << semValor << "" << "";
        QTest::newRow("2018 apagada depois de calcular") << "2018" << "500.000,00" << "" << semValor << "" << "";
        QTest::newRow("2018 fora das faixas") << "2018" << "" << "5.000.000,00" << calculadora::FORA_DAS_FAIXAS << "" << "";
    }
    void colar()
    {
        QFETCH(QString, aba);
        QFETCH(QString, calculado);
        QFETCH(QString, valor);
        QFETCH(QString, mensagem);
        QFETCH(QString, pis);
        QFETCH(QString, cofins);
        TFrmCalculadora w;
        const QByteArray edit = "edtRBT12_" + aba.toLatin1(), calc = "btnCalcular" + aba.toLatin1(),
                         colar = "btnColar" + aba.toLatin1();
        if (!calculado.isEmpty()) {
            filho<EditNumerico>(&w, edit.constData())->setText(calculado);
            filho<QPushButton>(&w, calc.constData())->click();
        }
        filho<EditNumerico>(&w, edit.constData())->setText(valor);
        filho<QPushButton>(&w, colar.constData())->click();
        const ResultadoCalculadora &r = w.resultado();
        if (!mensagem.isEmpty()) {
            QCOMPARE(gravador->textos(), QStringList{mensagem});
            QCOMPARE(w.result(), 0);
            QVERIFY(!r.colou2018 && !r.colou2012);
            return;
        }
        QVERIFY(gravador->registros.isEmpty());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        const bool de2018 = aba == QLatin1String("2018");
        QCOMPARE(r.colou2018, de2018);
        QCOMPARE(r.colou2012, !de2018);
        // exact two-decimal shares, and the tab shows the same figures
        QCOMPARE(de2018 ? r.pis2018 : r.pis2012, *Decimal::le(QStringView(pis), u','));
        QCOMPARE(de2018 ? r.cofins2018 : r.cofins2012, *Decimal::le(QStringView(cofins), u','));
        QCOMPARE(texto(w, ("lblPis" + aba.toLatin1()).constData()), pis);
        QCOMPARE(texto(w, ("lblCofins" + aba.toLatin1()).constData()), cofins);
    }
};

QTEST_MAIN(TstCalculadora)
#include "tst_calculadora.moc"
