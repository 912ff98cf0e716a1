#include "principal/registro_janelas.h"
#include "banco_teste.h"
#include "fixtures_cfe.h"
#include "fixtures_nfe.h"
#include "import/janelas/u_cfe.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace fixturesCfe;

// "Importar XML (CF-e SAT)": the import window built from the CF-e description.
class TstUCfe : public QObject {
    Q_OBJECT

    template <class T>
    static T *controle(QWidget *janela, const char *nome)
    {
        T *w = janela->findChild<T *>(QString::fromLatin1(nome));
        if (!w) qFatal("control %s not found", nome);
        return w;
    }

    static void clica(QWidget *j, const char *nome) { QTest::mouseClick(controle<QPushButton>(j, nome), Qt::LeftButton); }

    static QStringList celulas(QTableView *v, int coluna)
    {
        QStringList r;
        for (int i = 0; i < v->model()->rowCount(); ++i) r << v->model()->index(i, coluna).data().toString();
        return r;
    }

private Q_SLOTS:
    void registradaComSeusTextos()
    {
        BancoTeste b;
        const FabricaJanela fabrica = fabricaJanela(TipoJanela::XmlCfe);
        QVERIFY(bool(fabrica));
        std::unique_ptr<JanelaFilha> j(fabrica(nullptr, b.projeto));
        QVERIFY(qobject_cast<TFrmCFE *>(j.get()));
        QCOMPARE(j->windowTitle(), QStringLiteral("Importar XML (CF-e SAT)"));
        QCOMPARE(j->objectName(), QStringLiteral("FrmCFE"));
        QStringList textos;
        for (QLabel *l : j->findChildren<QLabel *>()) textos << l->text();
        QVERIFY2(textos.contains("IMPORTAR XML (CF-e SAT)"), qPrintable(textos.join('|')));
        QCOMPARE(controle<QPushButton>(j.get(), "SpeedButton1")->text(), QStringLiteral("CARREGAR XML"));
        auto *itens = controle<QTableView>(j.get(), "ListView1")->model();
        QCOMPARE(itens->headerData(7, Qt::Horizontal).toString(), QStringLiteral("nCFe"));
        for (const char *nome : {"chkSubpastas", "chkZip"}) QVERIFY(j->findChild<QWidget *>(nome));
    }

    // Load, import, preview, save, reopen and delete, as a user does; the
    // project's NF-e items stay untouched.
    void cicloCompleto()
    {
        BancoTeste b;
        b.executa("delete from MONO");
        b.executa("insert into MONO (NCM, INICIO, TERMINO, EX, EXCLUSO) values ('3004', '01/01/2010', '', '', 'N')");
        b.executa("insert into PERICIA (TITULO, CNPJ) values ('P', '" + CNPJ_EMITENTE + "')");
        const int p = b.escalar("select max(ID) from PERICIA").toInt();
        b.projeto.tornaCorrente(p);
        b.executa(QStringLiteral("insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) values (%1, '2019', '03', 1, 3)").arg(p));
        b.executa(QStringLiteral("insert into QUIRANTO (PERICIA, TIPO, ANOMES, VALOR, MONO) values (%1, 'NFE', '201903', 1, 'N')").arg(p));
        QTemporaryDir d;
        fixtures::grava(d.path(), "a.xml", cupom(venda("10.00") + venda("4.00", ""), "14.00"));
        fixtures::grava(d.path(), "b.xml", cupom(venda("3.00"), "3.00", CHAVE_B, "20190320", "000022"));
        fixtures::grava(d.path(), "c.xml", cancelamento(CHAVE_B));

        auto j = std::make_unique<TFrmCFE>(b.projeto);
        j->aoMostrar();
        controle<QLineEdit>(j.get(), "DirectoryEdit1")->setText(d.path());
        clica(j.get(), "SpeedButton1");
        QCOMPARE(b.gravador.textos(),
                 QStringList{"1 documento(s) cancelado(s), 0 denegado(s), 0 de homologação e 0 duplicado(s) não serão "
                             "importados. 1 item(ns) sem NCM: não podem ser classificados."});
        auto *validos = controle<QTableView>(j.get(), "LVvalido");
        QCOMPARE(celulas(validos, 1), (QStringList{"ok", "cancelada"}));

        b.gravador.limpa();
        clica(j.get(), "SpeedButton3");
        QCOMPARE(b.gravador.textos(), QStringList());
        auto *lista = controle<QTableView>(j.get(), "ListView1");
        QCOMPARE(celulas(lista, 3), (QStringList{"10,00", "4,00"}));
        QCOMPARE(celulas(lista, 2), (QStringList{"30049099", ""}));
        QCOMPARE(celulas(lista, 7), (QStringList{"000021", "000021"}));

        clica(j.get(), "SpeedButton4");
        QCOMPARE(controle<QLineEdit>(j.get(), "Edit3")->text(), QStringLiteral("14,00"));
        QCOMPARE(controle<QLineEdit>(j.get(), "Edit1")->text(), QStringLiteral("10,00"));
        QCOMPARE(controle<QLineEdit>(j.get(), "Edit6")->text(), QStringLiteral("0,40"));
        QCOMPARE(celulas(lista, 4), (QStringList{"1", "0"}));

        b.gravador.limpa();
        clica(j.get(), "SpeedButton6");
        QCOMPARE(b.gravador.textos(), QStringList{"Registros salvos com sucesso: 2 itens."});
        QCOMPARE(b.escalar(QStringLiteral("select count(*) from QUIRANTO where PERICIA = %1 and TIPO = 'CFE'").arg(p)).toInt(), 2);
        QCOMPARE(b.escalar(QStringLiteral("select count(*) from QUIRANTO where PERICIA = %1 and TIPO = 'NFE'").arg(p)).toInt(), 1);

        // A new window shows the saved coupons' items.
        j = std::make_unique<TFrmCFE>(b.projeto);
        j->aoMostrar();
        lista = controle<QTableView>(j.get(), "ListView1");
        QCOMPARE(celulas(lista, 4), (QStringList{"S", "N"}));
        QCOMPARE(celulas(lista, 7), (QStringList{"000021", "000021"}));

        b.gravador.limpa();
        b.gravador.respostas << Resposta::Sim;
        clica(j.get(), "SpeedButton7");
        QCOMPARE(b.gravador.textos().last(), QStringLiteral("Registros excluídos com sucesso"));
        QCOMPARE(b.escalar(QStringLiteral("select count(*) from QUIRANTO where PERICIA = %1 and TIPO = 'CFE'").arg(p)).toInt(), 0);
        QCOMPARE(b.escalar(QStringLiteral("select count(*) from QUIRANTO where PERICIA = %1 and TIPO = 'NFE'").arg(p)).toInt(), 1);
    }

    // The coupon import reads the folder that was loaded, not the folder box
    // edited since: another folder holding a coupon of the same file name
    // counts only after the next load.
    void importaDaPastaCarregada()
    {
        BancoTeste b;
        QTemporaryDir carregada, outra;
        fixtures::grava(carregada.path(), "a.xml", cupom(venda("7.00", "30049099", "da carregada"), "7.00"));
        fixtures::grava(outra.path(), "a.xml", cupom(venda("8.00", "30049099", "da outra"), "8.00"));
        // The coupons' issuer is the current project's company.
        b.executa("insert into PERICIA (TITULO, CNPJ) values ('P', '" + CNPJ_EMITENTE + "')");
        b.projeto.tornaCorrente(b.escalar("select max(ID) from PERICIA").toInt());
        TFrmCFE j(b.projeto);
        auto *pasta = controle<QLineEdit>(&j, "DirectoryEdit1");
        auto *lista = controle<QTableView>(&j, "ListView1");
        pasta->setText(carregada.path());
        clica(&j, "SpeedButton1");
        pasta->setText(outra.path());
        clica(&j, "SpeedButton3");
        QCOMPARE(celulas(lista, 1), QStringList{"DA CARREGADA"});
        QCOMPARE(celulas(lista, 3), QStringList{"7,00"});

        b.gravador.respostas << Resposta::Sim;
        clica(&j, "SpeedButton5");
        clica(&j, "SpeedButton1");
        clica(&j, "SpeedButton3");
        QCOMPARE(celulas(lista, 1), QStringList{"DA OUTRA"});
        QCOMPARE(celulas(lista, 3), QStringList{"8,00"});
        QCOMPARE(b.gravador.textos(), QStringList{textosJanelaItens::DESCARTAR});
    }
};

QTEST_MAIN(TstUCfe)
#include "tst_u_cfe.moc"
