#include "banco_teste.h"

#include "janelas/janelas_ui.h"
#include "tables/aliquotas.h"
#include "janelas/edit_numerico_ui.h"
#include "tables/janelas/u_calculadora.h"
#include "tables/janelas/uFrmSimplesCliente.h"

#include <QComboBox>
#include <QSemaphore>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <chrono>
#include <sqlite3.h>
#include <thread>

namespace {

QStringList naLista(TFrmSimplesCliente &w)
{
    auto *l = filho<QTableWidget>(&w, "ListView1");
    QStringList r;
    for (int i = 0; i < l->rowCount(); ++i) {
        QStringList c;
        for (int k = 0; k < 5; ++k) c << l->item(i, k)->text();
        r << c.join(u'|');
    }
    return r;
}

QStringList doProjeto(BancoTeste &b, int projeto)
{
    QSqlQuery q(b.modulo().cn());
    q.exec(QStringLiteral("select MES, ANO, PIS, COFINS from FATURAMENTO where PROJETO = %1 order by ID").arg(projeto));
    QStringList r;
    while (q.next())
        r << QStringLiteral("%1/%2 %3 %4").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                               q.value(3).toString());
    return r;
}

}

class TstAliquotas : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoTeste> banco;

    QString unica()
    {
        const auto &r = banco->gravador.registros;
        if (r.size() != 1) return QStringLiteral("<%1 mensagens: %2>").arg(r.size()).arg(banco->gravador.textos().join(u'/'));
        const QString t = QStringLiteral("%1|%2|%3").arg(r[0].texto, r[0].titulo).arg(int(r[0].estilo));
        banco->gravador.limpa();
        return t;
    }

    void preenche(TFrmSimplesCliente &w, const QString &mes, const QString &ano, const QString &cofins, const QString &pis)
    {
        filho<QComboBox>(&w, "cmbMes")->setEditText(mes);
        filho<QComboBox>(&w, "cmbAno")->setEditText(ano);
        filho<EditNumerico>(&w, "edtCofins")->setText(cofins);
        filho<EditNumerico>(&w, "edtPis")->setText(pis);
    }

    void seleciona(TFrmSimplesCliente &w, int linha) { filho<QTableWidget>(&w, "ListView1")->setCurrentCell(linha, 0); }
    void clica(TFrmSimplesCliente &w, const char *nome) { filho<QAbstractButton>(&w, nome)->click(); }

private Q_SLOTS:
    void init()
    {
        banco = std::make_unique<BancoTeste>();
        banco->executa("insert into PERICIA (ID, TITULO) values (7, 'sete'), (8, 'oito')");
        banco->executa("insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) values "
                       "(7, '2021', '01', 0.52, 2.41), (8, '2021', '03', 1, 1), (7, '2021', '02', 0.5, 2.3)");
        banco->projeto.tornaCorrente(7, QStringLiteral("PIS/COFINS"));
    }
    void cleanup()
    {
        defineExibidorModal({});
        banco.reset();
    }

    void listaSoOProjeto()
    {
        TFrmSimplesCliente w(banco->projeto);
        QCOMPARE(w.windowTitle(), QStringLiteral("Alíquotas PIS/COFINS"));
        w.show();
        QCOMPARE(naLista(w), (QStringList{"01|2021|2,41|0,52|2,93", "02|2021|2,3|0,5|2,80"}));
        auto *l = filho<QTableWidget>(&w, "ListView1");
        QVERIFY(l->isColumnHidden(5));
        QCOMPARE(l->horizontalHeaderItem(4)->text(), QStringLiteral("TOTAL%"));
        QVERIFY(banco->gravador.registros.isEmpty());
    }

    void selecionarCopia()
    {
        TFrmSimplesCliente w(banco->projeto);
        w.show();
        seleciona(w, 1);
        QCOMPARE(filho<QComboBox>(&w, "cmbMes")->currentText(), QStringLiteral("02"));
        QCOMPARE(filho<QComboBox>(&w, "cmbAno")->currentText(), QStringLiteral("2021"));
        QCOMPARE(filho<EditNumerico>(&w, "edtCofins")->text(), QStringLiteral("2,3"));
        QCOMPARE(filho<EditNumerico>(&w, "edtPis")->text(), QStringLiteral("0,5"));
        QCOMPARE(w.idSelecionado(), banco->escalar("select ID from FATURAMENTO where MES = '02'").toLongLong());
    }

    void salvarNovo_data()
    {
        QTest::addColumn<QString>("mes");
        QTest::addColumn<QString>("ano");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QStringList>("linhas");
        const QStringList antes = {"01/2021 0.52 2.41", "02/2021 0.5 2.3"};
        QTest::newRow("novo mês") << "03" << "2021" << "Registro salvo com sucesso.|Quirantor 1.0|64"
                                  << antes + QStringList{"03/2021 0.19 0.86"};
        // the reports look a month up as MM: a single digit gets its zero
        QTest::newRow("mês de um dígito") << "3" << "2021" << "Registro salvo com sucesso.|Quirantor 1.0|64"
                                          << antes + QStringList{"03/2021 0.19 0.86"};
        QTest::newRow("mês e ano com brancos") << " 3 " << " 2021 " << "Registro salvo com sucesso.|Quirantor 1.0|64"
                                               << antes + QStringList{"03/2021 0.19 0.86"};
        QTest::newRow("1 é o 01 que já existe") << "1" << "2021"
                                                << "Este período já existe para este projeto. REVEJA!|Quirantor 0.1|64" << antes;
        const QString mesInvalido = "Mês de competência inválido: informe de 01 a 12!|Quirantor 0.1|64";
        const QString anoInvalido = "Ano de competência inválido: informe o ano com quatro dígitos (AAAA)!|Quirantor 0.1|64";
        QTest::newRow("mês 13") << "13" << "2021" << mesInvalido << antes;
        QTest::newRow("mês 00") << "00" << "2021" << mesInvalido << antes;
        QTest::newRow("mês 0") << "0" << "2021" << mesInvalido << antes;
        QTest::newRow("mês com letras") << "ab" << "2021" << mesInvalido << antes;
        QTest::newRow("mês de três dígitos") << "001" << "2021" << mesInvalido << antes;
        QTest::newRow("mês negativo") << "-1" << "2021" << mesInvalido << antes;
        QTest::newRow("ano de dois dígitos") << "03" << "19" << anoInvalido << antes;
        QTest::newRow("ano de cinco dígitos") << "03" << "20210" << anoInvalido << antes;
        QTest::newRow("ano com letra") << "03" << "20a1" << anoInvalido << antes;
        QTest::newRow("ano com zero à frente") << "03" << "0202" << anoInvalido << antes;
        QTest::newRow("mês de outro projeto") << "03" << "2021" << "Registro salvo com sucesso.|Quirantor 1.0|64"
                                              << antes + QStringList{"03/2021 0.19 0.86"};
        QTest::newRow("período existente") << "01" << "2021" << "Este período já existe para este projeto. REVEJA!|Quirantor 0.1|64"
                                           << antes;
        QTest::newRow("sem mês") << "  " << "2021" << "Informe o mês de competência!|Quirantor 0.1|64" << antes;
        QTest::newRow("sem ano") << "04" << "" << "Informe o ano de competência!|Quirantor 0.1|64" << antes;
    }
    void salvarNovo()
    {
        QFETCH(QString, mes);
        QFETCH(QString, ano);
        QFETCH(QString, mensagem);
        QFETCH(QStringList, linhas);
        TFrmSimplesCliente w(banco->projeto);
        w.show();
        preenche(w, mes, ano, QStringLiteral("0,86"), QStringLiteral("0,19"));
        clica(w, "btnSalvar");
        QCOMPARE(unica(), mensagem);
        QCOMPARE(doProjeto(*banco, 7), linhas);
        QCOMPARE(doProjeto(*banco, 8), QStringList{"03/2021 1 1"});
        QCOMPARE(naLista(w).size(), linhas.size());
    }

    void corrigirOProprioMes()
    {
        TFrmSimplesCliente w(banco->projeto);
        w.show();
        seleciona(w, 0);
        filho<EditNumerico>(&w, "edtPis")->setText(QStringLiteral("0,65"));
        clica(w, "btnSalvar");
        QCOMPARE(unica(), QStringLiteral("Registro salvo com sucesso.|Quirantor 1.0|64"));
        QCOMPARE(doProjeto(*banco, 7), (QStringList{"01/2021 0.65 2.41", "02/2021 0.5 2.3"}));
        QCOMPARE(naLista(w).first(), QStringLiteral("01|2021|2,41|0,65|3,06"));

        // moving it onto a month another row holds is refused
        seleciona(w, 0);
        filho<QComboBox>(&w, "cmbMes")->setEditText(QStringLiteral("02"));
        clica(w, "btnSalvar");
        QCOMPARE(unica(), QStringLiteral("Este período já existe para este projeto. REVEJA!|Quirantor 0.1|64"));
        // to a free month it moves, with its new rates
        filho<QComboBox>(&w, "cmbMes")->setEditText(QStringLiteral("05"));
        filho<EditNumerico>(&w, "edtCofins")->setText(QStringLiteral("3,00"));
        clica(w, "btnSalvar");
        QCOMPARE(unica(), QStringLiteral("Registro salvo com sucesso.|Quirantor 1.0|64"));
        QCOMPARE(doProjeto(*banco, 7), (QStringList{"05/2021 0.65 3", "02/2021 0.5 2.3"}));
    }

    void novoDuasVezes()
    {
        TFrmSimplesCliente w(banco->projeto);
        w.show();
        for (int i = 0; i < 2; ++i) {
            clica(w, "btnNovo");
            QCOMPARE(filho<QComboBox>(&w, "cmbMes")->currentText(), QString());
            preenche(w, QStringLiteral("03"), QStringLiteral("2021"), QStringLiteral("1"), QStringLiteral("1"));
            clica(w, "btnSalvar");
        }
        QCOMPARE(banco->gravador.textos(), (QStringList{"Registro salvo com sucesso.",
                                                        "Este período já existe para este projeto. REVEJA!"}));
    }

    void excluir()
    {
        TFrmSimplesCliente w(banco->projeto);
        w.show();
        seleciona(w, 0);
        clica(w, "btnExcluir");
        QCOMPARE(unica(), QStringLiteral("Registro excluído com sucesso.|Quirantor 1.0|64"));
        QCOMPARE(doProjeto(*banco, 7), QStringList{"02/2021 0.5 2.3"});
        QCOMPARE(w.idSelecionado(), qint64(0));
        // again: nothing selected, nothing deleted, and no success claimed
        clica(w, "btnExcluir");
        QCOMPARE(unica(), QStringLiteral("Selecione na lista o registro a excluir.|Quirantor 0.1|48"));
        QCOMPARE(doProjeto(*banco, 7), QStringList{"02/2021 0.5 2.3"});
        QCOMPARE(doProjeto(*banco, 8).size(), 1);
        QCOMPARE(filho<QComboBox>(&w, "cmbMes")->currentText(), QStringLiteral("01"));
    }

    // The selected row was deleted behind the window: nothing is written, the
    // window says so, and the next SALVAR inserts what is typed.
    void linhaSelecionadaSumiu()
    {
        TFrmSimplesCliente w(banco->projeto);
        w.show();
        seleciona(w, 0);
        filho<EditNumerico>(&w, "edtPis")->setText(QStringLiteral("0,61"));
        banco->executa("delete from FATURAMENTO where PROJETO = 7 and MES = '01'");
        clica(w, "btnSalvar");
        QCOMPARE(unica(), QStringLiteral("Nenhum registro foi alterado: o registro selecionado não existe mais. "
                                         "Clique em SALVAR para gravá-lo como novo.|Quirantor 0.1|48"));
        QCOMPARE(doProjeto(*banco, 7), QStringList{"02/2021 0.5 2.3"});
        QCOMPARE(naLista(w).size(), 1);
        QCOMPARE(w.idSelecionado(), qint64(0));
        clica(w, "btnSalvar");
        QCOMPARE(unica(), QStringLiteral("Registro salvo com sucesso.|Quirantor 1.0|64"));
        QCOMPARE(doProjeto(*banco, 7), (QStringList{"02/2021 0.5 2.3", "01/2021 0.61 2.41"}));

        seleciona(w, naLista(w).indexOf(QStringLiteral("02|2021|2,3|0,5|2,80")));
        QVERIFY(w.idSelecionado() != 0);
        banco->executa(QStringLiteral("delete from FATURAMENTO where ID = %1").arg(w.idSelecionado()));
        clica(w, "btnExcluir");
        QCOMPARE(unica(), QStringLiteral("Nenhum registro foi alterado: o registro selecionado não existe mais."
                                         "|Quirantor 0.1|48"));
        QCOMPARE(w.idSelecionado(), qint64(0));
        QCOMPARE(naLista(w).size(), 1);
    }

    void calculadora_data()
    {
        QTest::addColumn<QString>("aba");
        QTest::addColumn<QString>("rbt12");
        QTest::addColumn<QString>("pis");
        QTest::addColumn<QString>("cofins");
        QTest::newRow("2018") << "2018" << "500.000,00" << "0,19" << "0,86";
        QTest::newRow("2012") << "2012" << "1.100.000,00" << "0,28" << "1,16";
        QTest::newRow("fechada sem colar") << "" << "" << "9,99" << "8,88";
    }
    void calculadora()
    {
        QFETCH(QString, aba);
        QFETCH(QString, rbt12);
        QFETCH(QString, pis);
        QFETCH(QString, cofins);
        int aberturas = 0;
        defineExibidorModal([&](QDialog *d) {
            ++aberturas;
            auto *calc = qobject_cast<TFrmCalculadora *>(d);
            if (!calc) qFatal("not the calculator");
            if (aba.isEmpty()) return int(QDialog::Rejected);
            filho<EditNumerico>(calc, ("edtRBT12_" + aba.toLatin1()).constData())->setText(rbt12);
            filho<QPushButton>(calc, ("btnCalcular" + aba.toLatin1()).constData())->click();
            filho<QPushButton>(calc, ("btnColar" + aba.toLatin1()).constData())->click();
            return calc->result();
        });
        TFrmSimplesCliente w(banco->projeto);
        w.show();
        preenche(w, QStringLiteral("06"), QStringLiteral("2021"), QStringLiteral("8,88"), QStringLiteral("9,99"));
        clica(w, "btnCalculadora");
        QCOMPARE(aberturas, 1);
        QVERIFY(banco->gravador.registros.isEmpty());
        QCOMPARE(filho<EditNumerico>(&w, "edtPis")->text(), pis);
        QCOMPARE(filho<EditNumerico>(&w, "edtCofins")->text(), cofins);
        // nothing is saved until SALVAR
        QCOMPARE(doProjeto(*banco, 7).size(), 2);
    }

    // Another program on the same file (the command line, a second window)
    // saving the same month at that moment: the month is still saved once.
    // Its write holds the file while this save checks; the check and this
    // write are one transaction, so the other's row is seen and this one refused.
    void mesGravadoAoMesmoTempo_data()
    {
        QTest::addColumn<qint64>("id");   // 0: a new month; else the row corrected into that month
        QTest::newRow("incluir") << qint64(0);
        QTest::newRow("corrigir outro mês para ele") << qint64(-1);
    }
    void mesGravadoAoMesmoTempo()
    {
        QFETCH(qint64, id);
        if (id < 0) id = banco->escalar("select ID from FATURAMENTO where PROJETO = 7 and MES = '02'").toLongLong();
        QSemaphore gravou, pode;
        std::thread outro([&] {
            sqlite3 *db = nullptr;
            sqlite3_open(banco->caminho().toUtf8().constData(), &db);
            sqlite3_exec(db, "begin immediate; insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) "
                             "values (7, '2021', '05', 9, 9)", nullptr, nullptr, nullptr);
            gravou.release();
            pode.acquire();
            // the save below is waiting for the file by now
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        });
        gravou.acquire();
        pode.release();
        aliquotas::Resultado r = aliquotas::Resultado::Salvo;
        const bool ok = executaAcao([&] {
            r = aliquotas::salva(7, id, QStringLiteral("05"), QStringLiteral("2021"), Decimal::deInteiro(1), {});
        });
        outro.join();
        QVERIFY(ok);
        QCOMPARE(r, aliquotas::Resultado::PeriodoExiste);
        QCOMPARE(banco->escalar("select count(*) from FATURAMENTO where PROJETO = 7 and MES = '05'").toInt(), 1);
        QCOMPARE(banco->escalar("select PIS from FATURAMENTO where PROJETO = 7 and MES = '05'").toInt(), 9);
        QCOMPARE(doProjeto(*banco, 7).size(), 3);
    }

    void corePorProjeto()
    {
        // the core the command line uses: another project's period is free
        QCOMPARE(aliquotas::salva(8, 0, QStringLiteral("01"), QStringLiteral("2021"), Decimal::deInteiro(1), {}),
                 aliquotas::Resultado::Salvo);
        QCOMPARE(aliquotas::salva(8, 0, QStringLiteral("03"), QStringLiteral("2021"), {}, {}),
                 aliquotas::Resultado::PeriodoExiste);
        QCOMPARE(aliquotas::lista(8).size(), 2);
        QCOMPARE(aliquotas::lista(9).size(), 0);
    }
};

QTEST_MAIN(TstAliquotas)
#include "tst_aliquotas.moc"
