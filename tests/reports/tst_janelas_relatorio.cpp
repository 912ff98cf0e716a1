// The report windows: the result window's print and consolidated commands,
// the products window, and the preview with its navigation, print and saves.
#include "apoio_previa.h"
#include "apoio_relatorios.h"

#include "reports/consolidado.h"
#include "reports/relatorio.h"
#include "reports/janelas/u_rptProdutos.h"
#include "reports/janelas/u_rptresultado.h"
#include "reports/janelas/u_visualizacao.h"
#include "janelas/seletor_salvar_ui.h"
#include "principal/u_pai.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QToolButton>

// Each test runs between init and cleanup, so it gets a new database and project of its own. Tests
// fill in fields and click buttons found by object name, then check two records: previas for the
// previews shown and banco->gravador for the messages. A command is expected to leave its trace in
// just one of them.
class TstJanelasRelatorio : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoTeste> banco;
    // Key of the project made in init. The helpers file items and rates under it, and the products
    // report carries it in its suggested file name.
    int proj = 0;
    // Lives as long as the test object, so its files are removed after the last test and not
    // between tests.
    QTemporaryDir dir;
    // what the preview showed: title, page count label, pages
    QStringList previas;
    // Run with the preview window while it is up. A test assigns it after init has already handed
    // it over, so the interceptor has to see the later value.
    std::function<void(TFrmVisualizacao &)> naPrevia;

    // The rate is saved for 01/2023 only, while the items fall in 01/2023 and 02/2023. That leaves
    // February with an item but no rate, which the "sem alíquota" row depends on.
    void dados()
    {
        apoio::perito(*banco);
        apoio::aliquota(*banco, proj, "2023", "01", "0.6", "3");
        apoio::item(*banco, proj, "NFE", "202301", "OLEO", "100");
        apoio::item(*banco, proj, "NFE", "202301", "FILTRO", "50");
        apoio::item(*banco, proj, "NFE", "202302", "FEV", "80");
    }

    // Sets the text as if typed, so a value need not be in the list: "2" goes in as it is, and
    // empty strings leave the key blank.
    void periodo(TFrmResultado &w, const QString &ano, const QString &mes)
    {
        filho<QComboBox>(&w, "cmbAno")->setEditText(ano);
        filho<QComboBox>(&w, "cmbMes")->setEditText(mes);
    }

private Q_SLOTS:
    void init()
    {
        banco = std::make_unique<BancoTeste>();
        proj = apoio::projeto(*banco);
        // The windows are built on banco->projeto, so the project has to be current before a test
        // creates one.
        banco->projeto.tornaCorrente(proj);
        apoio::interceptaPrevias(previas, naPrevia);
    }
    // The picker and the dialog handler set by the tests capture locals by reference, so they must
    // be gone before the next test runs. The database is released last.
    void cleanup()
    {
        defineExibidorModal(nullptr);
        defineSeletorArquivoSalvar(nullptr);
        limpaSubstituicoes();
        banco.reset();
    }

    void janelaResultado()
    {
        TFrmResultado w(banco->projeto);
        QCOMPARE(w.windowTitle(), QStringLiteral("Resultado Final"));
        auto *mes = filho<QComboBox>(&w, "cmbMes");
        auto *ano = filho<QComboBox>(&w, "cmbAno");
        // The lists are filled but nothing is chosen at the start, so printing straight away meets
        // the missing key case.
        QCOMPARE(mes->currentText(), QString());
        QCOMPARE(ano->currentText(), QString());
        QCOMPARE(mes->count(), 12);
        QCOMPARE(mes->itemText(0), QStringLiteral("01"));
        QCOMPARE(ano->itemText(0), QStringLiteral("2020"));
        QCOMPARE(ano->itemText(ano->count() - 1), QStringLiteral("2030"));
        QCOMPARE(filho<QPushButton>(&w, "SpeedButton1")->text(), QStringLiteral("IMPRIMIR"));
        QCOMPARE(filho<QPushButton>(&w, "btnConsolidado")->text(), QStringLiteral("CONSOLIDADO"));
    }

    // An empty mensagem means the preview is expected. Any other value is the exact text expected,
    // with no preview.
    void imprimirResultado_data()
    {
        QTest::addColumn<QString>("ano");
        QTest::addColumn<QString>("mes");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("com registros") << "2023" << "01" << "";
        QTest::newRow("sem chave") << "" << "" << resultado::MSG_CHAVE;
        QTest::newRow("sem alíquota") << "2023" << "02" << resultado::MSG_SEM_REGISTROS;
    }
    void imprimirResultado()
    {
        QFETCH(QString, ano);
        QFETCH(QString, mes);
        QFETCH(QString, mensagem);
        dados();
        TFrmResultado w(banco->projeto);
        periodo(w, ano, mes);
        filho<QPushButton>(&w, "SpeedButton1")->click();
        if (mensagem.isEmpty()) {
            QVERIFY(banco->gravador.registros.isEmpty());
            QCOMPARE(previas.size(), 1);
            // The entry ends with the page count label, so this checks that the January result
            // fits on one page.
            QVERIFY(previas[0].endsWith(QStringLiteral("|de 1")));
            QCOMPARE(w.textosPerito().nome, QStringLiteral("MARIA DA SILVA"));
        } else {
            // Comparing the whole list also proves that the message was shown only once.
            QCOMPARE(banco->gravador.textos(), QStringList{mensagem});
            QVERIFY(previas.isEmpty());
        }
    }

    // A database error during the query is shown in a plain message and the
    // window stays usable.
    void erroDoBanco()
    {
        dados();
        TFrmResultado w(banco->projeto);
        periodo(w, "2023", "01");
        // The table is renamed after the window is open, so it is the click that fails. The same
        // window must print once the name is restored.
        banco->executa(QStringLiteral("alter table FATURAMENTO rename to FAT2"));
        filho<QPushButton>(&w, "SpeedButton1")->click();
        QCOMPARE(banco->gravador.registros.size(), 1);
        QCOMPARE(banco->gravador.registros[0].origem, GravadorDialogos::Origem::Simples);
        QVERIFY(banco->gravador.registros[0].texto.contains(QStringLiteral("FATURAMENTO")));
        QVERIFY(previas.isEmpty());
        banco->executa(QStringLiteral("alter table FAT2 rename to FATURAMENTO"));
        banco->gravador.limpa();
        filho<QPushButton>(&w, "SpeedButton1")->click();
        QCOMPARE(previas.size(), 1);
    }

    void consolidadoDaJanela()
    {
        dados();
        TFrmResultado w(banco->projeto);
        filho<QPushButton>(&w, "btnConsolidado")->click();
        QCOMPARE(banco->gravador.textos(), QStringList{consolidado::MSG_PERIODO});
        // Drops the message from the first click, so the check below sees only what the second
        // click adds.
        banco->gravador.limpa();
        filho<QComboBox>(&w, "cmbMesDe")->setEditText(QStringLiteral("01"));
        filho<QComboBox>(&w, "cmbAnoDe")->setEditText(QStringLiteral("2023"));
        filho<QComboBox>(&w, "cmbMesAte")->setEditText(QStringLiteral("12"));
        filho<QComboBox>(&w, "cmbAnoAte")->setEditText(QStringLiteral("2023"));
        // The range takes in February, which has an item but no rate, and must still give a
        // preview without a message.
        filho<QPushButton>(&w, "btnConsolidado")->click();
        QVERIFY(banco->gravador.registros.isEmpty());
        QCOMPARE(previas.size(), 1);
        QVERIFY(previas[0].contains(consolidado::TITULO));
    }

    // The name a saved report is offered under says what it is of: the month,
    // the range, the project.
    void nomeSugerido_data()
    {
        QTest::addColumn<QString>("relatorio");
        QTest::addColumn<QString>("nome");
        QTest::newRow("resultado de 01/2023") << "resultado" << "resultado_01_2023";
        QTest::newRow("resultado de 02/2023") << "resultado fevereiro" << "resultado_02_2023";
        QTest::newRow("consolidado") << "consolidado" << "consolidado_01_2023_a_12_2023";
        QTest::newRow("produtos") << "produtos" << "produtos_projeto_%1";
    }
    void nomeSugerido()
    {
        QFETCH(QString, relatorio);
        QFETCH(QString, nome);
        dados();
        // Without this rate the February row would end in a message and no preview, and so no name
        // would be suggested.
        apoio::aliquota(*banco, proj, "2023", "02", "0.6", "3");
        QStringList sugestoes;
        // Returns an empty path, which counts as cancelling, after keeping the file name without
        // its folder.
        defineSeletorArquivoSalvar([&](QWidget *, const QString &, const QString &sugestao, const QString &) {
            sugestoes << QFileInfo(sugestao).fileName();
            return QString();
        });
        // PDF is clicked first, and the final comparison relies on that order.
        naPrevia = [&](TFrmVisualizacao &v) {
            filho<QPushButton>(&v, "btnSalvarPdf")->click();
            filho<QPushButton>(&v, "btnSalvarExcel")->click();
        };
        if (relatorio == u"produtos") {
            TfrmProdutosImportados w(banco->projeto);
            filho<QPushButton>(&w, "SpeedButton1")->click();
        } else {
            TFrmResultado w(banco->projeto);
            if (relatorio == u"consolidado") {
                filho<QComboBox>(&w, "cmbMesDe")->setEditText(QStringLiteral("1"));
                filho<QComboBox>(&w, "cmbAnoDe")->setEditText(QStringLiteral("2023"));
                filho<QComboBox>(&w, "cmbMesAte")->setEditText(QStringLiteral("12"));
                filho<QComboBox>(&w, "cmbAnoAte")->setEditText(QStringLiteral("2023"));
                filho<QPushButton>(&w, "btnConsolidado")->click();
            } else {
                // February is typed as "2" and must still come out as "02" in the name; the
                // consolidated case does the same with "1".
                periodo(w, QStringLiteral("2023"), relatorio.endsWith(QStringLiteral("fevereiro")) ? "2" : "01");
                filho<QPushButton>(&w, "SpeedButton1")->click();
            }
        }
        QVERIFY2(banco->gravador.registros.isEmpty(), qPrintable(banco->gravador.textos().join(u'/')));
        // Only the products name holds %1; QString::arg returns the others unchanged.
        const QString esperado = nome.arg(proj);
        QCOMPARE(sugestoes, (QStringList{esperado + ".pdf", esperado + ".xlsx"}));
    }

    // The preview browses, saves PDF and spreadsheet through the file picker,
    // and prints the chosen pages; a cancelled picker writes nothing.
    void previa()
    {
        // Enough items for the three pages or more that the navigation and the print range need.
        for (int i = 0; i < 100; ++i) apoio::item(*banco, proj, "NFE", "202301", QStringLiteral("I%1").arg(i), "1");
        const QString pdf = dir.filePath(QStringLiteral("previa.pdf"));
        // Given without an extension on purpose: the file is read back below as previa.xlsx, so
        // saving must add it.
        const QString xlsx = dir.filePath(QStringLiteral("previa"));
        const QString impresso = dir.filePath(QStringLiteral("impresso.pdf"));
        QStringList pedidos;
        defineSeletorArquivoSalvar([&](QWidget *, const QString &titulo, const QString &, const QString &filtro) {
            pedidos << titulo + u'|' + filtro;
            // The request is recorded before the count is tested, so the first PDF request sees
            // size 1 and is cancelled, and the second sees 2 and gets the path.
            if (titulo == QLatin1String("Salvar PDF")) return pedidos.size() == 1 ? QString() : pdf;
            return xlsx;
        });
        int paginas = 0;
        naPrevia = [&](TFrmVisualizacao &v) {
            paginas = filho<QSpinBox>(&v, "spnPagina")->maximum();
            QCOMPARE(v.pagina(), 0);
            filho<QToolButton>(&v, "btnUltima")->click();
            QCOMPARE(v.pagina(), paginas - 1);
            // Next on the last page must stay there and not wrap round or run past the end.
            filho<QToolButton>(&v, "btnProxima")->click();
            QCOMPARE(v.pagina(), paginas - 1);
            filho<QToolButton>(&v, "btnAnterior")->click();
            QCOMPARE(v.pagina(), paginas - 2);
            filho<QToolButton>(&v, "btnPrimeira")->click();
            QCOMPARE(v.pagina(), 0);
            // The spin box counts from 1 and pagina() from 0, so 2 here means page 1 there.
            filho<QSpinBox>(&v, "spnPagina")->setValue(2);
            QCOMPARE(v.pagina(), 1);
            filho<QComboBox>(&v, "cmbZoom")->setCurrentIndex(5);
            QCOMPARE(v.zoom(), 2.0);
            QCOMPARE(v.findChild<QWidget *>(QStringLiteral("folha"))->width(), 1588);

            filho<QPushButton>(&v, "btnSalvarPdf")->click();   // cancelled
            QVERIFY(!QFile::exists(pdf));
            filho<QPushButton>(&v, "btnSalvarPdf")->click();
            filho<QPushButton>(&v, "btnSalvarExcel")->click();

            // Answers the print dialog in the user's place and rejects other dialogs. Output goes
            // to a PDF file, so no printer is needed and the pages can be read back.
            defineExibidorModal([&](QDialog *d) {
                auto *pd = qobject_cast<QPrintDialog *>(d);
                if (!pd) return int(QDialog::Rejected);
                pd->printer()->setOutputFormat(QPrinter::PdfFormat);
                pd->printer()->setOutputFileName(impresso);
                pd->printer()->setPrintRange(QPrinter::PageRange);
                pd->printer()->setFromTo(2, 3);
                return int(QDialog::Accepted);
            });
            filho<QPushButton>(&v, "btnImprimir")->click();
        };
        TfrmProdutosImportados w(banco->projeto);
        QCOMPARE(w.windowTitle(), QStringLiteral("Produtos "));
        filho<QPushButton>(&w, "SpeedButton1")->click();
        QVERIFY(banco->gravador.registros.isEmpty());
        QVERIFY(paginas >= 3);
        // The cancelled request is in the list too, hence the PDF entry twice.
        QCOMPARE(pedidos, (QStringList{"Salvar PDF|Documento PDF (*.pdf)", "Salvar PDF|Documento PDF (*.pdf)",
                                       "Salvar Excel|Planilha Excel (*.xlsx)"}));
        QCOMPARE(apoio::paginasPdf(pdf).size(), paginas);
        QVERIFY(!apoio::celulas(xlsx + QStringLiteral(".xlsx")).isEmpty());
        const QStringList imp = apoio::paginasPdf(impresso);
        // Pages 2 to 3 inclusive make two pages, and the first still carries number 2 from the
        // full report, not 1.
        QCOMPARE(imp.size(), 2);
        QVERIFY(apoio::simples(imp[0]).contains(QStringLiteral("PÁGINA Nº: 2")));
    }

    // The registry gives both windows and the main window opens them as tabs.
    void registroEComando()
    {
        QVERIFY(fabricaJanela(TipoJanela::ResultadoPeriodo));
        QVERIFY(fabricaJanela(TipoJanela::ProdutosImportados));
        QTemporaryDir pasta;
        TFPai pai(pasta.path());
        pai.abreFormulario(TipoJanela::ResultadoPeriodo);
        QCOMPARE(pai.pageControl()->count(), 1);
        QCOMPARE(pai.pageControl()->tabText(0), QStringLiteral("Resultado Final"));
        pai.abreFormulario(TipoJanela::ProdutosImportados);
        // The second window opens in a tab after the first, and its title keeps the trailing
        // blank.
        QCOMPARE(pai.pageControl()->tabText(1), QStringLiteral("Produtos "));
    }
};

// Supplies main with the application object that widgets need, then runs the private slots.
QTEST_MAIN(TstJanelasRelatorio)
#include "tst_janelas_relatorio.moc"
