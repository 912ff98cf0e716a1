// The window of the retification mirror: its fields and what assistive
// technology reads of them, the messages of a range it cannot take, the
// preview it opens and the files saved from there; and the main window's
// menu entry and tree node that open it.
#include "apoio_previa.h"
#include "apoio_relatorios.h"

#include "janelas/seletor_salvar_ui.h"
#include "principal/u_pai.h"
#include "reports/consolidado.h"
#include "base/formatos.h"
#include "reports/espelho.h"
#include "reports/pecas_relatorio.h"
#include "reports/espelho_relatorio.h"
#include "reports/janelas/u_espelho.h"
#include "reports/janelas/u_visualizacao.h"
#include "reports/resultado.h"

#include <QAccessible>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

// Drives the retification mirror's window by its widgets, with a fresh test database for each
// test. Values are typed by campos and the print button is clicked; the outcome is then read from
// the recorded messages, from the list of intercepted previews or from the files saved out of a
// preview. Modal windows and the save dialog are replaced by hooks, so a test must install its
// save selector and its naPrevia before clicking. The last test goes through the main window
// instead and checks its tabs.
class TstJanelaEspelho : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoTeste> banco;
    // The id of the project created in init; the inserts and the direct call to espelho::apura use
    // it, so they work on the data the window reads.
    int proj = 0;
    // Lives as long as the test object, not one test, so files saved by different tests share this
    // folder and need different names.
    QTemporaryDir dir;
    QStringList previas;
    // What to do inside an intercepted preview. It is handed over once in init, and a test assigns
    // it later, before the click that opens the preview.
    std::function<void(TFrmVisualizacao &)> naPrevia;

    // Types into the boxes instead of picking items, so texts no list would offer, such as month
    // 13, can be entered. setEditText works only on an editable combo box. Without the last two
    // arguments the SELIC boxes are emptied, which means no update is asked for.
    static void campos(TFrmEspelho &w, const QString &mesDe, const QString &anoDe, const QString &mesAte,
                       const QString &anoAte, const QString &mesSelic = {}, const QString &anoSelic = {})
    {
        filho<QComboBox>(&w, "cmbMesDe")->setEditText(mesDe);
        filho<QComboBox>(&w, "cmbAnoDe")->setEditText(anoDe);
        filho<QComboBox>(&w, "cmbMesAte")->setEditText(mesAte);
        filho<QComboBox>(&w, "cmbAnoAte")->setEditText(anoAte);
        filho<QComboBox>(&w, "cmbMesSelic")->setEditText(mesSelic);
        filho<QComboBox>(&w, "cmbAnoSelic")->setEditText(anoSelic);
    }

private Q_SLOTS:
    // The project has to exist in the new database before it can be made current, and the preview
    // hook has to be in place before a test clicks, or a real modal window would wait for a user.
    void init()
    {
        banco = std::make_unique<BancoTeste>();
        proj = apoio::projeto(*banco);
        banco->projeto.tornaCorrente(proj);
        apoio::interceptaPrevias(previas, naPrevia);
    }
    // QTest calls this after a failed test too. The save selectors capture locals of the test by
    // reference, so they are removed here before another test could call them; the database goes
    // last.
    void cleanup()
    {
        defineExibidorModal(nullptr);
        defineSeletorArquivoSalvar(nullptr);
        limpaSubstituicoes();
        banco.reset();
    }

    // Every box has a name a screen reader says, the labels point at their
    // boxes, the button shows its caption, and the focus follows the layout.
    void camposEAcessibilidade()
    {
        TFrmEspelho w(banco->projeto);
        QCOMPARE(w.windowTitle(), QStringLiteral("Espelho da Retificação"));
        const char *nomes[] = {"cmbMesDe", "cmbAnoDe", "cmbMesAte", "cmbAnoAte", "cmbMesSelic", "cmbAnoSelic"};
        const char *falados[] = {"Mês inicial", "Ano inicial", "Mês final", "Ano final", "Mês da atualização pela SELIC",
                                 "Ano da atualização pela SELIC"};
        for (int i = 0; i < 6; ++i) {
            auto *c = filho<QComboBox>(&w, nomes[i]);
            QAccessibleInterface *ai = QAccessible::queryAccessibleInterface(c);
            QVERIFY(ai);
            QCOMPARE(ai->text(QAccessible::Name), QString::fromUtf8(falados[i]));
            // The boxes start empty: no period is proposed, and printing at once is the "vazio"
            // case of mensagens.
            QVERIFY(c->currentText().isEmpty());
        }
        QStringList rotulos;
        // Only labels with a buddy are collected, as text>box, so one pointing at the wrong box
        // shows in the comparison. A label without a buddy, such as a plain note, is left out.
        for (QLabel *l : w.findChildren<QLabel *>())
            if (l->buddy()) rotulos << l->text() + u'>' + l->buddy()->objectName();
        // Sorting frees the check from the order in which the labels were created. It goes by
        // character code, and & comes before letters: &DE, then A&TÉ, then ATUALIZAR.
        rotulos.sort();
        QCOMPARE(rotulos, (QStringList{QStringLiteral("&DE>cmbMesDe"), QStringLiteral("A&TÉ>cmbMesAte"),
                                      QStringLiteral("ATUALIZAR PELA &SELIC ATÉ>cmbMesSelic")}));
        auto *imprimir = filho<QPushButton>(&w, "SpeedButton1");
        QCOMPARE(imprimir->text(), QStringLiteral("IMPRIMIR"));
        QCOMPARE(QAccessible::queryAccessibleInterface(imprimir)->text(QAccessible::Name), QStringLiteral("IMPRIMIR"));
        QVERIFY(QAccessible::queryAccessibleInterface(imprimir)->text(QAccessible::Description).contains(QStringLiteral("PDF ou Excel")));
        QVERIFY(imprimir->isEnabled());
        QVERIFY(!filho<QLabel>(&w, "lblNota")->text().isEmpty());
        // The walk starts on the first box, so that one is not in the list: six steps give the
        // other five boxes and the button.
        QWidget *foco = filho<QComboBox>(&w, "cmbMesDe");
        QStringList ordem;
        for (int i = 0; i < 6; ++i) {
            // An editable combo box keeps a line edit of its own, which can also stand in the
            // focus chain. Those and the widgets that take no focus are skipped, so one step here
            // is one stop of the layout.
            foco = foco->nextInFocusChain();
            while (foco->focusPolicy() == Qt::NoFocus || qobject_cast<QLineEdit *>(foco)) foco = foco->nextInFocusChain();
            ordem << foco->objectName();
        }
        QCOMPARE(ordem, (QStringList{"cmbAnoDe", "cmbMesAte", "cmbAnoAte", "cmbMesSelic", "cmbAnoSelic", "SpeedButton1"}));
    }

    // A range or a SELIC month it cannot take: the message that says what to
    // type, caption and style of the report windows, and no preview.
    void mensagens_data()
    {
        // A row may give four values or six; mensagens fills the missing ones with empty text, so
        // the four-value rows leave the SELIC boxes blank.
        QTest::addColumn<QStringList>("valores");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("vazio") << QStringList{"", "", "", ""} << espelhoRelatorio::MSG_PERIODO;
        QTest::newRow("sem ATÉ") << QStringList{"01", "2021", "", ""} << espelhoRelatorio::MSG_PERIODO;
        QTest::newRow("mês 13") << QStringList{"13", "2021", "12", "2021"} << espelhoRelatorio::MSG_PERIODO;
        QTest::newRow("ano de dois dígitos") << QStringList{"01", "21", "12", "2021"} << espelhoRelatorio::MSG_PERIODO;
        // The months alone would be in order, 02 before 12; the year makes 02/2022 later than
        // 12/2021. Both ends are valid, so the message is the one about order and not the one
        // about the period.
        QTest::newRow("DE depois de ATÉ") << QStringList{"02", "2022", "12", "2021"} << consolidado::MSG_ORDEM;
        // The period is good in this row and the next, so only the SELIC pair can cause the
        // message: a month without its year here, month 0 there.
        QTest::newRow("SELIC só o mês") << QStringList{"01", "2021", "12", "2021", "03", ""} << consolidado::MSG_SELIC_MES;
        QTest::newRow("SELIC mês inválido") << QStringList{"01", "2021", "12", "2021", "0", "2026"} << consolidado::MSG_SELIC_MES;
    }
    void mensagens()
    {
        QFETCH(QStringList, valores);
        QFETCH(QString, mensagem);
        while (valores.size() < 6) valores << QString();
        TFrmEspelho w(banco->projeto);
        campos(w, valores[0], valores[1], valores[2], valores[3], valores[4], valores[5]);
        filho<QPushButton>(&w, "SpeedButton1")->click();
        // The whole list is compared, so a second message after the first one would fail as well.
        QCOMPARE(banco->gravador.textos(), QStringList{mensagem});
        QCOMPARE(banco->gravador.registros[0].titulo, resultado::CAPTION);
        QCOMPARE(banco->gravador.registros[0].estilo, Estilo::Erro);
        QVERIFY(previas.isEmpty());
    }

    // A good range opens the preview (months typed with one digit too); PDF
    // and Excel are saved from it under the range's name, the PDF opening with
    // the summary and the workbook with its summary sheet.
    void previaESalvar()
    {
        apoio::perito(*banco);
        QStringList sugestoes;
        QStringList salvos;
        // Stands in for the save dialog: keeps the suggested file name for the check below and
        // sends the file to the temporary folder under that name.
        defineSeletorArquivoSalvar([&](QWidget *, const QString &, const QString &sugestao, const QString &) {
            sugestoes << QFileInfo(sugestao).fileName();
            salvos << dir.filePath(QFileInfo(sugestao).fileName());
            return salvos.last();
        });
        // The PDF is saved first, so salvos[0] is the PDF and salvos[1] the workbook; the checks
        // below rely on this order.
        naPrevia = [&](TFrmVisualizacao &v) {
            filho<QPushButton>(&v, "btnSalvarPdf")->click();
            filho<QPushButton>(&v, "btnSalvarExcel")->click();
        };
        TFrmEspelho w(banco->projeto);
        // One-digit months on purpose: 1 and 3 must come out as 01 and 03 in the file names and in
        // the title of the summary.
        campos(w, QStringLiteral("1"), QStringLiteral("2021"), QStringLiteral("3"), QStringLiteral("2021"));
        filho<QPushButton>(&w, "SpeedButton1")->click();
        // Checked before the previews are counted, so a refused range fails with the text of its
        // message instead of a bare wrong count.
        QVERIFY2(banco->gravador.registros.isEmpty(), qPrintable(banco->gravador.textos().join(u'/')));
        QCOMPARE(previas.size(), 1);
        QVERIFY(previas[0].startsWith(QStringLiteral("Visualização - ESPELHO DA RETIFICAÇÃO DO PGDAS-D|de ")));
        QCOMPARE(sugestoes, (QStringList{"espelho_01_2021_a_03_2021.pdf", "espelho_01_2021_a_03_2021.xlsx"}));
        const QStringList pgs = apoio::paginasPdf(salvos[0]);
        QVERIFY(!pgs.isEmpty());
        QVERIFY(apoio::simples(pgs[0]).contains(QStringLiteral("RESUMO DO ESPELHO - 01/2021 A 03/2021")));
        QVERIFY(apoio::simples(pgs.join(u' ')).contains(QStringLiteral("PERÍODO DE APURAÇÃO (PA) 02/2021")));
        QCOMPARE(w.textosPerito().nome, QStringLiteral("MARIA DA SILVA"));
        const auto resumo = apoio::celulas(salvos[1], 1);
        QVERIFY(!apoio::onde(resumo, QStringLiteral("CRÉDITO FEDERAL (COFINS + PIS)")).isEmpty());
        QVERIFY(!apoio::onde(resumo, QStringLiteral("03/2021")).isEmpty());
    }

    // The whole path on saved data: a company of two establishments whose
    // extract of 02/2021 declares more for the second than its notes reach,
    // 03/2021 without an extract. The preview's PDF shows what the mirror
    // computed: its totals on the summary, the gap marked, the period listed.
    void empresaDeDoisEstabelecimentos()
    {
        apoio::perito(*banco);
        banco->executa(QStringLiteral("update PERICIA set REQUERENTE = 'AUTO PECAS LTDA', CNPJ = '11222333000181' where ID = %1").arg(proj));
        const QString sem = espelho::ATIVIDADE_SEM;
        // Only January and February get an extract and notes. March stays inside the range without
        // either, which gives the period without an extract.
        for (const char *mes : {"01", "02"}) {
            banco->executa(QStringLiteral("insert into PGDAS (PROJETO, ANO, MES, ORIGEM, RBT12, RPA, MONOFASICA, DECLARACAO, "
                                          "SEQUENCIA, RETIFICADORA, DAS, VENCIMENTO, PAGO, DATA_PAGAMENTO) values (%1, '2021', "
                                          "'%2', 'E', 528600.95, 60000, 0, '1122233320210%2001', 1, 'N', '072021%212345678', "
                                          "'2021-03-20', 'S', '2021-03-18')")
                               .arg(proj)
                               .arg(QString::fromLatin1(mes)));
            // the first establishment declares its notes, the second 2.000,00 more in February
            const QString receita2 = QString::fromLatin1(mes) == u"02" ? QStringLiteral("12000") : QStringLiteral("10000");
            // January declares 50.000 + 10.000, the same as the notes. February declares 12.000
            // for the second establishment against notes of 10.000, while the RPA saved above
            // stays 60.000 in both months.
            banco->executa(QStringLiteral("insert into PGDAS_ATIVIDADE (PROJETO, ANO, MES, ESTABELECIMENTO, ORDEM, ATIVIDADE, "
                                          "RECEITA, IRPJ, CSLL, COFINS, PIS, CPP, ICMS, IPI, ISS, TOTAL) values "
                                          "(%1, '2021', '%2', '11222333000181', 1, '%3', 50000, 188.42, 119.90, 436.43, 94.55, "
                                          "1438.83, 1147.59, 0, 0, 3425.72), "
                                          "(%1, '2021', '%2', '11222333000262', 2, '%3', %4, 37.68, 23.98, 87.29, 18.91, "
                                          "287.77, 229.52, 0, 0, 685.15)")
                               .arg(proj)
                               .arg(QString::fromLatin1(mes), sem, receita2));
            const QString anomes = QStringLiteral("2021") + QString::fromLatin1(mes);
            // Each row is establishment, value, monophasic mark and ST mark. The first
            // establishment has A 20.000, C 18.000 and D 12.000, together the 50.000 it declares;
            // the second has A 6.000 and D 4.000, together 10.000.
            const char *itens[][4] = {{"11222333000181", "20000", "N", "N"}, {"11222333000181", "18000", "S", "N"},
                                      {"11222333000181", "12000", "S", "S"}, {"11222333000262", "6000", "N", "N"},
                                      {"11222333000262", "4000", "S", "S"}};
            // The note number restarts at 1 in each month, so the same numbers appear in both.
            int n = 0;
            for (const auto &it : itens)
                banco->executa(QStringLiteral("insert into QUIRANTO (PERICIA, TIPO, ANOMES, CODPROD, DESCRICAO, NCM, VALOR, MONO, "
                                              "NNFE, ESTABELECIMENTO, ICMSST) values (%1, 'NFE', '%2', 'P', 'ITEM', '27101932', %3, "
                                              "'%4', '%5', '%6', '%7')")
                                   .arg(proj)
                                   .arg(anomes, QString::fromLatin1(it[1]), QString::fromLatin1(it[2]))
                                   .arg(++n)
                                   .arg(QString::fromLatin1(it[0]), QString::fromLatin1(it[3])));
        }
        // The mirror is computed directly from the same rows before the window is used, so the PDF
        // can be compared with its totals instead of with amounts written here.
        const espelho::Espelho e = espelho::apura(proj, *Competencia::de(2021, 1), *Competencia::de(2021, 3));
        QCOMPARE(e.periodos.size(), 3);
        // Index 1 is 02/2021, the second month of the range and the one whose notes fall short of
        // the extract.
        QVERIFY(e.periodos[1].faltamNotas);
        // A credit of zero would be found in the PDF even if nothing had been computed, so it has
        // to be positive for the search below to mean something.
        QVERIFY(e.creditoFederal > Decimal());

        QStringList salvos;
        defineSeletorArquivoSalvar([&](QWidget *, const QString &, const QString &sugestao, const QString &) {
            // The prefix keeps this PDF apart from the one previaESalvar saves in the same folder,
            // since both use the same range and get the same suggested name.
            salvos << dir.filePath(QStringLiteral("dois_") + QFileInfo(sugestao).fileName());
            return salvos.last();
        });
        naPrevia = [&](TFrmVisualizacao &v) { filho<QPushButton>(&v, "btnSalvarPdf")->click(); };
        TFrmEspelho w(banco->projeto);
        campos(w, QStringLiteral("01"), QStringLiteral("2021"), QStringLiteral("03"), QStringLiteral("2021"));
        filho<QPushButton>(&w, "SpeedButton1")->click();
        QVERIFY2(banco->gravador.registros.isEmpty(), qPrintable(banco->gravador.textos().join(u'/')));
        QCOMPARE(salvos.size(), 1);
        const QStringList pgs = apoio::paginasPdf(salvos[0]);
        QVERIFY(pgs.size() >= 4);
        const QString resumo = apoio::simples(pgs[0]);
        // The amount is formatted with the report's own mask, so the search follows the mask if it
        // changes.
        QVERIFY(resumo.contains(QStringLiteral("R$ ") + formatos::formata(relatorio::MASCARA_VALOR, e.creditoFederal)));
        QVERIFY(resumo.contains(QStringLiteral("R$ ") + formatos::formata(relatorio::MASCARA_VALOR, e.creditoIcms)));
        const QString tudo = apoio::simples(pgs.join(u' '));
        QVERIFY(tudo.contains(QStringLiteral("FALTAM ARQUIVOS XML 11.222.333/0002-62: notas 10.000,00 < extrato 12.000,00: "
                                             "2.000,00 digitados em A")));
        // The gap of 12.000 - 10.000 = 2.000 is added to bucket A of the second establishment:
        // 6.000 + 2.000 = 8.000.
        QVERIFY(tudo.contains(QStringLiteral("RECEITA A INFORMAR: 8.000,00 (notas A 6.000,00 + falta de notas 2.000,00)")));
        QVERIFY(tudo.contains(QStringLiteral("PERÍODO DE APURAÇÃO (PA) 03/2021 SEM EXTRATO")));
        // A shorter text than the one above, and part of it, so it is found wherever that one is.
        QVERIFY(tudo.contains(QStringLiteral("03/2021 SEM EXTRATO")));
        // the claim base of the other reports beside the mirror's credit
        QVERIFY(tudo.contains(QStringLiteral("Base do resultado/consolidado: monofásicas 34.000,00 - segregada 0,00 (limite "
                                             "RPA - segregada 60.000,00) = 34.000,00")));

        // a claim month the SELIC table does not reach stops it with what to do, nothing half-built
        banco->executa(QStringLiteral("delete from SELIC where ANOMES >= '202506'"));
        // The successful run above already opened a preview, so the later check compares with this
        // count and not with zero.
        const int previasAntes = previas.size();
        // The same window and the same range that worked above; only the SELIC month differs, and
        // 03/2026 lies past the last month left in the table.
        campos(w, QStringLiteral("01"), QStringLiteral("2021"), QStringLiteral("03"), QStringLiteral("2021"), QStringLiteral("03"),
               QStringLiteral("2026"));
        filho<QPushButton>(&w, "SpeedButton1")->click();
        // The list was empty after the first click, so this one message belongs to the second.
        QCOMPARE(banco->gravador.registros.size(), 1);
        QVERIFY(banco->gravador.registros[0].texto.contains(QStringLiteral("para atualizar o espelho até 03/2026")));
        QCOMPARE(banco->gravador.registros[0].estilo, Estilo::Erro);
        QCOMPARE(previas.size(), previasAntes);
    }

    // The main window opens it from the menu Relatórios and the tree, beside
    // the result by period.
    void abertaPeloMenuEPelaArvore()
    {
        QTemporaryDir pasta;
        TFPai pai(pasta.path());
        pai.projetoAtual().tornaCorrente(proj);
        QMenu *relatorios = nullptr;
        // The menu is found by its text with the mnemonic sign, so moving the & to another letter
        // breaks this search.
        for (QAction *a : filho<QMenuBar>(&pai, "MainMenu1")->actions())
            if (a->text() == QStringLiteral("&Relatórios")) relatorios = a->menu();
        QVERIFY(relatorios);
        QStringList entradas;
        for (QAction *a : relatorios->actions()) entradas << a->text();
        // The exact list also fixes the positions used below: at(0) is the final result and at(1)
        // the mirror. An entry added to this menu changes both.
        QCOMPARE(entradas, (QStringList{"Resultado Final", "Espelho da Retificação"}));
        QAction *espelho = relatorios->actions().at(1);
        QVERIFY(espelho->isEnabled());
        espelho->trigger();
        QCOMPARE(pai.pageControl()->count(), 1);
        QCOMPARE(pai.pageControl()->tabText(0), QStringLiteral("Espelho da Retificação"));
        relatorios->actions().at(0)->trigger();
        QCOMPARE(pai.pageControl()->count(), 2);
        QCOMPARE(pai.pageControl()->tabText(1), QStringLiteral("Resultado Final"));
        // The tree is built here, before the search, so that its nodes can be looked up.
        pai.montaPainel();
        QTreeWidgetItem *no = nullptr;
        // Looks only at the children of the top-level nodes; a deeper node would not be found.
        for (int i = 0; i < pai.painel()->topLevelItemCount(); ++i)
            for (int k = 0; k < pai.painel()->topLevelItem(i)->childCount(); ++k)
                if (pai.painel()->topLevelItem(i)->child(k)->text(0) == QStringLiteral("Espelho da Retificação"))
                    no = pai.painel()->topLevelItem(i)->child(k);
        QVERIFY(no);
        QCOMPARE(no->parent()->text(0), QStringLiteral("Resultado"));
        pai.clicaNo(no);
        // The node leads to the tab the menu already opened: the count stays at 2, and tab 0
        // becomes the current one instead of a third being added.
        QCOMPARE(pai.pageControl()->count(), 2);
        QCOMPARE(pai.pageControl()->currentIndex(), 0);
    }
};

QTEST_MAIN(TstJanelaEspelho)
#include "tst_janela_espelho.moc"
