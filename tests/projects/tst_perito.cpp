#include "banco_teste.h"

#include "projects/perito.h"
#include "projects/janelas/u_perito.h"
#include "principal/u_pai.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

QString linhas(BancoTeste &b)
{
    return b.escalar("select group_concat(ID || '|' || NOME || '|' || CATEGORIA || '|' || CONSELHO || '|' || "
                     "REGISTRO || '|' || UF, ';') from (select * from PERITO order by ID)").toString();
}

QStringList itens(QComboBox *c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
    return l;
}

}

class TstPerito : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoTeste> banco;

    void preenche(TFrmPerito &w, const QString &nome, const QString &categoria, const QString &conselho,
                  const QString &registro, const QString &uf)
    {
        filho<QLineEdit>(&w, "edtNome")->setText(nome);
        filho<QComboBox>(&w, "cmbCategoria")->setEditText(categoria);
        filho<QComboBox>(&w, "cmbConselho")->setEditText(conselho);
        filho<QLineEdit>(&w, "edtRegistro")->setText(registro);
        filho<QComboBox>(&w, "cmbUF")->setEditText(uf);
    }

    void confereSalvo()
    {
        QCOMPARE(banco->gravador.registros.size(), 1);
        const auto &r = banco->gravador.registros[0];
        QCOMPARE(r.origem, GravadorDialogos::Origem::Caixa);
        QCOMPARE(r.texto, QStringLiteral("Registro salvo com sucesso."));
        QCOMPARE(r.titulo, QStringLiteral("Quirantor 1.0"));
        QCOMPARE(r.estilo, Estilo::Informacao);
        banco->gravador.limpa();
    }

private Q_SLOTS:
    void init() { banco = std::make_unique<BancoTeste>(); }
    void cleanup() { banco.reset(); }

    void lojaGravaELe()
    {
        QVERIFY(!perito::carrega().has_value());
        perito::Perito p{0, "A", "B", "C", "D", "E"};
        const qint64 id = perito::salva(p);
        QCOMPARE(id, 1);
        p.id = id;
        p.nome = QStringLiteral("Z");
        QCOMPARE(perito::salva(p), 1);
        QCOMPARE(linhas(*banco), QStringLiteral("1|Z|B|C|D|E"));
        QCOMPARE(perito::carrega()->uf, QStringLiteral("E"));
    }

    void janelaEValoresOferecidos()
    {
        TFrmPerito w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Profissional"));
        auto *paginas = filho<QTabWidget>(&w, "PageControl1");
        QCOMPARE(paginas->count(), 1);
        QCOMPARE(paginas->tabText(0), QStringLiteral("Formulário"));
        QCOMPARE(itens(filho<QComboBox>(&w, "cmbCategoria")),
                 (QStringList{"ADMINISTRADOR", "CONTADOR", "ECONOMISTA", "TECNÓLOGO", ""}));
        QCOMPARE(itens(filho<QComboBox>(&w, "cmbConselho")), (QStringList{"CRA", "CRC", "CORECON"}));
        QCOMPARE(itens(filho<QComboBox>(&w, "cmbUF")), (QStringList{"GO", "DF", "TO", "MT", "MS"}));
        for (const char *n : {"cmbCategoria", "cmbConselho", "cmbUF"}) QVERIFY(filho<QComboBox>(&w, n)->isEditable());
        QTest::keyClicks(filho<QLineEdit>(&w, "edtNome"), "fulano de tal");
        QCOMPARE(filho<QLineEdit>(&w, "edtNome")->text(), QStringLiteral("FULANO DE TAL"));
    }

    // Insert, then a second save of the same showing updates the row it inserted.
    void tabelaVaziaInsereESegundoSalvarAtualiza()
    {
        TFrmPerito w;
        w.show();
        for (const char *n : {"edtNome", "edtRegistro"}) QCOMPARE(filho<QLineEdit>(&w, n)->text(), QString());
        for (const char *n : {"cmbCategoria", "cmbConselho", "cmbUF"}) QCOMPARE(filho<QComboBox>(&w, n)->currentText(), QString());
        preenche(w, QStringLiteral("FULANO "), QStringLiteral("CONTADOR"), QStringLiteral("CRC"), QStringLiteral("GO-123"), QStringLiteral("GO"));
        filho<QPushButton>(&w, "btnSalvar")->click();
        confereSalvo();
        QCOMPARE(linhas(*banco), QStringLiteral("1|FULANO |CONTADOR|CRC|GO-123|GO"));
        QCOMPARE(w.registroLembrado(), 1);
        filho<QLineEdit>(&w, "edtNome")->setText(QStringLiteral("BELTRANO"));
        filho<QPushButton>(&w, "btnSalvar")->click();
        confereSalvo();
        QCOMPARE(linhas(*banco), QStringLiteral("1|BELTRANO|CONTADOR|CRC|GO-123|GO"));
    }

    void linhaGuardadaEAtualizadaMesmoVazia()
    {
        banco->executa("insert into PERITO (ID, NOME, CATEGORIA, CONSELHO, REGISTRO, UF) "
                       "values (7, 'FULANO', 'PERITO CONTÁBIL', 'CRC', '123', 'XX')");
        TFrmPerito w;
        w.show();
        QCOMPARE(filho<QLineEdit>(&w, "edtNome")->text(), QStringLiteral("FULANO"));
        // a stored text that is none of the offered values is shown as it is
        QCOMPARE(filho<QComboBox>(&w, "cmbCategoria")->currentText(), QStringLiteral("PERITO CONTÁBIL"));
        QCOMPARE(filho<QComboBox>(&w, "cmbConselho")->currentText(), QStringLiteral("CRC"));
        QCOMPARE(filho<QLineEdit>(&w, "edtRegistro")->text(), QStringLiteral("123"));
        QCOMPARE(filho<QComboBox>(&w, "cmbUF")->currentText(), QStringLiteral("XX"));
        QCOMPARE(w.registroLembrado(), 7);
        preenche(w, QStringLiteral("CICRANO"), QString(), QString(), QString(), QString());
        filho<QPushButton>(&w, "btnSalvar")->click();
        confereSalvo();
        QCOMPARE(linhas(*banco), QStringLiteral("7|CICRANO||||"));
    }

    void categoriaDigitadaVoltaComoDigitada()
    {
        {
            TFrmPerito w;
            w.show();
            preenche(w, QStringLiteral("FULANO"), QString(), QStringLiteral("CRA"), QStringLiteral("1"), QStringLiteral("DF"));
            QTest::keyClicks(filho<QComboBox>(&w, "cmbCategoria"), "PERITO CONTABIL");
            filho<QPushButton>(&w, "btnSalvar")->click();
            confereSalvo();
        }
        QCOMPARE(banco->escalar("select CATEGORIA from PERITO").toString(), QStringLiteral("PERITO CONTABIL"));
        TFrmPerito w;
        w.show();
        QCOMPARE(filho<QComboBox>(&w, "cmbCategoria")->currentText(), QStringLiteral("PERITO CONTABIL"));
    }

    void nomeDeEspacosRecusado()
    {
        TFrmPerito w;
        w.show();
        preenche(w, QStringLiteral(" \t "), QStringLiteral("CONTADOR"), QString(), QString(), QString());
        filho<QPushButton>(&w, "btnSalvar")->click();
        QCOMPARE(banco->gravador.registros.size(), 1);
        QCOMPARE(banco->gravador.registros[0].origem, GravadorDialogos::Origem::Simples);
        QCOMPARE(banco->gravador.registros[0].texto, QStringLiteral("Informe o nome do profissional"));
        QCOMPARE(w.focusWidget()->objectName(), QStringLiteral("edtNome"));
        QCOMPARE(banco->conta("PERITO"), 0);
    }

    void painelDoProfissionalSegueAJanela()
    {
        QTemporaryDir pasta;
        TFPai pai(pasta.path());
        pai.show();
        filho<QPushButton>(&pai, "btnPROFISSIONAL")->click();
        auto *w = pai.findChild<TFrmPerito *>();
        QVERIFY(w);
        QCOMPARE(pai.pageControl()->tabText(pai.pageControl()->currentIndex()), QStringLiteral("Profissional"));
        pai.setaPerito();
        QCOMPARE(pai.painelPerito()->text(), QStringLiteral("PROFISSIONAL: NÃO CADASTRADO"));
        filho<QLineEdit>(w, "edtNome")->setText(QStringLiteral("FULANO"));
        filho<QPushButton>(w, "btnSalvar")->click();
        // the panel is refreshed whenever the main window becomes active again
        pai.setaPerito();
        QCOMPARE(pai.painelPerito()->text(), QStringLiteral("PROFISSIONAL: FULANO"));
    }
};

QTEST_MAIN(TstPerito)
#include "tst_perito.moc"
