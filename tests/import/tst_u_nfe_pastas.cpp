/*
 * Checks the two check boxes that let the NF-e and NFC-e import windows read subfolders and ZIP
 * archives. One test shows each window and measures where the boxes stand among their neighbours;
 * the other fills a temporary folder and clicks through load and import for the four combinations
 * of the boxes. Widgets are found by object name, so renaming one in a window breaks the lookup
 * here. The second test keeps one window for its four rounds, so what a round leaves behind is
 * still there when the next begins.
 */
#include "banco_teste.h"
#include "fixtures_nfe.h"
#include "import/janelas/u_nfce.h"
#include "import/janelas/u_nfe.h"
#include "zip_teste.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace fixtures;

// The import windows' check boxes for subfolders and ZIP archives.
class TstUNfePastas : public QObject {
    Q_OBJECT

    static std::unique_ptr<TFrmNFE> janela(bool nfce, const ProjetoAtual &projeto)
    {
        // Both branches must end in one type, which works because a TFrmNFCE pointer converts to a
        // TFrmNFE one.
        return nfce ? std::make_unique<TFrmNFCE>(projeto) : std::make_unique<TFrmNFE>(projeto);
    }

private Q_SLOTS:
    void caixas_data()
    {
        QTest::addColumn<bool>("nfce");
        QTest::newRow("NF-e") << false;
        QTest::newRow("NFC-e") << true;
    }
    // Off by default, beside the folder box, whole and apart from the rest.
    void caixas()
    {
        QFETCH(bool, nfce);
        BancoTeste b;
        auto j = janela(nfce, b.projeto);
        // The geometry checks are made at this requested size, and after exposure, because
        // isVisible and the final positions need a shown window.
        j->resize(660, 470);
        j->show();
        QVERIFY(QTest::qWaitForWindowExposed(j.get()));
        auto *subpastas = filho<QCheckBox>(j.get(), "chkSubpastas");
        auto *zip = filho<QCheckBox>(j.get(), "chkZip");
        QCOMPARE(subpastas->text(), QStringLiteral("INCLUIR SUBPASTAS"));
        QCOMPARE(zip->text(), QStringLiteral("LER ARQUIVOS ZIP"));
        auto *pasta = filho<QLineEdit>(j.get(), "DirectoryEdit1");
        // Widgets can have different parents, so each rectangle is mapped to the window's
        // coordinates before two are compared.
        const QRect rPasta(pasta->mapTo(j.get(), QPoint()), pasta->size());
        QList<QWidget *> outros;
        for (const char *nome : {"DirectoryEdit1", "DirectoryEdit1Botao", "SpeedButton1", "pba", "LVvalido", "SpeedButton3"})
            outros << filho<QWidget>(j.get(), nome);
        for (QCheckBox *c : {subpastas, zip}) {
            QVERIFY(!c->isChecked());
            QVERIFY(c->isVisible());
            QVERIFY2(c->width() >= c->sizeHint().width(), qPrintable(c->text()));
            const QRect r(c->mapTo(j.get(), QPoint()), c->size());
            // QRect::bottom() is top + height - 1. For a folder box at top 100 with height 24 it
            // is 123, so check box tops from 123 to 142 pass.
            QVERIFY2(r.top() >= rPasta.bottom() && r.top() - rPasta.bottom() < 20, qPrintable(c->text()));
            for (QWidget *w : outros)
                QVERIFY2(!r.intersects(QRect(w->mapTo(j.get(), QPoint()), w->size())), qPrintable(w->objectName()));
        }
        // Every status the load marks is read whole.
        auto *lista = filho<QTableView>(j.get(), "LVvalido");
        for (const char *situacao : {"sem protocolo", "homologação", "duplicada", "cancelada", "denegada"})
            QVERIFY2(lista->columnWidth(1) > lista->fontMetrics().horizontalAdvance(QString::fromUtf8(situacao)), situacao);
        // The neighbours' list leaves out the two boxes themselves, so their overlap with each
        // other is checked apart.
        QVERIFY(!QRect(subpastas->mapTo(j.get(), QPoint()), subpastas->size())
                     .intersects(QRect(zip->mapTo(j.get(), QPoint()), zip->size())));
    }

    // The boxes reach the load; the NFC-e import counts what that load listed.
    void caixasNaCarga()
    {
        BancoTeste b;
        QTemporaryDir d;
        QVERIFY(QDir(d.path()).mkpath("sub"));
        const QByteArray nfce = nota(ide("65"), prod("5102"));
        grava(d.path(), "a.xml", nfce);
        grava(d.path() + "/sub", "b.xml", nfce);
        // d.xml goes through nfe() and not the model 65 note: it is listed by the load but never
        // accepted by the NFC-e window.
        zipCom(d.path() + "/m.zip", {{"mar/c.xml", nfce}, {"d.xml", nfe(prod("5102"))}});
        TFrmNFCE j(b.projeto);
        filho<QLineEdit>(&j, "DirectoryEdit1")->setText(d.path());
        auto *validos = filho<QTableView>(&j, "LVvalido")->model();
        // Subfolders, ZIP, accepted paths in list order, and files listed. With ZIP alone, two are
        // accepted but three listed, as d.xml counts too.
        const QList<std::tuple<bool, bool, QStringList, int>> casos{
            {false, false, {"a.xml"}, 1},
            {true, false, {"a.xml", "sub/b.xml"}, 2},
            {false, true, {"a.xml", "m.zip/mar/c.xml"}, 3},
            {true, true, {"a.xml", "m.zip/mar/c.xml", "sub/b.xml"}, 4}};
        for (const auto &[subpastas, zip, arquivos, listados] : casos) {
            filho<QCheckBox>(&j, "chkSubpastas")->setChecked(subpastas);
            filho<QCheckBox>(&j, "chkZip")->setChecked(zip);
            QTest::mouseClick(filho<QPushButton>(&j, "SpeedButton1"), Qt::LeftButton);
            QStringList lidos;
            for (int r = 0; r < validos->rowCount(); ++r) {
                lidos << validos->index(r, 0).data().toString();
                // Long paths are elided in the list: the tip holds the whole one.
                QCOMPARE(validos->index(r, 0).data(Qt::ToolTipRole).toString(), lidos.last());
            }
            QCOMPARE(lidos, arquivos);
            // Changing a box after the load changes nothing until the next load.
            filho<QCheckBox>(&j, "chkZip")->setChecked(!zip);
            // Empties the items so that the keys read below come from this round's import.
            j.itens().limpa();
            QTest::mouseClick(filho<QPushButton>(&j, "SpeedButton3"), Qt::LeftButton);
            QStringList chaves;
            for (const LinhaItem &l : j.itens().linhas()) chaves << l.texto(CHAVE);
            QCOMPARE(chaves, arquivos);
            // The bar's maximum follows the files listed, not the accepted ones: 4 against 3 in
            // the last case.
            QCOMPARE(filho<QProgressBar>(&j, "pBAR")->maximum(), listados);
        }
        const QString feita = QStringLiteral("Importação realizada com sucesso: ");
        // The recorder is not cleared between rounds, so it holds one message per import, in
        // order; any message from a load would break this comparison.
        QCOMPARE(b.gravador.textos(), (QStringList{feita + "1 item importado.", feita + "2 itens importados.",
                                                   feita + "2 itens importados.", feita + "3 itens importados."}));
    }
};

QTEST_MAIN(TstUNfePastas)
#include "tst_u_nfe_pastas.moc"
