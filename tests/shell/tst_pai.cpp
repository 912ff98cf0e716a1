/*
 * Drives the main window through its public commands and checks its tabs, tree, titles and
 * recorded dialogs. Every test gets a new database and a new window, and small child windows that
 * count their calls are registered for five window kinds before the main window is built. A click
 * in the tree or a call to abreFormulario makes such a window through its factory and puts it in a
 * tab. Commands that depend on a project read it from the global dm, so a test selects one with
 * tornaCorrente first, or leaves it out to see the refusal.
 */
#include "banco_teste.h"

#include "shell/u_pai.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// A child window that counts how often the main window calls its hooks and lets a test decide
// whether it may close.
class JanelaTeste : public JanelaFilha {
public:
    JanelaTeste(QWidget *dono, const QString &titulo) : JanelaFilha(dono) { setWindowTitle(titulo); }
    // Counts the question even when the answer is no, so perguntas shows how many times closing
    // was tried.
    bool podeFechar() override { ++perguntas; return deixaFechar; }
    void aoMostrar() override { ++mostradas; }
    bool deixaFechar = true;
    int perguntas = 0;
    int mostradas = 0;
};

// The title is captured by value because the factory runs later, when a window of that kind is
// opened, long after this function has returned.
void registraTeste(TipoJanela tipo, const QString &titulo)
{
    substituiFabricaJanela(tipo, [titulo](QWidget *dono) { return new JanelaTeste(dono, titulo); });
}

// Searches the whole tree, not just the top level, for an exact text. It gives null when there is
// no match, and some tests use the result directly, so the text must be one the tree really shows.
QTreeWidgetItem *noPorTexto(QTreeWidget *t, const QString &texto)
{
    const auto achados = t->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
    return achados.isEmpty() ? nullptr : achados.first();
}


}

class TstPai : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoTeste> banco;
    // Lives as long as the test object and is therefore shared by all tests: a program file left
    // in it would change the titles seen by the tests that follow.
    QTemporaryDir pastaPrograma;
    // Turns null by itself when the window is destroyed, so cleanup can delete it even after a
    // test in which the window has already gone.
    QPointer<TFPai> pai;

private Q_SLOTS:
    void init()
    {
        banco = std::make_unique<BancoTeste>();
        // The factories come before the window because the tree is built with it, and a node whose
        // kind has no factory is disabled.
        registraTeste(TipoJanela::XmlNfe, QStringLiteral("Importar XML (NFE)"));
        registraTeste(TipoJanela::XmlNfce, QStringLiteral("Importar XML (NFCE)"));
        registraTeste(TipoJanela::Aliquotas, QStringLiteral("Alíquotas"));
        registraTeste(TipoJanela::Profissional, QStringLiteral("Profissional"));
        registraTeste(TipoJanela::DadosBasicos, QStringLiteral("Dados Básicos"));
        pai = new TFPai(pastaPrograma.path());
    }
    void cleanup()
    {
        // The window goes first, while its factories and the database still exist.
        delete pai.data();
        limpaSubstituicoes();
        banco.reset();
    }

    void tamanhoFixoEArvore()
    {
        QCOMPARE(pai->size(), QSize(886, 626));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(pai->minimumSize(), pai->maximumSize());
        QTreeWidget *t = pai->painel();
        QCOMPARE(t->topLevelItemCount(), 5);
        QCOMPARE(t->topLevelItem(0)->text(0), QStringLiteral("PROJETO Nº"));
        QStringList filhos;
        // Starts at 1 to skip the project node and gathers the children of the other four nodes in
        // display order, so the comparison fixes both their texts and their sequence.
        for (int i = 1; i < t->topLevelItemCount(); ++i)
            for (int k = 0; k < t->topLevelItem(i)->childCount(); ++k) filhos << t->topLevelItem(i)->child(k)->text(0);
        QCOMPARE(filhos, QStringList({"Alíquotas PIS/COFINS", "XML (NFE)", "XML (NFCE)", "Correção XML",
                                      "Produtos Importados", "Resultado por Período"}));
        // isVisibleTo works although the main window is never shown here; isVisible would be false
        // for any child of a hidden window.
        QVERIFY(pai->findChild<QWidget *>(QStringLiteral("Panel2"))->isVisibleTo(pai));
    }

    void tituloSemVersao()
    {
        // The program folder is empty at this point, so there is no version to read and the braces
        // stay empty.
        QCOMPARE(pai->windowTitle(), QStringLiteral("QUIRANTO - {PIS/COFINS} - Versão {}"));
        QCOMPARE(pai->painelVersao()->text(), QStringLiteral("versão {}"));
        QCOMPARE(tituloAplicacao(), pai->windowTitle());
    }

    void tituloComVersaoEAbaAtiva()
    {
        QFile f(pastaPrograma.path() + QStringLiteral("/quiranto"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The version mark comes after 100 filler bytes, so it has to be found inside the file and
        // not just at its start. Closing the file then makes sure the bytes are on disk before the
        // window reads them.
        f.write(QByteArray(100, 'x') + seloVersao(1, 0, 3, 2));
        f.close();
        // A second window is needed because the one from init was built before the file existed.
        TFPai outro(pastaPrograma.path());
        QCOMPARE(outro.windowTitle(), QStringLiteral("QUIRANTO - {PIS/COFINS} - Versão {1.0.3.2}"));
        QCOMPARE(outro.painelVersao()->text(), QStringLiteral("versão {1.0.3.2}"));
        outro.abreFormulario(TipoJanela::Profissional);
        QCOMPARE(outro.windowTitle(), QStringLiteral("QUIRANTO - {PIS/COFINS} - Versão {1.0.3.2} - Profissional"));
        QCOMPARE(tituloAplicacao(), outro.windowTitle());
        outro.mnuFechar();
        // Closing the last tab takes its name off the title and leaves the version in place.
        QCOMPARE(outro.windowTitle(), QStringLiteral("QUIRANTO - {PIS/COFINS} - Versão {1.0.3.2}"));
        // Without this, tituloSemVersao would find a version if it ran later on the same folder.
        QFile::remove(f.fileName());
    }

    void umaAbaPorTipo()
    {
        // A click needs a current project, otherwise it ends in the message tested by
        // cliqueSemProjeto.
        dm->bufPROJETO.tornaCorrente(1);
        QTreeWidgetItem *nfe = noPorTexto(pai->painel(), QStringLiteral("XML (NFE)"));
        pai->clicaNo(nfe);
        pai->clicaNo(noPorTexto(pai->painel(), QStringLiteral("Alíquotas PIS/COFINS")));
        QCOMPARE(pai->pageControl()->count(), 2);
        QCOMPARE(pai->pageControl()->currentIndex(), 1);
        // A second click on the same node goes back to tab 0 and leaves the count at 2, so a
        // window kind never gets two tabs.
        pai->clicaNo(nfe);
        QCOMPARE(pai->pageControl()->count(), 2);
        QCOMPARE(pai->pageControl()->currentIndex(), 0);
        QCOMPARE(pai->pageControl()->tabText(0), QStringLiteral("Importar XML (NFE)"));
        QVERIFY(!pai->findChild<QWidget *>(QStringLiteral("Panel2"))->isVisibleTo(pai));
        // the project node opens the basic data
        pai->clicaNo(pai->painel()->topLevelItem(0));
        QCOMPARE(pai->pageControl()->tabText(2), QStringLiteral("Dados Básicos"));
        QVERIFY(banco->gravador.registros.isEmpty());
    }

    void cliqueSemProjeto()
    {
        pai->clicaNo(noPorTexto(pai->painel(), QStringLiteral("XML (NFE)")));
        QCOMPARE(pai->pageControl()->count(), 0);
        // This text has no full stop, while the one verificar gives for the same condition has
        // one. The two are compared exactly and cannot be merged without changing a test.
        QCOMPARE(banco->gravador.textos(), QStringList{QStringLiteral("Não existe projeto selecionado")});
        QCOMPARE(banco->gravador.registros[0].origem, GravadorDialogos::Origem::Simples);
    }

    void noSemJanelaFicaDesabilitado()
    {
        // An empty factory takes the window away from this kind. The tree has to be rebuilt
        // afterwards, as the enabled flag is set when the nodes are made, and the node is looked
        // up only after that.
        substituiFabricaJanela(TipoJanela::XmlNfce, {});
        pai->montaPainel();
        // With a project selected, the disabled node is the only thing that can stop the click.
        dm->bufPROJETO.tornaCorrente(1);
        QTreeWidgetItem *nfce = noPorTexto(pai->painel(), QStringLiteral("XML (NFCE)"));
        QVERIFY(!(nfce->flags() & Qt::ItemIsEnabled));
        QVERIFY(!(noPorTexto(pai->painel(), QStringLiteral("Correção XML"))->flags() & Qt::ItemIsEnabled));
        pai->clicaNo(nfce);
        QCOMPARE(pai->pageControl()->count(), 0);
    }

    void fecharAbaAtivaAAnterior()
    {
        pai->abreFormulario(TipoJanela::XmlNfe);
        pai->abreFormulario(TipoJanela::XmlNfce);
        pai->abreFormulario(TipoJanela::Aliquotas);
        // Closing the middle of three tabs must activate the one on its left, index 0. By default
        // a Qt tab bar would pick the one on the right, so the main window has to choose for
        // itself.
        pai->pageControl()->setCurrentIndex(1);
        QVERIFY(pai->mnuFechar());
        QCOMPARE(pai->pageControl()->count(), 2);
        QCOMPARE(pai->pageControl()->currentIndex(), 0);
        QCOMPARE(pai->pageControl()->tabText(1), QStringLiteral("Alíquotas"));
        QVERIFY(pai->windowTitle().endsWith(QStringLiteral(" - Importar XML (NFE)")));
    }

    void aoMostrarNaoRodaNaTrocaDeAba()
    {
        // The cast holds because init registered a factory that makes a JanelaTeste for this kind.
        auto *j = static_cast<JanelaTeste *>(pai->abreFormulario(TipoJanela::XmlNfe));
        QCOMPARE(j->mostradas, 1);
        pai->abreFormulario(TipoJanela::Aliquotas);
        pai->abreFormulario(TipoJanela::XmlNfe);
        QCOMPARE(pai->pageControl()->currentIndex(), 0);
        QCOMPARE(j->mostradas, 1);
        // Coming back to a tab is not a new showing, but reopening a window that was explicitly
        // hidden is, so the count rises to 2 only after this.
        j->hide();
        pai->abreFormulario(TipoJanela::Aliquotas);
        pai->abreFormulario(TipoJanela::XmlNfe);
        QCOMPARE(j->mostradas, 2);
    }

    void painelInicialVolta()
    {
        auto *pilha = pai->findChild<QStackedWidget *>(QStringLiteral("areaAbas"));
        pai->abreFormulario(TipoJanela::XmlNfe);
        // The stack shows either the tabs or the initial panel, and must switch to the panel as
        // soon as the last tab closes.
        QCOMPARE(pilha->currentWidget(), pai->pageControl());
        pai->mnuFechar();
        QCOMPARE(pai->pageControl()->count(), 0);
        QCOMPARE(pilha->currentWidget(), pai->panel2());
        // with no tab, closing does nothing
        QVERIFY(pai->mnuFechar());
    }

    void recusaDeFecharMantemAba()
    {
        auto *j = static_cast<JanelaTeste *>(pai->abreFormulario(TipoJanela::XmlNfe));
        pai->abreFormulario(TipoJanela::Aliquotas);
        j->deixaFechar = false;
        pai->fechaTodas();
        QCOMPARE(pai->pageControl()->count(), 1);
        QCOMPARE(pai->janelaDaAba(0), j);
        // fechaTodas asks a refusing window once and moves on. Trying again while tabs remain
        // would never end here.
        QCOMPARE(j->perguntas, 1);
        pai->pageControl()->setCurrentIndex(0);
        QVERIFY(!pai->mnuFechar());
        QCOMPARE(pai->pageControl()->count(), 1);
        j->deixaFechar = true;
        // The window's own request takes the same path as the menu. Once accepted, the window is
        // closed, so j must not be used after this line.
        Q_EMIT j->pedeFechar();
        QCOMPARE(pai->pageControl()->count(), 0);
    }

    void desacoplarMantemAbaOculta()
    {
        JanelaFilha *j = pai->abreFormulario(TipoJanela::XmlNfe);
        pai->abreFormulario(TipoJanela::Aliquotas);
        pai->pageControl()->setCurrentIndex(0);
        pai->mnuDesacoplarFormulario();
        QVERIFY(j->isWindow());
        // The detached window keeps its tab, hidden but still counted, and that is how the main
        // window finds it again.
        QVERIFY(!pai->pageControl()->isTabVisible(0));
        QCOMPARE(pai->pageControl()->count(), 2);
        // asking for the kind again selects the hidden tab: no second window
        QCOMPARE(pai->abreFormulario(TipoJanela::XmlNfe), j);
        QCOMPARE(pai->pageControl()->count(), 2);
        // The guard must be null as soon as fechaTodas returns. No event loop runs in between, so
        // the detached window has to be really gone and not just waiting for deletion.
        QPointer<JanelaFilha> vigia(j);
        pai->fechaTodas();
        QVERIFY(vigia.isNull());
    }

    void cliqueDireitoSelecionaAba()
    {
        // The window is shown so that the tab bar has a layout, which tabRect and the simulated
        // click depend on.
        pai->show();
        pai->abreFormulario(TipoJanela::XmlNfe);
        pai->abreFormulario(TipoJanela::Aliquotas);
        QTabBar *barra = pai->pageControl()->tabBar();
        QTest::mouseClick(barra, Qt::RightButton, {}, barra->tabRect(0).center());
        QCOMPARE(pai->pageControl()->currentIndex(), 0);
        // An open popup would stay on screen and could take the input meant for later tests.
        if (auto *menu = pai->findChild<QMenu *>(QStringLiteral("PopupMenuPrincipal"))) menu->hide();
    }

    void naoFechaDuranteAcaoLonga()
    {
        pai->show();
        {
            // The object blocks closing for as long as it lives, so it needs a name and its own
            // braces: an unnamed temporary would end at once and the close below would go through.
            const AcaoLonga importando;
            QVERIFY(!pai->close());
            QVERIFY(!pai.isNull());
        }
        QVERIFY(pai->close());
        // An accepted close leaves the deletion to the event queue. With no event loop running in
        // the test, the pending delete has to be delivered by hand before the pointer turns null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(pai.isNull());
    }

    void painelDoProfissional()
    {
        pai->setaPerito();
        QCOMPARE(pai->painelPerito()->text(), QStringLiteral("PROFISSIONAL: NÃO CADASTRADO"));
        banco->executa(QStringLiteral("insert into PERITO (NOME) values ('MARIA DA SILVA')"));
        banco->executa(QStringLiteral("insert into PERITO (NOME) values ('JOSÉ SEGUNDO')"));
        pai->setaPerito();
        QCOMPARE(pai->painelPerito()->text(), QStringLiteral("PROFISSIONAL: MARIA DA SILVA"));
    }

    void verificarImprimirExcluirSemProjeto_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("texto");
        QTest::newRow("VERIFICAR") << "verificar" << "Não existe projeto selecionado.";
        QTest::newRow("IMPRIMIR") << "imprimir" << "Não existe PROJETO selecionado.";
        QTest::newRow("EXCLUIR") << "excluir" << "Não existe PROJETO selecionado.";
    }
    void verificarImprimirExcluirSemProjeto()
    {
        QFETCH(QString, comando);
        QFETCH(QString, texto);
        // Any command other than the first two falls through to excluirProjeto, so a new data row
        // needs its own branch here.
        if (comando == u"verificar") pai->verificar();
        else if (comando == u"imprimir") pai->imprimir();
        else pai->excluirProjeto();
        QCOMPARE(banco->gravador.registros.size(), 1);
        QCOMPARE(banco->gravador.registros[0].texto, texto);
        QCOMPARE(banco->gravador.registros[0].titulo, QStringLiteral("Quiranto 0.1"));
        QCOMPARE(banco->gravador.registros[0].estilo, 48);
        QCOMPARE(pai->pageControl()->count(), 0);
    }

    void verificarComProjeto()
    {
        dm->bufPROJETO.tornaCorrente(1);
        pai->verificar();
        QCOMPARE(banco->gravador.textos(), QStringList{QStringLiteral("Cadastro de Profissional sem informação")});
        // Empties the recorder, so the last check sees only what the second call reports.
        banco->gravador.limpa();
        banco->executa(QStringLiteral("insert into PERITO (NOME) values ('A')"));
        pai->verificar();
        QVERIFY(banco->gravador.registros.isEmpty());
    }

    void fechaProjetoLimpaTudo()
    {
        dm->bufPROJETO.tornaCorrente(4);
        pai->montaPainel();
        QCOMPARE(pai->painel()->topLevelItem(0)->text(0), QStringLiteral("PROJETO Nº4"));
        pai->abreFormulario(TipoJanela::XmlNfe);
        pai->fechaProjeto();
        QVERIFY(!dm->bufPROJETO.temProjeto());
        QCOMPARE(pai->pageControl()->count(), 0);
        // Closing the project leaves the project node alone in the tree, unlike a new window,
        // which starts with five top-level nodes.
        QCOMPARE(pai->painel()->topLevelItemCount(), 1);
        QCOMPARE(pai->painel()->topLevelItem(0)->text(0), QStringLiteral("PROJETO Nº"));
    }

    void bancoAusenteViraMensagemClara()
    {
        // The folder in this path does not exist, yet creating the object does not fail; the error
        // comes only when a command needs the database.
        Tdm semArquivo(banco->pasta() + QStringLiteral("/sumiu/dbquirantor.db"));
        Tdm *anterior = dm;
        // semArquivo is local, so dm must point back before the test ends. No check stands between
        // the swap and the restore, because a failed one returns at once and would leave dm
        // pointing to a destroyed object.
        dm = &semArquivo;
        pai->verificar();   // no project: answers without touching the database
        // Selects the project in the object dm points to now, so verificar gets past its first
        // check and reaches the database.
        dm->bufPROJETO.tornaCorrente(1);
        // executaAcao turns the failure into a recorded error dialog. The checks look at the last
        // record because the call without a project has already left one.
        executaAcao([&] { pai->verificar(); });
        dm = anterior;
        QCOMPARE(banco->gravador.registros.last().origem, GravadorDialogos::Origem::Erro);
        QVERIFY(banco->gravador.registros.last().texto.contains(QStringLiteral("/sumiu/dbquirantor.db")));
    }
};

QTEST_MAIN(TstPai)
#include "tst_pai.moc"
