#include "banco_teste.h"

#include "principal/u_pai.h"
#include "tables/cfop.h"
#include "tables/janelas/u_cfop.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

QStringList naTabela(BancoTeste &b)
{
    return b.escalar("select group_concat(CFOP, ',') from (select CFOP from CFOP order by rowid)")
        .toString()
        .split(u',', Qt::SkipEmptyParts);
}

QStringList naGrade(TfrmCFOP &w)
{
    auto *g = filho<QTableWidget>(&w, "StringGrid1");
    QStringList l;
    for (int i = 0; i < g->rowCount(); ++i) l << g->item(i, 0)->text();
    return l;
}

}

class TstCfop : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoTeste> banco;

    // The one message a click showed: an information box captioned "Quirantor 1.0".
    QString avisoUnico()
    {
        const auto &r = banco->gravador.registros;
        if (r.size() != 1) return QStringLiteral("<%1 mensagens>").arg(r.size());
        if (r[0].origem != GravadorDialogos::Origem::Caixa || r[0].titulo != QStringLiteral("Quirantor 1.0")
            || r[0].estilo != Estilo::Informacao)
            return QStringLiteral("<estilo errado: %1>").arg(r[0].texto);
        const QString t = r[0].texto;
        banco->gravador.limpa();
        return t;
    }

private Q_SLOTS:
    void init() { banco = std::make_unique<BancoTeste>(); }
    void cleanup() { banco.reset(); }

    void padroesUmaVezEEmOrdem()
    {
        banco->executa("delete from CFOP");
        cfop::garantePadroes();
        QCOMPARE(naTabela(*banco), (QStringList{"5102", "6102", "5405", "5403", "6403", "5116", "5656", "6656", "5667",
                                                "6667", "6108", "5104", "6104", "5115", "6115", "5117", "6117"}));
        cfop::garantePadroes();
        QCOMPARE(banco->conta("CFOP"), 17);
    }

    void padraoAusenteVoltaAoFim()
    {
        banco->executa("delete from CFOP where CFOP = '5405'");
        banco->executa("insert into CFOP (CFOP) values ('5949')");
        cfop::garantePadroes();
        QStringList esperado = cfop::padroes();
        esperado.removeOne("5405");
        QCOMPARE(naTabela(*banco), esperado + QStringList({"5949", "5405"}));
    }

    void criarGaranteEMostrarCarrega()
    {
        banco->executa("delete from CFOP");
        TfrmCFOP w;
        QCOMPARE(w.windowTitle(), QStringLiteral("CFOP"));
        QCOMPARE(banco->conta("CFOP"), 17);
        QCOMPARE(filho<QLabel>(&w, "lblQtde")->text(), QStringLiteral("QTDE REGISTRO(S):"));
        w.show();
        QCOMPARE(naGrade(w), cfop::padroes());
        QCOMPARE(filho<QTableWidget>(&w, "StringGrid1")->horizontalHeaderItem(0)->text(), QStringLiteral("CFOP"));
        QCOMPARE(filho<QLabel>(&w, "lblQtde")->text(), QStringLiteral("REGISTRO(S): 17"));
        QCOMPARE(filho<QLabel>(&w, "lblAviso")->text(),
                 QStringLiteral("Atenção os CFOP padrão nunca serão exclusos, \nvocê poderá incluir novos, caso\n"
                                "insira um novo CFOP certfique se este CFOP seja de venda."));
        QVERIFY(banco->gravador.registros.isEmpty());
    }

    void incluir_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QStringList>("tabela");
        const QStringList p = cfop::padroes();
        QTest::newRow("novo") << "5949" << "Registro salvo com sucesso." << p + QStringList{"5949"};
        QTest::newRow("já existe") << "5102" << "Já existe este CFOP." << p;
        // stored without blanks, as the import compares it
        QTest::newRow("com espaço à frente") << " 5102" << "Já existe este CFOP." << p;
        QTest::newRow("novo com brancos") << " 5949\t" << "Registro salvo com sucesso." << p + QStringList{"5949"};
        QTest::newRow("só espaços") << "    " << "Informe o CFOP." << p;
        QTest::newRow("vazio") << "" << "Informe o CFOP." << p;
        QTest::newRow("aspas não mudam o comando") << "1') or ('1'='1" << "Registro salvo com sucesso."
                                                   << p + QStringList{"1') or ('1'='1"};
    }
    void incluir()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, aviso);
        QFETCH(QStringList, tabela);
        TfrmCFOP w;
        w.show();
        auto *edit = filho<QLineEdit>(&w, "edtCFOP");
        edit->setText(codigo);
        filho<QPushButton>(&w, "btnIncluir")->click();
        QCOMPARE(avisoUnico(), aviso);
        QCOMPARE(naTabela(*banco), tabela);
        QCOMPARE(naGrade(w), tabela);
        QCOMPARE(filho<QLabel>(&w, "lblQtde")->text(), QStringLiteral("REGISTRO(S): %1").arg(tabela.size()));
        // the edit keeps its text
        QCOMPARE(edit->text(), codigo);
    }

    void excluir_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QStringList>("tabela");
        const QStringList p = cfop::padroes();
        QTest::newRow("padrão") << "5102" << "Registro excluído com sucesso." << p.mid(1);
        const QString ausente = QStringLiteral("Nenhum registro foi alterado. Este CFOP não está na tabela.");
        QTest::newRow("ausente") << "9999" << ausente << p;
        QTest::newRow("com brancos não é o código") << " 5102" << ausente << p;
        QTest::newRow("vazio") << " " << "Informe o CFOP para excuir ou selecione na grade abaixo." << p;
        QTest::newRow("aspas não mudam o comando") << "' or '1'='1" << ausente << p;
    }
    void excluir()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, aviso);
        QFETCH(QStringList, tabela);
        TfrmCFOP w;
        w.show();
        filho<QLineEdit>(&w, "edtCFOP")->setText(codigo);
        filho<QPushButton>(&w, "btnExcluir")->click();
        QCOMPARE(avisoUnico(), aviso);
        QCOMPARE(naTabela(*banco), tabela);
        QCOMPARE(naGrade(w), tabela);
        QCOMPARE(filho<QLineEdit>(&w, "edtCFOP")->text(), codigo);
    }

    void excluirComFalha()
    {
        TfrmCFOP w;
        w.show();
        banco->executa("CREATE TRIGGER falha BEFORE DELETE ON CFOP BEGIN SELECT RAISE(ABORT, 'falha'); END;");
        filho<QLineEdit>(&w, "edtCFOP")->setText(QStringLiteral("5102"));
        filho<QPushButton>(&w, "btnExcluir")->click();
        QCOMPARE(avisoUnico(), QStringLiteral("Não foi possível excluir este registro."));
        QCOMPARE(naTabela(*banco), cfop::padroes());
    }

    void padraoExcluidoVoltaAoReabrir()
    {
        {
            TfrmCFOP w;
            w.show();
            filho<QLineEdit>(&w, "edtCFOP")->setText(QStringLiteral("5102"));
            filho<QPushButton>(&w, "btnExcluir")->click();
            QVERIFY(!naGrade(w).contains(QStringLiteral("5102")));
        }
        TfrmCFOP w;
        w.show();
        QVERIFY(naGrade(w).contains(QStringLiteral("5102")));
        QCOMPARE(banco->conta("CFOP"), 17);
    }

    void selecaoCopiaENovoLimpa()
    {
        TfrmCFOP w;
        w.show();
        auto *g = filho<QTableWidget>(&w, "StringGrid1");
        auto *edit = filho<QLineEdit>(&w, "edtCFOP");
        g->setCurrentCell(2, 0);
        QCOMPARE(edit->text(), QStringLiteral("5405"));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(4, 0)).center());
        QCOMPARE(edit->text(), QStringLiteral("6403"));
        filho<QPushButton>(&w, "btnNovo")->click();
        QCOMPARE(edit->text(), QString());
        QVERIFY(banco->gravador.registros.isEmpty());
    }

    void abertaPelaJanelaPrincipal()
    {
        banco->executa("delete from CFOP");
        QTemporaryDir pasta;
        TFPai pai(pasta.path());
        pai.show();
        filho<QPushButton>(&pai, "btnCFOPVENDA")->click();
        QCOMPARE(pai.pageControl()->count(), 1);
        auto *w = pai.findChild<TfrmCFOP *>();
        QVERIFY(w);
        QCOMPARE(naGrade(*w), cfop::padroes());
    }
};

QTEST_MAIN(TstCfop)
#include "tst_cfop.moc"
