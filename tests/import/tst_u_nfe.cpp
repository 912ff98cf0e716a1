#include "principal/registro_janelas.h"
#include "banco_teste.h"
#include "fixtures_nfe.h"
#include "janelas/seletor_pasta_ui.h"
#include "import/janelas/u_nfce.h"
#include "import/janelas/u_nfe.h"
#include "import/previa.h"

#include <QAccessible>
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

    // A current project over an empty MONO table (the shipped rows are not the fixture).
    static int projetoCorrente(BancoTeste &b)
    {
        b.executa("delete from MONO");
        b.executa("insert into PERICIA (TITULO) values ('P')");
        const int p = b.escalar("select max(ID) from PERICIA").toInt();
        b.projeto.tornaCorrente(p);
        return p;
    }

    // Items as "NCM|VALOR|MARK", month 201903.
    static void enche(TFrmNFE &j, const QStringList &itens)
    {
        std::vector<LinhaItem> v;
        for (const QString &i : itens) {
            const QStringList c = i.split(u'|');
            LinhaItem l;
            l.codigo = QStringLiteral("C") + c[0];
            l.descricao = QStringLiteral("D");
            l.ncm = c[0];
            l.valor = *Decimal::le(QStringView(c[1]), u',');
            l.marca = marcaDoTexto(c[2]);
            l.anoMes = 201903;
            v.push_back(l);
        }
        j.itens().acrescenta(v);
    }

    static QStringList marcas(TFrmNFE &j)
    {
        QStringList r;
        for (const LinhaItem &l : j.itens().linhas()) r << l.texto(MONO);
        return r;
    }

    static QStringList totais(TFrmNFE &j)
    {
        QStringList r;
        for (const char *nome : {"Edit2", "Edit3", "Edit1", "Edit4", "Edit6"}) r << controle<QLineEdit>(&j, nome)->text();
        return r;
    }

    static QStringList contadores(TFrmNFE &j)
    {
        QStringList r;
        for (const char *nome : {"tip01", "tip02", "tip03", "tip04"}) r << controle<QLabel>(&j, nome)->text();
        return r;
    }

private Q_SLOTS:
    void cleanup() { defineSeletorPasta({}); }

    void registradaEComControles()
    {
        BancoTeste b;
        const FabricaJanela fabrica = fabricaJanela(TipoJanela::XmlNfe);
        QVERIFY(bool(fabrica));
        std::unique_ptr<JanelaFilha> j(fabrica(nullptr, b.projeto));
        QVERIFY(qobject_cast<TFrmNFE *>(j.get()));
        QCOMPARE(j->windowTitle(), QStringLiteral("Importar XML (NFE)"));

        const QList<std::pair<const char *, QString>> botoes{
            {"SpeedButton1", "CARREGAR XML"}, {"SpeedButton3", "IMPORTAR"}, {"SpeedButton4", "PRÉVIA"},
            {"SpeedButton5", "NOVA"}, {"SpeedButton6", "SALVAR"}, {"SpeedButton7", "EXCLUIR"}};
        for (const auto &[nome, texto] : botoes) {
            QCOMPARE(controle<QPushButton>(j.get(), nome)->text(), texto);
            QVERIFY2(controle<QPushButton>(j.get(), nome)->isEnabled(), nome);
        }
        QCOMPARE(controle<QToolButton>(j.get(), "SpeedButton2")->text(), QStringLiteral("EX-TIPI"));
        for (const char *nome : {"tip01", "tip02", "tip03", "tip04"})
            QCOMPARE(controle<QLabel>(j.get(), nome)->text(), QStringLiteral("(0)"));
        QCOMPARE(controle<QLineEdit>(j.get(), "Edit4")->text(), QStringLiteral("0,0"));
        QCOMPARE(controle<QLineEdit>(j.get(), "Edit6")->text(), QStringLiteral("0,00"));
        for (const char *nome : {"Edit1", "Edit2", "Edit3"}) QVERIFY(controle<QLineEdit>(j.get(), nome)->text().isEmpty());
        controle<QProgressBar>(j.get(), "pba");
        controle<QProgressBar>(j.get(), "pBAR");

        auto *lista = controle<QTableView>(j.get(), "ListView1");
        // The first four and, last, the establishment and ICMS-ST are shown.
        QCOMPARE(lista->model()->columnCount(), 10);
        for (int c = 0; c < 10; ++c) QCOMPARE(lista->isColumnHidden(c), c >= 4 && c < 8);
        QCOMPARE(lista->model()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("ESTABELECIMENTO"));
        QCOMPARE(lista->model()->headerData(9, Qt::Horizontal).toString(), QStringLiteral("ICMS-ST"));
        QVERIFY(lista->model()->headerData(9, Qt::Horizontal, Qt::ToolTipRole).toString().contains("CSOSN 500 ou CST 60"));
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

    // The keyboard goes through the window as it reads: folder row, files and
    // their commands, the item list, the totals.
    void ordemDeTabulacao()
    {
        BancoTeste b;
        TFrmNFE j(b.projeto);
        QCOMPARE(ordemTab(&j, controle<QLineEdit>(&j, "DirectoryEdit1")),
                 (QStringList{"DirectoryEdit1", "DirectoryEdit1Botao", "chkSubpastas", "chkZip", "SpeedButton1",
                              "LVvalido", "SpeedButton3", "SpeedButton4", "SpeedButton2", "SpeedButton5",
                              "SpeedButton6", "SpeedButton7", "ListView1", "Edit2", "Edit3", "Edit1", "Edit4", "Edit6",
                              "btnFecharJanela"}));
    }

    // A screen reader names each total by its label and reads its value.
    void totaisLidosPorLeitorDeTela()
    {
        BancoTeste b;
        TFrmNFE j(b.projeto);
        const QList<std::pair<const char *, QString>> totais{{"Edit2", "ITENS"},
                                                             {"Edit3", "R$ BRUTO"},
                                                             {"Edit1", "R$ MONOFÁSICOS"},
                                                             {"Edit4", "%MONOFÁSICOS"},
                                                             {"Edit6", "ECONOMIA PREVISTA R$"}};
        for (const auto &[nome, rotulo] : totais) {
            auto *e = controle<QLineEdit>(&j, nome);
            e->setText(QStringLiteral("1.234,50"));
            QAccessibleInterface *i = QAccessible::queryAccessibleInterface(e);
            QVERIFY2(i, nome);
            QCOMPARE(i->text(QAccessible::Name), rotulo);
            QCOMPARE(i->text(QAccessible::Value), QStringLiteral("1.234,50"));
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
        TFrmNFE j(b.projeto);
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
        QCOMPARE(b.gravador.textos(), QStringList{"1 item(ns) com CFOP fora da tabela de vendas: 5949 (1)"});
        QVERIFY(controle<QPushButton>(&j, "SpeedButton3")->isEnabled());
    }

    // The import reads the folder that was loaded: a folder box edited after
    // CARREGAR XML, pointing at another folder with files of the same names,
    // changes nothing until the next load.
    void importaDaPastaCarregada()
    {
        BancoTeste b;
        QTemporaryDir carregada, outra;
        grava(carregada.path(), "a.xml", nfe(prod("5102", "<vProd>1.00</vProd>", "da carregada", "C1")));
        grava(outra.path(), "a.xml", nfe(prod("5102", "<vProd>2.00</vProd>", "da outra", "O1")));
        TFrmNFE j(b.projeto);
        auto *pasta = controle<QLineEdit>(&j, "DirectoryEdit1");
        pasta->setText(carregada.path());
        QTest::mouseClick(controle<QPushButton>(&j, "SpeedButton1"), Qt::LeftButton);
        QCOMPARE(j.arquivos().quantidade(), 1);

        pasta->setText(outra.path());
        QTest::mouseClick(controle<QPushButton>(&j, "SpeedButton3"), Qt::LeftButton);
        QCOMPARE(j.itens().quantidade(), 1);
        QCOMPARE(j.itens().linha(0).texto(CODIGO), QStringLiteral("C1"));
        QCOMPARE(j.itens().linha(0).texto(VALOR), QStringLiteral("1,00"));

        // Loading again takes the folder box as it now is (NOVA drops the
        // unsaved list once the user agrees).
        b.gravador.respostas << Resposta::Sim;
        QTest::mouseClick(controle<QPushButton>(&j, "SpeedButton5"), Qt::LeftButton);
        QTest::mouseClick(controle<QPushButton>(&j, "SpeedButton1"), Qt::LeftButton);
        QTest::mouseClick(controle<QPushButton>(&j, "SpeedButton3"), Qt::LeftButton);
        QCOMPARE(j.itens().quantidade(), 1);
        QCOMPARE(j.itens().linha(0).texto(CODIGO), QStringLiteral("O1"));
        QCOMPARE(b.gravador.textos(), QStringList{textosJanelaItens::DESCARTAR});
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
        TFrmNFE j(nfce ? descricaoNfce() : descricaoNfe(), b.projeto, nullptr);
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
        l.marca = marcaDoTexto(marca);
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
        TFrmNFE j(descricaoNfce(), b.projeto, nullptr);
        controle<QLineEdit>(&j, "DirectoryEdit1")->setText(d.path());
        QTest::mouseClick(controle<QPushButton>(&j, "SpeedButton1"), Qt::LeftButton);
        QCOMPARE(controle<QTableView>(&j, "LVvalido")->model()->rowCount(), 10);
        QTest::mouseClick(controle<QPushButton>(&j, "SpeedButton3"), Qt::LeftButton);
        auto *pBAR = controle<QProgressBar>(&j, "pBAR");
        QCOMPARE(pBAR->maximum(), 40);
        QCOMPARE(pBAR->value(), 25);
        QCOMPARE(j.itens().quantidade(), 25);
        QCOMPARE(b.gravador.textos(), (QStringList{"10 item(ns) com CFOP fora da tabela de vendas: 5949 (10)",
                                                   "Importação realizada com sucesso: 25 itens importados."}));

        // A file that changed model ends the import without that message (the
        // list emptied first: its documents would not be imported again).
        b.gravador.limpa();
        j.itens().limpa();
        grava(d.path(), "n04.xml", nfe(prod("5102")));
        QTest::mouseClick(controle<QPushButton>(&j, "SpeedButton3"), Qt::LeftButton);
        // The lines left out before it are still told.
        QCOMPARE(b.gravador.textos(), (QStringList{"1 item(ns) com CFOP fora da tabela de vendas: 5949 (1)",
                                                   "Arquivo diferente do modelo do 65(nfc-e), reveja o processo."}));
        QCOMPARE(j.itens().quantidade(), 3);

        // The NF-e window leaves pBAR alone and says nothing.
        b.gravador.limpa();
        TFrmNFE nfeJ(b.projeto);
        controle<QLineEdit>(&nfeJ, "DirectoryEdit1")->setText(d.path());
        QTest::mouseClick(controle<QPushButton>(&nfeJ, "SpeedButton1"), Qt::LeftButton);
        QTest::mouseClick(controle<QPushButton>(&nfeJ, "SpeedButton3"), Qt::LeftButton);
        QCOMPARE(b.gravador.textos(), QStringList());
        QCOMPARE(controle<QProgressBar>(&nfeJ, "pBAR")->value(), 0);
    }

    // Preview through the window: marks, colours, totals, counters, message.
    void previaNaJanela()
    {
        BancoTeste b;
        const int p = projetoCorrente(b);
        b.executa("insert into MONO (NCM, INICIO, TERMINO, EX, EXCLUSO) values ('2710', '01/05/2008', '', '', 'N')");
        b.executa("insert into MONO (NCM, INICIO, TERMINO, EX, EXCLUSO) values ('3401', '01/05/2008', '', '01', 'N')");
        b.executa("insert into MONO (NCM, INICIO, TERMINO, EX, EXCLUSO) values ('2202', '01/05/2030', '', '', 'N')");
        TFrmNFE j(b.projeto);
        j.show();
        enche(j, {"27101932|100,00|0", "34011190|50,00|0", "99999999|30,00|0", "22021000|1,00|S"});
        QTest::mouseClick(controle<QPushButton>(&j, "SpeedButton4"), Qt::LeftButton);
        QCOMPARE(marcas(j), (QStringList{"1", "2", "0", "4"}));
        QCOMPARE(totais(j), (QStringList{"4", "181,00", "150,00", "82,87", "0,00"}));
        QCOMPARE(contadores(j), (QStringList{"(1)", "(1)", "(0)", "(1)"}));
        QCOMPARE(b.gravador.textos(), QStringList{textosPrevia::SEM_ALIQUOTAS});
        auto *modelo = controle<QTableView>(&j, "ListView1")->model();
        QCOMPARE(modelo->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(185, 209, 234));
        QCOMPARE(modelo->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 0));
        QVERIFY(!modelo->index(2, 0).data(Qt::BackgroundRole).isValid());

        // With the month's rates the forecast appears and nothing is said.
        b.gravador.limpa();
        b.executa(QStringLiteral("insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) values (%1, '2019', '03', 1, 3)").arg(p));
        QTest::mouseClick(controle<QPushButton>(&j, "SpeedButton4"), Qt::LeftButton);
        QCOMPARE(totais(j), (QStringList{"4", "181,00", "150,00", "82,87", "6,00"}));
        QCOMPARE(b.gravador.textos(), QStringList());

        // A bad start date stops the pass: totals and counters stay as they were.
        b.executa("update MONO set INICIO = 'x' where NCM = '3401'");
        TFrmNFE outra(b.projeto);
        outra.show();
        enche(outra, {"27101932|100,00|0", "34011190|50,00|0"});
        QTest::mouseClick(controle<QPushButton>(&outra, "SpeedButton4"), Qt::LeftButton);
        QCOMPARE(marcas(outra), (QStringList{"1", "0"}));
        QCOMPARE(totais(outra), (QStringList{"", "", "", "", ""}));
        QCOMPARE(contadores(outra), (QStringList{"(0)", "(0)", "(0)", "(0)"}));
        QCOMPARE(b.gravador.registros.last().origem, GravadorDialogos::Origem::Erro);
    }

    // A row corrected in "NCM Monofásicos" counts at the next preview of a window
    // that is already open.
    void previaLeATabelaDeCadaVez()
    {
        BancoTeste b;
        projetoCorrente(b);
        b.executa("insert into MONO (NCM, INICIO, TERMINO, EX, EXCLUSO) values ('2202', '01/05/2030', '', '', 'N')");
        TFrmNFE j(b.projeto);
        j.show();
        enche(j, {"22021000|10,00|0", "99999999|30,00|0"});
        QTest::mouseClick(controle<QPushButton>(&j, "SpeedButton4"), Qt::LeftButton);
        QCOMPARE(marcas(j), (QStringList{"4", "0"}));
        b.executa("update MONO set INICIO = '01/05/2008' where NCM = '2202'");
        b.executa("insert into MONO (NCM, INICIO, TERMINO, EX, EXCLUSO) values ('9999', '01/05/2008', '', '01', 'S')");
        QTest::mouseClick(controle<QPushButton>(&j, "SpeedButton4"), Qt::LeftButton);
        QCOMPARE(marcas(j), (QStringList{"1", "3"}));
        QCOMPARE(contadores(j), (QStringList{"(1)", "(0)", "(1)", "(0)"}));
    }

    void previaDeListaVazia_data()
    {
        QTest::addColumn<bool>("nfce");
        QTest::addColumn<int>("origem");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("NF-e") << false << int(GravadorDialogos::Origem::Caixa) << "Não há registro para analisar." << "Quirantor 0.1";
        QTest::newRow("NFC-e") << true << int(GravadorDialogos::Origem::Simples) << "não há registro para analisar." << "";
    }
    void previaDeListaVazia()
    {
        QFETCH(bool, nfce);
        QFETCH(int, origem);
        QFETCH(QString, texto);
        QFETCH(QString, titulo);
        BancoTeste b;
        projetoCorrente(b);
        std::unique_ptr<TFrmNFE> j(nfce ? new TFrmNFCE(b.projeto) : new TFrmNFE(b.projeto));
        QTest::mouseClick(controle<QPushButton>(j.get(), "SpeedButton4"), Qt::LeftButton);
        QCOMPARE(b.gravador.registros.size(), 1);
        QCOMPARE(int(b.gravador.registros[0].origem), origem);
        QCOMPARE(b.gravador.registros[0].texto, texto);
        if (!titulo.isEmpty()) {
            QCOMPARE(b.gravador.registros[0].titulo, titulo);
            QCOMPARE(b.gravador.registros[0].estilo, Estilo::Informacao);
        }
    }

    void confirmacaoPorDuploClique()
    {
        BancoTeste b;
        projetoCorrente(b);
        TFrmNFE j(b.projeto);
        j.resize(700, 500);
        j.show();
        enche(j, {"1|1,00|2", "2|2,00|4", "3|3,00|0"});
        auto *lista = controle<QTableView>(&j, "ListView1");
        b.gravador.respostas << Resposta::Sim << Resposta::Nao;
        for (int linha : {0, 1}) {
            const QRect r = lista->visualRect(lista->model()->index(linha, 0));
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, r.center());
        }
        QCOMPARE(marcas(j), (QStringList{"1", "", "0"}));
        QCOMPARE(b.gravador.registros.size(), 2);
        QCOMPARE(b.gravador.registros[0].texto, QStringLiteral("Você confirma que este ítem é monofásico?"));
        QCOMPARE(b.gravador.registros[0].titulo, QStringLiteral("QUIRANTOR"));
        QCOMPARE(b.gravador.registros[0].estilo, Estilo::Pergunta);
        QCOMPARE(lista->model()->index(0, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(185, 209, 234));
        QVERIFY(!lista->model()->index(1, 2).data(Qt::BackgroundRole).isValid());
        QCOMPARE(contadores(j), (QStringList{"(0)", "(0)", "(0)", "(0)"}));
    }

    void conversaoExTipi()
    {
        BancoTeste b;
        projetoCorrente(b);
        TFrmNFE j(b.projeto);
        j.show();
        auto *botao = controle<QToolButton>(&j, "SpeedButton2");
        QTest::mouseClick(botao, Qt::LeftButton);
        QCOMPARE(b.gravador.textos(), QStringList{"Não há itens para modificar"});

        enche(j, {"1|1,00|2", "2|1,00|1", "3|1,00|2", "4|1,00|4", "5|1,00|1", "6|1,00|2", "7|1,00|3"});
        controle<QLabel>(&j, "tip01")->setText("(2)");
        controle<QLabel>(&j, "tip02")->setText("(3)");
        b.gravador.limpa();
        b.gravador.respostas << Resposta::Nao;
        QTest::mouseClick(botao, Qt::LeftButton);
        QCOMPARE(marcas(j), (QStringList{"2", "1", "2", "4", "1", "2", "3"}));
        QCOMPARE(controle<QLabel>(&j, "tip02")->text(), QStringLiteral("(3)"));

        b.gravador.respostas << Resposta::Sim;
        QTest::mouseClick(botao, Qt::LeftButton);
        QCOMPARE(marcas(j), (QStringList{"1", "1", "1", "4", "1", "1", "3"}));
        QCOMPARE(contadores(j), (QStringList{"(2)", "(0)", "(0)", "(0)"}));
        QCOMPARE(b.gravador.textos(), (QStringList{"Você deseja transformar todos EX-TIPI que este ítem é monofásico?",
                                                   "Você deseja transformar todos EX-TIPI que este ítem é monofásico?",
                                                   "itens atualizados com sucesso"}));
        QCOMPARE(b.gravador.registros[0].titulo, QStringLiteral("QUIRANTOR"));
    }

    // Save, close, reopen: the rows come back with S/N; the other type is untouched.
    void salvarFecharReabrir_data()
    {
        QTest::addColumn<bool>("nfce");
        QTest::addColumn<QString>("salvos");
        QTest::addColumn<QString>("tipo");
        QTest::newRow("NF-e") << false << "Registros salvos com sucesso" << "NFE";
        QTest::newRow("NFC-e") << true << "Salvo com sucesso" << "NFCE";
    }
    void salvarFecharReabrir()
    {
        QFETCH(bool, nfce);
        QFETCH(QString, salvos);
        QFETCH(QString, tipo);
        BancoTeste b;
        const int p = projetoCorrente(b);
        const QString outroTipo = nfce ? "NFE" : "NFCE";
        b.executa(QStringLiteral("insert into QUIRANTO (PERICIA, TIPO, VALOR, MONO) values (%1, '%2', 9, 'S')").arg(p).arg(outroTipo));
        auto nova = [&]() { return std::unique_ptr<TFrmNFE>(nfce ? new TFrmNFCE(b.projeto) : new TFrmNFE(b.projeto)); };
        {
            auto j = nova();
            j->show();
            QCOMPARE(j->itens().quantidade(), 0);
            enche(*j, {"27101932|1234,56|1", "34011190|0,00|2", "1|5,00|S"});
            QTest::mouseClick(controle<QPushButton>(j.get(), "SpeedButton6"), Qt::LeftButton);
            QCOMPARE(b.gravador.textos(), QStringList{salvos + ": 3 itens."});
            QCOMPARE(b.gravador.registros[0].origem, nfce ? GravadorDialogos::Origem::Simples : GravadorDialogos::Origem::Caixa);
            auto *pBAR = controle<QProgressBar>(j.get(), "pBAR");
            QCOMPARE(pBAR->maximum(), 3);
            QCOMPARE(pBAR->value(), 2);
        }
        auto j = nova();
        j->show();
        QStringList linhas;
        for (const LinhaItem &l : j->itens().linhas()) linhas << l.texto(VALOR) + "|" + l.texto(MONO) + "|" + l.texto(NNFE);
        QCOMPARE(linhas, (QStringList{"1234,56|S|", "0,00|N|", "5,00|S|"}));
        QCOMPARE(b.escalar(QStringLiteral("select count(*) from QUIRANTO where TIPO = '%1'").arg(outroTipo)).toInt(), 1);
        QCOMPARE(b.escalar(QStringLiteral("select count(*) from QUIRANTO where TIPO = '%1'").arg(tipo)).toInt(), 3);

        // Showing it again (detached and back) keeps the unsaved list.
        enche(*j, {"9|1,00|0"});
        j->hide();
        j->show();
        QCOMPARE(j->itens().quantidade(), 4);
    }

    void salvarListaVaziaNaoApaga()
    {
        BancoTeste b;
        const int p = projetoCorrente(b);
        b.executa(QStringLiteral("insert into QUIRANTO (PERICIA, TIPO, ANOMES, VALOR, MONO) values (%1, 'NFE', '201903', 9, 'S')").arg(p));
        TFrmNFE j(b.projeto);
        QTest::mouseClick(controle<QPushButton>(&j, "SpeedButton6"), Qt::LeftButton);
        QCOMPARE(b.gravador.textos(), QStringList{"não há registro para salvar."});
        QCOMPARE(b.conta("QUIRANTO"), 1);
    }

    void excluirPerguntaAntes()
    {
        BancoTeste b;
        const int p = projetoCorrente(b);
        b.executa(QStringLiteral("insert into QUIRANTO (PERICIA, TIPO, ANOMES, VALOR, MONO) values (%1, 'NFE', '201903', 9, 'S')").arg(p));
        b.executa(QStringLiteral("insert into QUIRANTO (PERICIA, TIPO, ANOMES, VALOR, MONO) values (%1, 'NFCE', '201903', 9, 'S')").arg(p));
        TFrmNFE j(b.projeto);
        j.show();
        QCOMPARE(j.itens().quantidade(), 1);
        controle<QLabel>(&j, "tip03")->setText("(5)");
        auto *excluir = controle<QPushButton>(&j, "SpeedButton7");
        b.gravador.respostas << Resposta::Nao;
        QTest::mouseClick(excluir, Qt::LeftButton);
        QCOMPARE(b.gravador.textos(), QStringList{"Você confirma a exclusão dos itens salvos deste projeto?"});
        QCOMPARE(b.gravador.registros[0].estilo, Estilo::Pergunta);
        QCOMPARE(b.conta("QUIRANTO"), 2);
        QCOMPARE(j.itens().quantidade(), 1);

        b.gravador.limpa();
        b.gravador.respostas << Resposta::Sim;
        QTest::mouseClick(excluir, Qt::LeftButton);
        QCOMPARE(b.gravador.textos(), (QStringList{"Você confirma a exclusão dos itens salvos deste projeto?",
                                                   "Registros excluídos com sucesso"}));
        QCOMPARE(b.escalar("select group_concat(TIPO) from QUIRANTO").toString(), QStringLiteral("NFCE"));
        QCOMPARE(j.itens().quantidade(), 0);
        QCOMPARE(contadores(j), (QStringList{"(0)", "(0)", "(0)", "(0)"}));
    }

    void novaEsvaziaTudo()
    {
        BancoTeste b;
        projetoCorrente(b);
        QTemporaryDir d;
        grava(d.path(), "a.xml", nfe(prod("5102")));
        TFrmNFE j(b.projeto);
        controle<QLineEdit>(&j, "DirectoryEdit1")->setText(d.path());
        QTest::mouseClick(controle<QPushButton>(&j, "SpeedButton1"), Qt::LeftButton);
        QTest::mouseClick(controle<QPushButton>(&j, "SpeedButton3"), Qt::LeftButton);
        QTest::mouseClick(controle<QPushButton>(&j, "SpeedButton4"), Qt::LeftButton);
        QCOMPARE(totais(j).first(), QStringLiteral("1"));
        controle<QLabel>(&j, "tip04")->setText("(7)");
        b.gravador.respostas << Resposta::Sim;   // the unsaved import may go
        QTest::mouseClick(controle<QPushButton>(&j, "SpeedButton5"), Qt::LeftButton);
        QCOMPARE(j.itens().quantidade(), 0);
        QCOMPARE(j.arquivos().quantidade(), 0);
        QCOMPARE(totais(j), (QStringList{"", "", "", "", ""}));
        QCOMPARE(contadores(j), (QStringList{"(0)", "(0)", "(0)", "(0)"}));
        QCOMPARE(b.conta("QUIRANTO"), 0);
    }

    void semProjetoRecusa()
    {
        BancoTeste b;
        TFrmNFE j(b.projeto);
        j.show();
        enche(j, {"1|1,00|0"});
        for (const char *nome : {"SpeedButton4", "SpeedButton6", "SpeedButton7"}) {
            b.gravador.limpa();
            QTest::mouseClick(controle<QPushButton>(&j, nome), Qt::LeftButton);
            QCOMPARE(b.gravador.textos(), QStringList{"Nenhum projeto aberto: crie ou abra um projeto antes."});
        }
        QCOMPARE(marcas(j), QStringList{"0"});
    }

    void nfceRegistrada()
    {
        BancoTeste b;
        const FabricaJanela fabrica = fabricaJanela(TipoJanela::XmlNfce);
        QVERIFY(bool(fabrica));
        std::unique_ptr<JanelaFilha> j(fabrica(nullptr, b.projeto));
        QVERIFY(qobject_cast<TFrmNFCE *>(j.get()));
        QCOMPARE(j->windowTitle(), QStringLiteral("Importar XML (NFCE)"));
    }

    void mensagensDaJanela()
    {
        BancoTeste b;
        TFrmNFE j(b.projeto);
        QTest::mouseClick(controle<QPushButton>(&j, "SpeedButton1"), Qt::LeftButton);
        QTest::mouseClick(controle<QPushButton>(&j, "SpeedButton3"), Qt::LeftButton);
        QCOMPARE(b.gravador.textos(),
                 (QStringList{"Informe a pasta que possui os xml", "Não existe arquivos para analisar."}));
        QCOMPARE(b.gravador.registros[1].titulo, QStringLiteral("Quiranto 1.0"));
        QCOMPARE(b.gravador.registros[1].estilo, Estilo::Informacao);
    }
};

QTEST_MAIN(TstUNfe)
#include "tst_u_nfe.moc"
