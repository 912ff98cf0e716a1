#include "banco_teste.h"
#include "base/plataforma.h"

#include "base/acao_longa.h"
#include "janelas/dialogo_modal_ui.h"
#include "principal/u_pai.h"

#include <QDir>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A child window with the real title strip and one field its load step fills.
class JanelaTeste : public JanelaFilha {
public:
    JanelaTeste(QWidget *dono, const QString &titulo) : JanelaFilha(dono)
    {
        setWindowTitle(titulo);
        auto *lay = new QVBoxLayout(this);
        lay->addWidget(criaFaixaTitulo(this, titulo));
        campo = new QLineEdit(this);
        campo->setObjectName(QStringLiteral("edtCampo"));
        lay->addWidget(campo);
    }
    bool podeFechar() override { ++perguntas; return deixaFechar; }
    void aoMostrar() override
    {
        ++mostradas;
        campo->setText(QStringLiteral("CARREGADO"));
    }
    QLineEdit *campo = nullptr;
    bool deixaFechar = true;
    int perguntas = 0;
    int mostradas = 0;
};

void registraTeste(TipoJanela tipo, const QString &titulo)
{
    substituiFabricaJanela(tipo, [titulo](QWidget *dono, ProjetoAtual &) { return new JanelaTeste(dono, titulo); });
}

// Clicks a button with the mouse; false when the button was freed while its
// click was still running (Qt reads it after the clicked signal: a read of freed
// memory that only a memory checker would otherwise see).
bool clicaSemLiberar(QWidget *botao)
{
    bool noClique = true;
    bool liberadoNoClique = false;
    const auto ligacao = QObject::connect(botao, &QObject::destroyed, [&] { liberadoNoClique = noClique; });
    QTest::mouseClick(botao, Qt::LeftButton);
    noClique = false;
    QObject::disconnect(ligacao);
    return !liberadoNoClique;
}

// Triggers a menu entry or clicks a tool-strip button by its object name.
void aciona(QObject *pai, const QString &nome)
{
    if (auto *a = pai->findChild<QAction *>(nome)) a->trigger();
    else if (auto *b = pai->findChild<QPushButton *>(nome)) b->click();
    else qFatal("no command %s", qPrintable(nome));
}

// The recorder with a window manager's habit: the window that was active when
// an error box opened becomes active again when it closes.
class GravadorComGerenciador : public GravadorDialogos {
public:
    bool erroNaoTratado(const QString &texto, const QString &titulo) override
    {
        const bool continua = GravadorDialogos::erroNaoTratado(texto, titulo);
        // a bound, so that a box that keeps coming back fails the test instead of hanging it
        if (janela && registros.size() < 10) ativa(janela);
        return continua;
    }
    static void ativa(QWidget *w)
    {
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(w);
    }
    QWidget *janela = nullptr;
};

QTreeWidgetItem *noPorTexto(QTreeWidget *t, const QString &texto)
{
    const auto achados = t->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
    return achados.isEmpty() ? nullptr : achados.first();
}


}

class TstPai : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoTeste> banco;
    QTemporaryDir pastaPrograma;
    QPointer<TFPai> pai;

private Q_SLOTS:
    void init()
    {
        banco = std::make_unique<BancoTeste>();
        registraTeste(TipoJanela::XmlNfe, QStringLiteral("Importar XML (NFE)"));
        registraTeste(TipoJanela::XmlNfce, QStringLiteral("Importar XML (NFCE)"));
        registraTeste(TipoJanela::Aliquotas, QStringLiteral("Alíquotas"));
        registraTeste(TipoJanela::Profissional, QStringLiteral("Profissional"));
        registraTeste(TipoJanela::DadosBasicos, QStringLiteral("Dados Básicos"));
        pai = new TFPai(pastaPrograma.path());
    }
    void cleanup()
    {
        delete pai.data();
        limpaSubstituicoes();
        banco.reset();
    }

    void tamanhoFixoEArvore()
    {
        QCOMPARE(pai->size(), QSize(886, 626));
        QCOMPARE(pai->minimumSize(), pai->maximumSize());
        QTreeWidget *t = pai->painel();
        QCOMPARE(t->topLevelItemCount(), 5);
        QCOMPARE(t->topLevelItem(0)->text(0), QStringLiteral("PROJETO Nº"));
        QStringList filhos;
        for (int i = 1; i < t->topLevelItemCount(); ++i)
            for (int k = 0; k < t->topLevelItem(i)->childCount(); ++k) filhos << t->topLevelItem(i)->child(k)->text(0);
        QCOMPARE(filhos, QStringList({"Alíquotas PIS/COFINS", "XML (NFE)", "XML (NFCE)", "XML (CF-e SAT)", "Correção XML",
                                      "Produtos Importados", "Resultado por Período", "Espelho da Retificação"}));
        QVERIFY(pai->findChild<QWidget *>(QStringLiteral("Panel2"))->isVisibleTo(pai));
    }

    void tituloSemVersao()
    {
        QCOMPARE(pai->windowTitle(), QStringLiteral("QUIRANTO - {PIS/COFINS} - Versão {}"));
        QCOMPARE(pai->painelVersao()->text(), QStringLiteral("versão {}"));
        QCOMPARE(tituloAplicacao(), pai->windowTitle());
    }

    void tituloComVersaoEAbaAtiva()
    {
        QFile f(pastaPrograma.path() + QLatin1Char('/') + plataforma::nomeExecutavel(QStringLiteral("quiranto")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(100, 'x') + seloVersao(1, 0, 3, 2));
        f.close();
        TFPai outro(pastaPrograma.path());
        QCOMPARE(outro.windowTitle(), QStringLiteral("QUIRANTO - {PIS/COFINS} - Versão {1.0.3.2}"));
        QCOMPARE(outro.painelVersao()->text(), QStringLiteral("versão {1.0.3.2}"));
        outro.abreFormulario(TipoJanela::Profissional);
        QCOMPARE(outro.windowTitle(), QStringLiteral("QUIRANTO - {PIS/COFINS} - Versão {1.0.3.2} - Profissional"));
        QCOMPARE(tituloAplicacao(), outro.windowTitle());
        outro.mnuFechar();
        QCOMPARE(outro.windowTitle(), QStringLiteral("QUIRANTO - {PIS/COFINS} - Versão {1.0.3.2}"));
        QFile::remove(f.fileName());
    }

    void umaAbaPorTipo()
    {
        pai->projetoAtual().tornaCorrente(1);
        QTreeWidgetItem *nfe = noPorTexto(pai->painel(), QStringLiteral("XML (NFE)"));
        pai->clicaNo(nfe);
        pai->clicaNo(noPorTexto(pai->painel(), QStringLiteral("Alíquotas PIS/COFINS")));
        QCOMPARE(pai->pageControl()->count(), 2);
        QCOMPARE(pai->pageControl()->currentIndex(), 1);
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
        QCOMPARE(banco->gravador.textos(), QStringList{QStringLiteral("Não existe projeto selecionado")});
        QCOMPARE(banco->gravador.registros[0].origem, GravadorDialogos::Origem::Simples);
    }

    void noSemJanelaFicaDesabilitado()
    {
        substituiFabricaJanela(TipoJanela::XmlNfce, {});
        pai->montaPainel();
        pai->projetoAtual().tornaCorrente(1);
        QTreeWidgetItem *nfce = noPorTexto(pai->painel(), QStringLiteral("XML (NFCE)"));
        QVERIFY(!(nfce->flags() & Qt::ItemIsEnabled));
        pai->clicaNo(nfce);
        QCOMPARE(pai->pageControl()->count(), 0);
    }

    void fecharAbaAtivaAAnterior()
    {
        pai->abreFormulario(TipoJanela::XmlNfe);
        pai->abreFormulario(TipoJanela::XmlNfce);
        pai->abreFormulario(TipoJanela::Aliquotas);
        pai->pageControl()->setCurrentIndex(1);
        QVERIFY(pai->mnuFechar());
        QCOMPARE(pai->pageControl()->count(), 2);
        QCOMPARE(pai->pageControl()->currentIndex(), 0);
        QCOMPARE(pai->pageControl()->tabText(1), QStringLiteral("Alíquotas"));
        QVERIFY(pai->windowTitle().endsWith(QStringLiteral(" - Importar XML (NFE)")));
    }

    void aoMostrarNaoRodaNaTrocaDeAba()
    {
        auto *j = static_cast<JanelaTeste *>(pai->abreFormulario(TipoJanela::XmlNfe));
        QCOMPARE(j->mostradas, 1);
        pai->abreFormulario(TipoJanela::Aliquotas);
        pai->abreFormulario(TipoJanela::XmlNfe);
        QCOMPARE(pai->pageControl()->currentIndex(), 0);
        QCOMPARE(j->mostradas, 1);
        // hidden and shown again: still no second load over the user's typing
        j->hide();
        pai->abreFormulario(TipoJanela::Aliquotas);
        pai->abreFormulario(TipoJanela::XmlNfe);
        QVERIFY(!j->isHidden());
        QCOMPARE(j->mostradas, 1);
    }

    void painelInicialVolta()
    {
        auto *pilha = pai->findChild<QStackedWidget *>(QStringLiteral("areaAbas"));
        pai->abreFormulario(TipoJanela::XmlNfe);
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
        QCOMPARE(j->perguntas, 1);
        pai->pageControl()->setCurrentIndex(0);
        QVERIFY(!pai->mnuFechar());
        QCOMPARE(pai->pageControl()->count(), 1);
        j->deixaFechar = true;
        Q_EMIT j->pedeFechar();
        QCOMPARE(pai->pageControl()->count(), 0);
    }

    // The window's own "X" closes its tab; the tab goes only after the click is over.
    void fecharPeloXDaJanela_data()
    {
        QTest::addColumn<int>("abas");
        QTest::addColumn<int>("clicada");
        QTest::addColumn<bool>("deixaFechar");
        QTest::addColumn<bool>("desacoplada");
        QTest::addColumn<QStringList>("restantes");
        QTest::newRow("única") << 1 << 0 << true << false << QStringList();
        QTest::newRow("do meio") << 3 << 1 << true << false
                                 << QStringList{"Importar XML (NFE)", "Alíquotas"};
        QTest::newRow("recusa") << 2 << 1 << false << false
                                << QStringList{"Importar XML (NFE)", "Importar XML (NFCE)"};
        QTest::newRow("desacoplada") << 2 << 0 << true << true << QStringList{"Importar XML (NFCE)"};
    }
    void fecharPeloXDaJanela()
    {
        QFETCH(int, abas);
        QFETCH(int, clicada);
        QFETCH(bool, deixaFechar);
        QFETCH(bool, desacoplada);
        QFETCH(QStringList, restantes);
        pai->show();
        const TipoJanela tipos[] = {TipoJanela::XmlNfe, TipoJanela::XmlNfce, TipoJanela::Aliquotas};
        for (int i = 0; i < abas; ++i) pai->abreFormulario(tipos[i]);
        auto *j = static_cast<JanelaTeste *>(pai->janelaDaAba(clicada));
        j->deixaFechar = deixaFechar;
        // the user sees and clicks the "X" of the active tab's window
        pai->pageControl()->setCurrentIndex(clicada);
        if (desacoplada) pai->mnuDesacoplarFormulario();
        QPointer<JanelaTeste> vigia(j);
        QPointer<QWidget> botao(filho<QWidget>(j, "btnFecharJanela"));
        QVERIFY(clicaSemLiberar(botao));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(vigia.isNull(), deixaFechar);
        QCOMPARE(botao.isNull(), deixaFechar);
        QStringList titulos;
        for (int i = 0; i < pai->pageControl()->count(); ++i) titulos << pai->pageControl()->tabText(i);
        QCOMPARE(titulos, restantes);
        if (restantes.isEmpty()) QCOMPARE(pai->findChild<QStackedWidget *>(QStringLiteral("areaAbas"))->currentWidget(), pai->panel2());
        if (!deixaFechar) {
            QCOMPARE(j->perguntas, 1);
            j->deixaFechar = true;
            QVERIFY(clicaSemLiberar(botao));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(vigia.isNull());
        }
    }

    // Typing survives detaching the window and showing it again: the load step
    // runs only when the window is first shown.
    void desacoplarGuardaODigitado_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("campo");
        QTest::newRow("janela de teste") << int(TipoJanela::XmlNfe) << "edtCampo";
        QTest::newRow("Dados Básicos") << int(TipoJanela::DadosBasicos) << "edtTitulo";
        QTest::newRow("Profissional") << int(TipoJanela::Profissional) << "edtNome";
    }
    void desacoplarGuardaODigitado()
    {
        QFETCH(int, tipo);
        QFETCH(QString, campo);
        const auto t = TipoJanela(tipo);
        if (t != TipoJanela::XmlNfe) substituiFabricaJanela(t, fabricaJanelaRegistrada(t));
        banco->executa(QStringLiteral("insert into PERICIA (ID, TITULO, REQUERENTE, REQUERIDO, TIPOCALCULO, DATA_INC) "
                                      "values (4, 'SALVO', 'A', 'B', 'T', '2021-03-05 07:08:09')"));
        banco->executa(QStringLiteral("insert into PERITO (NOME) values ('SALVO')"));
        pai->projetoAtual().tornaCorrente(4);
        pai->show();
        JanelaFilha *j = pai->abreFormulario(t);
        pai->abreFormulario(TipoJanela::Aliquotas);
        auto *e = j->findChild<QLineEdit *>(campo);
        QVERIFY(e);
        QVERIFY(!e->text().isEmpty());
        e->setText(QStringLiteral("DIGITADO"));

        QCOMPARE(pai->abreFormulario(t), j);
        pai->mnuDesacoplarFormulario();
        QVERIFY(j->isWindow());
        QVERIFY(j->isVisible());
        QCOMPARE(e->text(), QStringLiteral("DIGITADO"));

        // closed on the desktop, then asked for again
        j->close();
        QVERIFY(j->isHidden());
        pai->abreFormulario(TipoJanela::Aliquotas);
        QCOMPARE(pai->abreFormulario(t), j);
        QVERIFY(j->isVisible());
        QCOMPARE(e->text(), QStringLiteral("DIGITADO"));
        if (auto *teste = dynamic_cast<JanelaTeste *>(j)) QCOMPARE(teste->mostradas, 1);
    }

    void desacoplarMantemAbaOculta()
    {
        JanelaFilha *j = pai->abreFormulario(TipoJanela::XmlNfe);
        pai->abreFormulario(TipoJanela::Aliquotas);
        pai->pageControl()->setCurrentIndex(0);
        pai->mnuDesacoplarFormulario();
        QVERIFY(j->isWindow());
        QVERIFY(!pai->pageControl()->isTabVisible(0));
        QCOMPARE(pai->pageControl()->count(), 2);
        // asking for the kind again selects the hidden tab: no second window
        QCOMPARE(pai->abreFormulario(TipoJanela::XmlNfe), j);
        QCOMPARE(pai->pageControl()->count(), 2);
        QPointer<JanelaFilha> vigia(j);
        pai->fechaTodas();
        QVERIFY(vigia.isNull() || !vigia->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(vigia.isNull());
    }

    void cliqueDireitoSelecionaAba()
    {
        pai->show();
        pai->abreFormulario(TipoJanela::XmlNfe);
        pai->abreFormulario(TipoJanela::Aliquotas);
        QTabBar *barra = pai->pageControl()->tabBar();
        QTest::mouseClick(barra, Qt::RightButton, {}, barra->tabRect(0).center());
        QCOMPARE(pai->pageControl()->currentIndex(), 0);
        if (auto *menu = pai->findChild<QMenu *>(QStringLiteral("PopupMenuPrincipal"))) menu->hide();
    }

    void naoFechaDuranteAcaoLonga()
    {
        pai->show();
        {
            const AcaoLonga importando;
            QVERIFY(!pai->close());
            QVERIFY(!pai.isNull());
        }
        QVERIFY(pai->close());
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

    // The menus and the tool strip: entries in order, "-" for a separator.
    void menusEFaixaDeComandos()
    {
        QStringList menus;
        for (QAction *m : filho<QMenuBar>(pai, "MainMenu1")->actions()) {
            QStringList entradas;
            for (QAction *a : m->menu()->actions()) entradas << (a->isSeparator() ? QStringLiteral("-") : a->text());
            menus << m->text() + u':' + entradas.join(u'|');
        }
        QCOMPARE(menus, (QStringList{
                            "&Projeto:Novo|Buscar|Verificar|-|Imprimir|Excluir|-|Fechar",
                            "&Tabela:Profissional|-|Calculadora Simples|-|NCM Monofásicos|-|CFOP|-|Tabela SELIC",
                            "&Relatórios:Resultado Final|Espelho da Retificação",
                            "&Ferramenta:Backup|Restaurar backup",
                            "&Sobre:Base Legal|-|Sobre|Site Oficial|-|Limpar base de dados",
                        }));
        auto *faixa = filho<QTabWidget>(pai, "faixaComandos");
        QStringList paginas;
        for (int i = 0; i < faixa->count(); ++i) {
            QStringList botoes;
            auto *lay = faixa->widget(i)->layout();
            for (int k = 0; k < lay->count(); ++k)
                if (auto *b = qobject_cast<QPushButton *>(lay->itemAt(k)->widget())) botoes << b->text();
            paginas << faixa->tabText(i) + u':' + botoes.join(u'|');
        }
        QCOMPARE(paginas, (QStringList{
                              "Projeto:NOVO|BUSCAR|VERIFICAR|IMPRIMIR|EXCLUIR|FECHAR|ATUALIZAR VERSÃO|SAIR",
                              "Tabela:PROFISSIONAL|CALC/SIMPLES|NCM/MONO|CFOP/VENDA|SELIC",
                          }));
    }

    // Menu entry and button of one command both warn without a project.
    void comandoSemProjeto_data()
    {
        QTest::addColumn<QString>("objeto");
        QTest::addColumn<QString>("texto");
        QTest::newRow("Verificar") << "actVerificar" << "Não existe projeto selecionado.";
        QTest::newRow("VERIFICAR") << "btnVERIFICAR" << "Não existe projeto selecionado.";
        QTest::newRow("Imprimir") << "actImprimir" << "Não existe PROJETO selecionado.";
        QTest::newRow("IMPRIMIR") << "btnIMPRIMIR" << "Não existe PROJETO selecionado.";
        QTest::newRow("Excluir") << "actExcluir" << "Não existe PROJETO selecionado.";
        QTest::newRow("EXCLUIR") << "btnEXCLUIR" << "Não existe PROJETO selecionado.";
        QTest::newRow("Resultado Final") << "actResultadoFinal" << "Não existe PROJETO selecionado.";
        QTest::newRow("Espelho da Retificação") << "actEspelhoRetificacao" << "Não existe PROJETO selecionado.";
    }
    void comandoSemProjeto()
    {
        QFETCH(QString, objeto);
        QFETCH(QString, texto);
        banco->executa(QStringLiteral("insert into PERICIA (ID, TITULO, REQUERENTE, REQUERIDO, TIPOCALCULO, DATA_INC) "
                                      "values (1, 'A', 'B', 'C', 'T', '2021-03-05 07:08:09')"));
        aciona(pai, objeto);
        QCOMPARE(banco->gravador.registros.size(), 1);
        QCOMPARE(banco->gravador.registros[0].texto, texto);
        QCOMPARE(banco->gravador.registros[0].titulo, QStringLiteral("Quiranto 0.1"));
        QCOMPARE(banco->gravador.registros[0].estilo, Estilo::Aviso);
        QCOMPARE(pai->pageControl()->count(), 0);
        QCOMPARE(banco->conta("PERICIA"), 1);
    }

    // A command that opens a window is enabled, in the menu and the tool strip,
    // only while its kind is registered, and both open the same tab.
    void comandoSegueORegistro_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QStringList>("objetos");
        QTest::newRow("Profissional") << int(TipoJanela::Profissional) << QStringList{"actProfissional", "btnPROFISSIONAL"};
        QTest::newRow("CFOP") << int(TipoJanela::Cfop) << QStringList{"actCfop", "btnCFOPVENDA"};
        QTest::newRow("NCM") << int(TipoJanela::NcmMonofasicos) << QStringList{"actNcmMono", "btnNCMMONO"};
        QTest::newRow("versão") << int(TipoJanela::AtualizarVersao) << QStringList{"btnATUALIZARVERSÃO"};
        QTest::newRow("base legal") << int(TipoJanela::BaseLegal) << QStringList{"actBaseLegal"};
    }
    void comandoSegueORegistro()
    {
        QFETCH(int, tipo);
        QFETCH(QStringList, objetos);
        for (const bool registrada : {false, true}) {
            delete pai.data();
            if (registrada) registraTeste(TipoJanela(tipo), QStringLiteral("Janela"));
            else substituiFabricaJanela(TipoJanela(tipo), {});
            pai = new TFPai(pastaPrograma.path());
            for (const QString &nome : objetos) {
                QObject *o = pai->findChild<QObject *>(nome);
                QVERIFY2(o, qPrintable(nome));
                QCOMPARE(o->property("enabled").toBool(), registrada);
                if (!registrada) continue;
                aciona(pai, nome);
                QCOMPARE(pai->pageControl()->count(), 1);
                QCOMPARE(pai->pageControl()->tabText(0), QStringLiteral("Janela"));
            }
        }
        QVERIFY(banco->gravador.registros.isEmpty());
    }

    void verificarComProjeto()
    {
        pai->projetoAtual().tornaCorrente(1);
        aciona(pai, QStringLiteral("btnVERIFICAR"));
        QCOMPARE(banco->gravador.textos(), QStringList{QStringLiteral("Cadastro de Profissional sem informação")});
        banco->gravador.limpa();
        banco->executa(QStringLiteral("insert into PERITO (NOME) values ('A')"));
        aciona(pai, QStringLiteral("actVerificar"));
        QVERIFY(banco->gravador.registros.isEmpty());
    }

    void fechaProjetoLimpaTudo()
    {
        pai->projetoAtual().tornaCorrente(4);
        pai->montaPainel();
        QCOMPARE(pai->painel()->topLevelItem(0)->text(0), QStringLiteral("PROJETO Nº4"));
        pai->abreFormulario(TipoJanela::XmlNfe);
        pai->fechaProjeto();
        QVERIFY(!pai->projetoAtual().temProjeto());
        QCOMPARE(pai->pageControl()->count(), 0);
        QCOMPARE(pai->painel()->topLevelItemCount(), 1);
        QCOMPARE(pai->painel()->topLevelItem(0)->text(0), QStringLiteral("PROJETO Nº"));
    }

    // Without the database file the professional's read fails on showing and on
    // every activation: the failure is reported once, and again only after a
    // read has worked; the windows that need no database still open.
    void bancoAusenteRelatadoUmaVezPorFalha()
    {
        delete pai.data();
        Tdm semArquivo(banco->pasta() + QStringLiteral("/sumiu/dbquirantor.db"));
        Tdm *comArquivo = dm;
        dm = &semArquivo;
        GravadorComGerenciador gravador;
        DialogosInstalados instalados(&gravador);
        defineExibidorModal([](QDialog *) { return 0; });
        pai = new TFPai(pastaPrograma.path());
        gravador.janela = pai;
        pai->show();
        for (int i = 0; i < 3; ++i) GravadorComGerenciador::ativa(pai);
        QCOMPARE(gravador.registros.size(), 1);
        QCOMPARE(gravador.registros[0].origem, GravadorDialogos::Origem::Erro);
        QVERIFY(gravador.registros[0].texto.contains(QDir::toNativeSeparators(QStringLiteral("/sumiu/dbquirantor.db"))));
        QCOMPARE(pai->painelPerito()->text(), QStringLiteral("PROFISSIONAL: NÃO DISPONÍVEL"));

        limpaSubstituicoes();   // the real windows
        for (const char *comando : {"actSobre", "actBaseLegal", "actCalculadora"}) aciona(pai, QString::fromLatin1(comando));
        QCOMPARE(pai->pageControl()->count(), 1);
        QCOMPARE(pai->pageControl()->tabText(0), QStringLiteral("Base Legal"));
        GravadorComGerenciador::ativa(pai);
        QCOMPARE(gravador.registros.size(), 1);

        // the file is back: the panel reads it; gone again: a new failure, one new report
        dm = comArquivo;
        GravadorComGerenciador::ativa(pai);
        QCOMPARE(pai->painelPerito()->text(), QStringLiteral("PROFISSIONAL: NÃO CADASTRADO"));
        dm = &semArquivo;
        GravadorComGerenciador::ativa(pai);
        GravadorComGerenciador::ativa(pai);
        dm = comArquivo;
        defineExibidorModal({});
        QCOMPARE(gravador.registros.size(), 2);
        delete pai.data();
    }

    void bancoAusenteViraMensagemClara()
    {
        Tdm semArquivo(banco->pasta() + QStringLiteral("/sumiu/dbquirantor.db"));
        Tdm *anterior = dm;
        dm = &semArquivo;
        aciona(pai, QStringLiteral("actVerificar"));   // no project: answers without touching the database
        pai->projetoAtual().tornaCorrente(1);
        aciona(pai, QStringLiteral("actVerificar"));
        dm = anterior;
        QCOMPARE(banco->gravador.registros.last().origem, GravadorDialogos::Origem::Erro);
        QVERIFY(banco->gravador.registros.last().texto.contains(QDir::toNativeSeparators(QStringLiteral("/sumiu/dbquirantor.db"))));
    }
};

QTEST_MAIN(TstPai)
#include "tst_pai.moc"
