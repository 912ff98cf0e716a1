// The main window's current project: handed to the windows it opens, and its
// changes reaching a window that is still open.
#include "banco_teste.h"

#include "import/janelas/u_nfe.h"
#include "principal/u_pai.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A project-bound window that, like an import still running, refuses to close;
// it notes the project it reads each time the main window says it changed.
class JanelaDoProjeto : public JanelaFilha {
public:
    JanelaDoProjeto(QWidget *dono, const ProjetoAtual &projeto) : JanelaFilha(dono), atual(projeto)
    {
        setWindowTitle(QStringLiteral("Importar XML (NFE)"));
        auto *lay = new QVBoxLayout(this);
        lay->addWidget(criaFaixaTitulo(this, windowTitle()));
        connect(&atual, &ProjetoAtual::mudou, this, [this] {
            lidos << (atual.temProjeto() ? atual.projetoTexto() : QStringLiteral("-"));
        });
    }
    bool podeFechar() override { return false; }
    const ProjetoAtual &atual;
    QStringList lidos;
};

QTreeWidgetItem *noPorTexto(QTreeWidget *t, const QString &texto)
{
    return t->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive).value(0);
}

void pericia(BancoTeste &b, int id)
{
    b.executa(QStringLiteral("insert into PERICIA (ID, TITULO, REQUERENTE, REQUERIDO, TIPOCALCULO, DATA_INC) "
                             "values (%1, 'P%1', 'A', 'B', 'T', '2021-01-01 00:00:00')")
                  .arg(id));
}

}

class TstPaiProjeto : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoTeste> banco;
    QTemporaryDir pastaPrograma;

private Q_SLOTS:
    void init() { banco = std::make_unique<BancoTeste>(); }
    void cleanup()
    {
        defineExibidorModal({});
        limpaSubstituicoes();
        banco.reset();
    }

    // Every project-bound window the tree opens reads the main window's project:
    // two projects with rows of their own, the window shows those of the current one.
    void janelasLeemOProjetoDaJanelaPrincipal_data()
    {
        QTest::addColumn<QString>("no");
        QTest::addColumn<QString>("tipoItem");
        QTest::newRow("Dados Básicos") << "PROJETO Nº6" << "";
        QTest::newRow("Alíquotas PIS/COFINS") << "Alíquotas PIS/COFINS" << "";
        QTest::newRow("XML (NFE)") << "XML (NFE)" << "NFE";
        QTest::newRow("XML (NFCE)") << "XML (NFCE)" << "NFCE";
        QTest::newRow("XML (CF-e SAT)") << "XML (CF-e SAT)" << "CFE";
    }
    void janelasLeemOProjetoDaJanelaPrincipal()
    {
        QFETCH(QString, no);
        QFETCH(QString, tipoItem);
        for (const int p : {5, 6}) {
            pericia(*banco, p);
            banco->executa(QStringLiteral("insert into FATURAMENTO (PROJETO, ANO, MES, PIS, COFINS) values (%1, '2021', '%2', 1, 2)")
                               .arg(p)
                               .arg(p, 2, 10, QChar(u'0')));
            for (int i = 0; i < p; ++i)
                banco->executa(QStringLiteral("insert into QUIRANTO (PERICIA, TIPO, ANOMES, VALOR, MONO) values (%1, '%2', '202101', 1, 'S')")
                                   .arg(p)
                                   .arg(tipoItem.isEmpty() ? QStringLiteral("NFE") : tipoItem));
        }
        TFPai pai(pastaPrograma.path());
        pai.show();
        pai.projetoAtual().tornaCorrente(6);
        pai.montaPainel();
        pai.clicaNo(noPorTexto(pai.painel(), no));
        QCOMPARE(pai.pageControl()->count(), 1);
        JanelaFilha *j = pai.janelaDaAba(0);
        QVERIFY(j);
        if (no.startsWith(QStringLiteral("PROJETO"))) {
            QCOMPARE(filho<QLineEdit>(j, "edtProjeto")->text(), QStringLiteral("6"));
        } else if (tipoItem.isEmpty()) {
            auto *lista = filho<QTableWidget>(j, "ListView1");
            QCOMPARE(lista->rowCount(), 1);
            QCOMPARE(lista->item(0, 0)->text(), QStringLiteral("06"));
        } else {
            auto *importacao = qobject_cast<TFrmNFE *>(j);
            QVERIFY(importacao);
            QCOMPARE(importacao->itens().quantidade(), 6);
        }
        QVERIFY(banco->gravador.registros.isEmpty());
    }

    // A window that stays open while the project changes (its close refused)
    // hears of the change through the project it was handed, and reads the new
    // project, or none after FECHAR: never the one it was opened with.
    void mudancaChegaAJanelaAberta()
    {
        for (int p = 1; p <= 4; ++p) pericia(*banco, p);
        QPointer<JanelaDoProjeto> janela;
        substituiFabricaJanela(TipoJanela::XmlNfe, [&janela](QWidget *dono, ProjetoAtual &projeto) {
            janela = new JanelaDoProjeto(dono, projeto);
            return janela.data();
        });
        TFPai pai(pastaPrograma.path());
        pai.projetoAtual().tornaCorrente(4);
        pai.montaPainel();
        pai.clicaNo(noPorTexto(pai.painel(), QStringLiteral("XML (NFE)")));
        QVERIFY(janela);
        QCOMPARE(&janela->atual, &pai.projetoAtual());

        // NOVO: the tab stays (its close refused) and the new project reaches it
        defineExibidorModal([](QDialog *d) {
            filho<QLineEdit>(d, "edtTitulo")->setText(QStringLiteral("QUINTO"));
            filho<QLineEdit>(d, "edtRequerente")->setText(QStringLiteral("A"));
            filho<QLineEdit>(d, "edtRequerido")->setText(QStringLiteral("B"));
            filho<QPushButton>(d, "btnCriar")->click();
            return d->result();
        });
        filho<QPushButton>(&pai, "btnNOVO")->click();
        QCOMPARE(pai.pageControl()->count(), 1);
        QCOMPARE(janela->lidos, QStringList{"5"});
        QCOMPARE(janela->atual.projeto(), 5);

        // BUSCAR: the chosen project reaches it too
        defineExibidorModal([](QDialog *d) {
            filho<QLineEdit>(d, "edtTitulo")->setText(QStringLiteral("P2"));
            filho<QPushButton>(d, "btnBuscar")->click();
            filho<QPushButton>(d, "btnSeleciona")->click();
            return d->result();
        });
        filho<QPushButton>(&pai, "btnBUSCAR")->click();
        QCOMPARE(janela->lidos, (QStringList{"5", "2"}));

        // FECHAR: no project is left for it to read
        filho<QPushButton>(&pai, "btnFECHAR")->click();
        QVERIFY(janela);
        QCOMPARE(janela->lidos, (QStringList{"5", "2", "-"}));
        QVERIFY(!janela->atual.temProjeto());
        QCOMPARE(janela->atual.projeto(), 0);
        QVERIFY(banco->gravador.registros.isEmpty());
    }
};

QTEST_MAIN(TstPaiProjeto)
#include "tst_pai_projeto.moc"
