// What the four table windows (MONO, SELIC, CFOP, the monthly rates) share: the
// keyboard's way through each, the record buttons and count, the captions of
// their messages, and what a grid cell gives a screen reader.
#include "banco_teste.h"

#include "janelas/janela_tabela_ui.h"
#include "tables/janelas/uFrmSimplesCliente.h"
#include "tables/janelas/u_cfop.h"
#include "tables/janelas/u_mono.h"
#include "tables/janelas/u_selic.h"
#include "tables/mono.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

using Fabrica = std::function<JanelaFilha *(BancoTeste &)>;
// Test data columns travel inside a QVariant, so the std::function alias has to be a registered
// metatype before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(Fabrica)

class TstJanelasTabelas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A row holds a factory, not a window, because the window can only be built once the test body
    // has its own database open. Three factories ignore the database; the rates window takes its
    // project number from it.
    void ordemEBotoes_data()
    {
        QTest::addColumn<Fabrica>("fabrica");
        QTest::addColumn<QString>("primeiro");
        QTest::addColumn<QStringList>("ordem");
        // Both the expected caption of the save button and, with its case changed, the tail of
        // that button's object name.
        QTest::addColumn<QString>("salvar");
        // The list is compared whole and in order, so a control added to, removed from or moved in
        // the tab chain has to be changed here too.
        QTest::newRow("MONO") << Fabrica([](BancoTeste &) { return new TFrmMONO; }) << "btnBaixar"
                              << QStringList{"btnBaixar", "btnImportarArquivo", "edtNCM", "btnBuscar", "edtEX", "edtGrupo",
                                             "chkExcluso", "edtInicio.QLineEdit", "edtTermino.QLineEdit", "StringGrid1",
                                             "btnNovo", "btnIncluir", "btnExcluir", "btnFecharJanela"}
                              << "INCLUIR";
        QTest::newRow("SELIC") << Fabrica([](BancoTeste &) { return new TFrmSelic; }) << "btnBaixar"
                               << QStringList{"btnBaixar", "btnImportarArquivo", "edtMes", "edtTaxa", "gradeSelic",
                                              "btnNovo", "btnSalvar", "btnExcluir", "btnFecharJanela"}
                               << "SALVAR";
        QTest::newRow("CFOP") << Fabrica([](BancoTeste &) { return new TfrmCFOP; }) << "edtCFOP"
                              << QStringList{"edtCFOP", "StringGrid1", "btnNovo", "btnIncluir", "btnExcluir",
                                             "btnFecharJanela"}
                              << "INCLUIR";
        QTest::newRow("alíquotas") << Fabrica([](BancoTeste &b) { return new TFrmSimplesCliente(b.projeto); }) << "cmbMes"
                                   << QStringList{"cmbMes", "cmbMes.QLineEdit", "cmbAno", "cmbAno.QLineEdit",
                                                  "edtCofins", "edtPis", "btnCalculadora", "btnNovo", "btnSalvar",
                                                  "btnExcluir", "btnImportarExtratos", "btnColarRbt12", "ListView1",
                                                  "btnFecharJanela"}
                                   << "SALVAR";
    }
    void ordemEBotoes()
    {
        QFETCH(Fabrica, fabrica);
        QFETCH(QString, primeiro);
        QFETCH(QStringList, ordem);
        QFETCH(QString, salvar);
        // Declared before the window, so it is destroyed after it and the database outlives
        // everything the window may still do while closing.
        BancoTeste b;
        std::unique_ptr<JanelaFilha> j(fabrica(b));
        // The walk starts at the named control, which also fixes where the expected list begins.
        QCOMPARE(ordemTab(j.get(), j->findChild<QWidget *>(primeiro)), ordem);
        QCOMPARE(filho<QPushButton>(j.get(), "btnNovo")->text(), QStringLiteral("NOVO"));
        // The object name is built from the caption: "SALVAR" gives "S" plus "alvar", so
        // btnSalvar, and "INCLUIR" gives btnIncluir. Caption and name must therefore differ in
        // nothing but case.
        QCOMPARE(j->findChild<QPushButton *>(QStringLiteral("btn") + salvar.left(1) + salvar.mid(1).toLower())->text(),
                 salvar);
        QCOMPARE(filho<QPushButton>(j.get(), "btnExcluir")->text(), QStringLiteral("EXCLUIR"));
        // every grid is read whole rows at a time, and never edited in place
        for (QTableView *g : j->findChildren<QTableView *>()) {
            QCOMPARE(g->editTriggers(), QAbstractItemView::NoEditTriggers);
            QCOMPARE(g->selectionBehavior(), QAbstractItemView::SelectRows);
            // The object name goes in the failure message because the loop covers all the grids of
            // a window and the row name alone would not tell them apart.
            QVERIFY2(!g->accessibleName().isEmpty(), qPrintable(g->objectName()));
        }
    }

    // The count under the grid, before and after the load.
    void contagemDeRegistros()
    {
        BancoTeste b;
        // Emptied first so that the count is exactly the two rows inserted next, whatever the
        // table started with.
        b.executa("delete from MONO");
        b.executa("insert into MONO (NCM, GRUPO, INICIO, TERMINO, EX, EXCLUSO, DIGITADO) values "
                  "('3004', 'G', '01/01/2020', '', '', 'N', 'S'), ('2710', 'H', '01/01/2020', '', '', 'S', 'S')");
        TFrmMONO w;
        auto *qtde = filho<QLabel>(&w, "lblQtde");
        // Constructing the window does not load it: until carregaCampos runs the caption carries
        // no number at all.
        QCOMPARE(qtde->text(), QStringLiteral("QTDE REGISTRO(S):"));
        w.carregaCampos();
        QCOMPARE(qtde->text(), QStringLiteral("REGISTRO(S): 2"));
        // A count of zero is still written out, so an empty table that was loaded reads
        // differently from one not yet loaded.
        QCOMPARE(janelaTabela::textoContagem(0), QStringLiteral("REGISTRO(S): 0"));
    }

    // A cell's text is its tooltip and what a screen reader says of it; only
    // the columns that ask for an alignment have one.
    void modeloDasGrades()
    {
        struct R {
            QString a;
            int n;
        };
        // A column is a caption, a function that turns a record into text and, if wanted, an
        // alignment. Column 0 leaves the alignment out, column 1 gives it, and the checks below
        // rely on that difference.
        janelaTabela::ModeloRegistros<R> m({{QStringLiteral("A"), [](const R &r) { return r.a; }},
                                            {QStringLiteral("N"), [](const R &r) { return QString::number(r.n); },
                                             Qt::AlignRight | Qt::AlignVCenter}},
                                           nullptr);
        QCOMPARE(m.rowCount(), 0);
        m.define({{QStringLiteral("x"), 7}, {QStringLiteral(" y"), -2}});
        QCOMPARE(m.rowCount(), 2);
        QCOMPARE(m.columnCount(), 2);
        QCOMPARE(m.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("N"));
        // The leading space has to survive: the model hands over the text as the function returned
        // it, untrimmed.
        QCOMPARE(m.index(1, 0).data().toString(), QStringLiteral(" y"));
        QCOMPARE(m.index(1, 1).data(Qt::ToolTipRole).toString(), QStringLiteral("-2"));
        QCOMPARE(m.index(0, 1).data(Qt::AccessibleTextRole).toString(), QStringLiteral("7"));
        // An invalid QVariant, not a default alignment, so the view is left to apply its own.
        QVERIFY(!m.index(0, 0).data(Qt::TextAlignmentRole).isValid());
        QCOMPARE(m.index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
        // The columns are 0 and 1, so asking for 2 must give no data instead of reaching past the
        // column list.
        QVERIFY(!m.index(0, 2).data().isValid());
        // Code that needs the record itself takes it by row number, with the field still an int
        // and not the cell's text.
        QCOMPARE(m.linha(0).n, 7);
    }

    // What assistive technology reads of a MONO row: the value of each cell.
    void celulaLidaPorLeitorDeTela()
    {
        BancoTeste b;
        b.executa("delete from MONO");
        b.executa("insert into MONO (NCM, GRUPO, INICIO, TERMINO, EX, EXCLUSO, DIGITADO) values "
                  "('3004', 'FARMACÊUTICOS', '01/01/2020', '', '', 'N', 'S')");
        TFrmMONO w;
        w.carregaCampos();
        auto *g = filho<QTableView>(&w, "StringGrid1");
        // Qt's accessibility cache owns this interface and the cell's one below, so neither is
        // deleted here.
        QAccessibleInterface *grade = QAccessible::queryAccessibleInterface(g);
        // The null check comes first, as tableInterface can only be asked of an interface that
        // exists.
        QVERIFY(grade && grade->tableInterface());
        // Row and column count from zero and leave the headers out; the first row's column 1 shows
        // the GRUPO value inserted above.
        QAccessibleInterface *celula = grade->tableInterface()->cellAt(0, 1);
        QVERIFY(celula);
        QCOMPARE(celula->text(QAccessible::Name), QStringLiteral("FARMACÊUTICOS"));
        QCOMPARE(grade->text(QAccessible::Name), QStringLiteral("Tabela de NCM monofásicos"));
    }
};

// Creates the application object that widgets need, then runs the private slots. The moc output is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstJanelasTabelas)
#include "tst_janelas_tabelas.moc"
