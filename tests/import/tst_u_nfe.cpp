#include "banco_teste.h"
#include "fixtures_nfe.h"
#include "shell/seletor_pasta_ui.h"
#include "import/u_nfe.h"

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
