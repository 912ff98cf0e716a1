#include "banco_teste.h"
#include "fixtures_nfe.h"
#include "shell/seletor_pasta_ui.h"
#include "import/u_nfe.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace fixtures;

class TstUNfe : public QObject {
    Q_OBJECT

    template <class T>
    static T *controle(QWidget *janela, const char *nome)
    {
        T *w = janela->findChild<T *>(QString::fromLatin1(nome));
        if (!w) qFatal("control %s not found", nome);
        return w;
    }

private Q_SLOTS:
    void cleanup() { defineSeletorPasta({}); }

    void registradaEComControles()
    {
        BancoTeste b;
        const FabricaJanela fabrica = fabricaJanela(TipoJanela::XmlNfe);
        QVERIFY(bool(fabrica));
        std::unique_ptr<JanelaFilha> j(fabrica(nullptr));
        QVERIFY(qobject_cast<TFrmNFE *>(j.get()));
        QCOMPARE(j->windowTitle(), QStringLiteral("Importar XML (NFE)"));

        const QList<std::pair<const char *, QString>> botoes{
            {"SpeedButton1", "CARREGAR XML"}, {"SpeedButton3", "IMPORTAR"}, {"SpeedButton4", "PRÉVIA"},
            {"SpeedButton5", "NOVA"}, {"SpeedButton6", "SALVAR"}, {"SpeedButton7", "EXCLUIR"}};
        for (const auto &[nome, texto] : botoes) QCOMPARE(controle<QPushButton>(j.get(), nome)->text(), texto);
        // Only the load and the import work so far.
        QVERIFY(controle<QPushButton>(j.get(), "SpeedButton1")->isEnabled());
        QVERIFY(controle<QPushButton>(j.get(), "SpeedButton3")->isEnabled());
        for (const char *nome : {"SpeedButton4", "SpeedButton5", "SpeedButton6", "SpeedButton7"})
            QVERIFY2(!controle<QPushButton>(j.get(), nome)->isEnabled(), nome);
        QCOMPARE(controle<QToolButton>(j.get(), "SpeedButton2")->text(), QStringLiteral("EX-TIPI"));
        for (const char *nome : {"tip01", "tip02", "tip03", "tip04"})
            QCOMPARE(controle<QLabel>(j.get(), nome)->text(), QStringLiteral("(0)"));
        QCOMPARE(controle<QLineEdit>(j.get(), "Edit4")->text(), QStringLiteral("0,0"));
        QCOMPARE(controle<QLineEdit>(j.get(), "Edit6")->text(), QStringLiteral("0,00"));
        for (const char *nome : {"Edit1", "Edit2", "Edit3"}) QVERIFY(controle<QLineEdit>(j.get(), nome)->text().isEmpty());
        controle<QProgressBar>(j.get(), "pba");
        controle<QProgressBar>(j.get(), "pBAR");

        auto *lista = controle<QTableView>(j.get(), "ListView1");
        QCOMPARE(lista->model()->columnCount(), 8);
        for (int c = 0; c < 8; ++c) QCOMPARE(lista->isColumnHidden(c), c >= 4);
        QCOMPARE(lista->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(lista->selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(lista->font().bold());
        auto *validos = controle<QTableView>(j.get(), "LVvalido");
        QCOMPARE(validos->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("situação"));

        // Every input can be named by the user.
        for (QLineEdit *e : j->findChildren<QLineEdit *>()) {
            bool temRotulo = !e->accessibleName().isEmpty();
            for (QLabel *l : j->findChildren<QLabel *>()) temRotulo = temRotulo || l->buddy() == e;
            QVERIFY2(temRotulo, qPrintable(e->objectName()));
        }
    }

    void pastaEscolhidaCarregadaEImportada()
    {
        BancoTeste b;
        QTemporaryDir d;
        grava(d.path(), "a.xml", nota(ide("65"), prod("5102")));
        grava(d.path(), "b.xml", nfe(prod("5102", "<vProd>100.00</vProd><vDesc>10.00</vDesc>", "óleo", "P1")
                                     + prod("5949", "<vProd>1</vProd>", "fora", "P2"),
                                     "2020-12-31T23:59:59-03:00", "77"));
        grava(d.path(), "c.xml", nfe(prod("6102", "<vProd>3</vProd>", "x", "P3")));
        TFrmNFE j;
        QString pedida;
        defineSeletorPasta([&](QWidget *, const QString &atual) {
            pedida = atual;
            return d.path();
        });
        QTest::mouseClick(controle<QToolButton>(&j, "DirectoryEdit1Botao"), Qt::LeftButton);
        QCOMPARE(controle<QLineEdit>(&j, "DirectoryEdit1")->text(), d.path());

        // A cancelled picker keeps the folder.
        defineSeletorPasta([](QWidget *, const QString &) { return QString(); });
        QTest::mouseClick(controle<QToolButton>(&j, "DirectoryEdit1Botao"), Qt::LeftButton);
        QCOMPARE(controle<QLineEdit>(&j, "DirectoryEdit1")->text(), d.path());

        QTest::mouseClick(controle<QPushButton>(&j, "SpeedButton1"), Qt::LeftButton);
        auto *validos = controle<QTableView>(&j, "LVvalido")->model();
        QCOMPARE(validos->rowCount(), 2);
        QCOMPARE(validos->index(0, 0).data().toString(), QStringLiteral("b.xml"));
        QCOMPARE(validos->index(0, 1).data().toString(), QStringLiteral("ok"));
        QCOMPARE(validos->index(0, 2).data().toString(), QStringLiteral("2020/12"));
        auto *pba = controle<QProgressBar>(&j, "pba");
        QCOMPARE(pba->maximum(), 2);
        QCOMPARE(pba->value(), 2);

        QTest::mouseClick(controle<QPushButton>(&j, "SpeedButton3"), Qt::LeftButton);
        auto *itens = controle<QTableView>(&j, "ListView1")->model();
        QCOMPARE(itens->rowCount(), 2);
        QStringList primeira;
        for (int c = 0; c < 8; ++c) primeira << itens->index(0, c).data().toString();
        QCOMPARE(primeira, (QStringList{"P1", "óLEO", "27101932", "90,00", "0", "202012", "b.xml", "77"}));
        QCOMPARE(itens->index(1, 0).data().toString(), QStringLiteral("P3"));
        QCOMPARE(b.gravador.textos(), QStringList());
        QVERIFY(controle<QPushButton>(&j, "SpeedButton3")->isEnabled());
    }

    // The two import windows differ only by their description.
    void janelaDaDescricao_data()
    {
        QTest::addColumn<bool>("nfce");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("faixa");
        QTest::addColumn<QString>("carregar");
        QTest::addColumn<QStringList>("rotulos");
        QTest::addColumn<QString>("ultimaColuna");
        QTest::newRow("NF-e") << false << "Importar XML (NFE)" << "IMPORTAR XML (NFE)" << "CARREGAR XML"
                              << QStringList{"ITENS", "R$ BRUTO", "R$ MONOFÁSICOS", "%MONOFÁSICOS", "ECONOMIA PREVISTA R$"}
                              << "nNFE";
        QTest::newRow("NFC-e") << true << "Importar XML (NFCE)" << "IMPORTAR XML (NFCE)" << "CARREGAR"
                               << QStringList{"ITENS", "R$ BRUTO", "R$ MONO", "%MONO", "ECONOMIA PREVISTA R$"} << "NNFE";
    }
    void janelaDaDescricao()
    {
        QFETCH(bool, nfce);
        QFETCH(QString, titulo);
        QFETCH(QString, faixa);
        QFETCH(QString, carregar);
        QFETCH(QStringList, rotulos);
        QFETCH(QString, ultimaColuna);
        BancoTeste b;
        TFrmNFE j(nfce ? descricaoNfce() : descricaoNfe(), nullptr);
        QCOMPARE(j.windowTitle(), titulo);
        QStringList textos;
        for (QLabel *l : j.findChildren<QLabel *>()) textos << l->text();
        QVERIFY2(textos.contains(faixa), qPrintable(textos.join('|')));
        QCOMPARE(controle<QPushButton>(&j, "SpeedButton1")->text(), carregar);
        for (const char *nome : {"Edit2", "Edit3", "Edit1", "Edit4", "Edit6"}) {
            const QString rotulo = rotulos.takeFirst();
            bool achou = false;
            for (QLabel *l : j.findChildren<QLabel *>())
                achou = achou || (l->buddy() == controle<QLineEdit>(&j, nome) && l->text() == rotulo);
            QVERIFY2(achou, nome);
        }
        auto *itens = controle<QTableView>(&j, "ListView1")->model();
        QCOMPARE(itens->headerData(7, Qt::Horizontal).toString(), ultimaColuna);
        QCOMPARE(itens->headerData(3, Qt::Horizontal).toString(), QStringLiteral("VALOR C/DESCONTO"));
        for (const char *nome : {"tip01", "tip02", "tip03", "tip04"})
            QCOMPARE(controle<QLabel>(&j, nome)->text(), QStringLiteral("(0)"));
    }

    // The mark decides the colour once the blanks around it are gone.
    void corDaLinha_data()
    {
        QTest::addColumn<QString>("marca");
        QTest::addColumn<QColor>("cor");
        const QColor nenhuma;
        QTest::newRow("1") << "1" << QColor(185, 209, 234);
        QTest::newRow("2") << "2" << QColor(255, 255, 0);
        QTest::newRow("3") << "3" << QColor(255, 0, 0);
        QTest::newRow("4") << "4" << QColor(255, 0, 255);
        QTest::newRow("1 com brancos") << " 1 " << QColor(185, 209, 234);
        QTest::newRow("4 com tabulação") << "4\t" << QColor(255, 0, 255);
        QTest::newRow("0") << "0" << nenhuma;
        QTest::newRow("S") << "S" << nenhuma;
        QTest::newRow("N") << "N" << nenhuma;
        QTest::newRow("vazia") << "" << nenhuma;
        QTest::newRow("12") << "12" << nenhuma;
    }
    void corDaLinha()
    {
        QFETCH(QString, marca);
        QFETCH(QColor, cor);
        ModeloItensCores m;
        LinhaItem l;
        l[MONO] = marca;
        std::vector<LinhaItem> v{l};
        m.acrescenta(v);
        for (int c = 0; c < 8; ++c) {
            const QVariant fundo = m.index(0, c).data(Qt::BackgroundRole);
            QCOMPARE(fundo.isValid(), cor.isValid());
            if (cor.isValid()) QCOMPARE(fundo.value<QColor>(), cor);
        }
    }

    // NFC-e: pBAR counts imported items against every XML file of the folder,
    // and a complete import says so.
    void progressoDaImportacaoNfce()
    {
        BancoTeste b;
        QTemporaryDir d;
        int itens = 0;
        for (int i = 0; i < 40; ++i) {
            const QString nome = QStringLiteral("n%1.xml").arg(i, 2, 10, QChar(u'0'));
            if (i % 4 == 0) {
                // ten NFC-e files: 25 sales items in all, and lines of other CFOPs
                QString dets = prod("5949");
                const int n = i < 20 ? 3 : 2;
                for (int k = 0; k < n; ++k) dets += prod("5102");
                itens += n;
                grava(d.path(), nome, nota(ide("65"), dets));
            } else {
                grava(d.path(), nome, nfe(prod("5102")));
            }
        }
        QCOMPARE(itens, 25);
        TFrmNFE j(descricaoNfce(), nullptr);
        controle<QLineEdit>(&j, "DirectoryEdit1")->setText(d.path());
        QTest::mouseClick(controle<QPushButton>(&j, "SpeedButton1"), Qt::LeftButton);
        QCOMPARE(controle<QTableView>(&j, "LVvalido")->model()->rowCount(), 10);
        QTest::mouseClick(controle<QPushButton>(&j, "SpeedButton3"), Qt::LeftButton);
        auto *pBAR = controle<QProgressBar>(&j, "pBAR");
        QCOMPARE(pBAR->maximum(), 40);
        QCOMPARE(pBAR->value(), 25);
        QCOMPARE(j.itens().quantidade(), 25);
        QCOMPARE(b.gravador.textos(), QStringList{"Importação realizada com sucesso"});

        // A file that changed model ends the import without that message.
        b.gravador.limpa();
        grava(d.path(), "n04.xml", nfe(prod("5102")));
        QTest::mouseClick(controle<QPushButton>(&j, "SpeedButton3"), Qt::LeftButton);
        QCOMPARE(b.gravador.textos(), QStringList{"Arquivo diferente do modelo do 65(nfc-e), reveja o processo."});
        QCOMPARE(j.itens().quantidade(), 25 + 3);

        // The NF-e window leaves pBAR alone and says nothing.
        b.gravador.limpa();
        TFrmNFE nfeJ;
        controle<QLineEdit>(&nfeJ, "DirectoryEdit1")->setText(d.path());
        QTest::mouseClick(controle<QPushButton>(&nfeJ, "SpeedButton1"), Qt::LeftButton);
        QTest::mouseClick(controle<QPushButton>(&nfeJ, "SpeedButton3"), Qt::LeftButton);
        QCOMPARE(b.gravador.textos(), QStringList());
        QCOMPARE(controle<QProgressBar>(&nfeJ, "pBAR")->value(), 0);
    }

    void mensagensDaJanela()
    {
        BancoTeste b;
        TFrmNFE j;
        QTest::mouseClick(controle<QPushButton>(&j, "SpeedButton1"), Qt::LeftButton);
        QTest::mouseClick(controle<QPushButton>(&j, "SpeedButton3"), Qt::LeftButton);
        QCOMPARE(b.gravador.textos(),
                 (QStringList{"Informe a pasta que possui os xml", "Não existe arquivos para analisar."}));
        QCOMPARE(b.gravador.registros[1].titulo, QStringLiteral("Quiranto 1.0"));
        QCOMPARE(b.gravador.registros[1].estilo, 64);
    }
};

QTEST_MAIN(TstUNfe)
#include "tst_u_nfe.moc"
