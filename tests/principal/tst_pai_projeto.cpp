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

    // A window that refuses to close (it holds what was never saved and the
    // user said No) keeps its project: NOVO, BUSCAR and FECHAR stop before the
    // project changes, so nothing it saves later lands in another project.
    void janelaQueRecusaMantemOProjeto()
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

        int dialogos = 0;
        defineExibidorModal([&dialogos](QDialog *) {
            ++dialogos;
            return int(QDialog::Rejected);
        });
        for (const char *botao : {"btnNOVO", "btnBUSCAR", "btnFECHAR"}) {
            filho<QPushButton>(&pai, botao)->click();
            QVERIFY2(janela, botao);
            QCOMPARE(pai.pageControl()->count(), 1);
            QCOMPARE(janela->atual.projeto(), 4);
        }
        QCOMPARE(dialogos, 0);
        QVERIFY(janela->lidos.isEmpty());
        QCOMPARE(banco->conta(QStringLiteral("PERICIA")), 4);
        QVERIFY(banco->gravador.registros.isEmpty());
    }
};

QTEST_MAIN(TstPaiProjeto)
#include "tst_pai_projeto.moc"
