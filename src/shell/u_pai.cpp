#include "shell/u_pai.h"

#include "app/u_dm.h"
#include "projects/projetos.h"
#include "projects/u_busca.h"
#include "shell/acao_longa.h"
#include "shell/dialogos.h"
#include "shell/icones_ui.h"
#include "shell/versao.h"
#include "tools/restauracao_ui.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMenu>
#include <QMouseEvent>
#include <QShowEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A tab page: holds one child window and owns it, also while it is detached.
class PaginaAba : public QWidget {
public:
    explicit PaginaAba(QWidget *parent) : QWidget(parent)
    {
        auto *lay = new QVBoxLayout(this);
        lay->setContentsMargins(0, 0, 0, 0);
    }
    ~PaginaAba() override { delete janela.data(); }
    QPointer<JanelaFilha> janela;
    TipoJanela tipo{};
};

struct NoJanela {
    const char *texto;
    TipoJanela tipo;
};

// Tree nodes that open a window, matched by their exact text.
const NoJanela NOS_JANELA[] = {
    {"Alíquotas PIS/COFINS", TipoJanela::Aliquotas},
    {"XML (NFE)", TipoJanela::XmlNfe},
    {"XML (NFCE)", TipoJanela::XmlNfce},
    {"Produtos Importados", TipoJanela::ProdutosImportados},
    {"Resultado por Período", TipoJanela::ResultadoPeriodo},
};

const QString PREFIXO_PROJETO = QStringLiteral("PROJETO Nº");

}

TFPai::TFPai(const QString &pastaPrograma, QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FPai"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(icones::programa());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(886, 626);

    criaMenus();
    criaFaixaComandos();
    criaCentro();
    criaBarraStatus();

    // FormCreate
    m_versao = versaoArquivo(arquivoPrograma(pastaPrograma), QStringLiteral("V"));
    m_tituloBase = QStringLiteral("QUIRANTO - {PIS/COFINS} - Versão {") + m_versao + u'}';
    setWindowTitle(textosPai::TITULO_DESENHO);
    defineTitulo(m_tituloBase);
    m_stVersao->setText(QStringLiteral("versão {") + m_versao + u'}');
    montaPainel();
}

void TFPai::defineTitulo(const QString &novo)
{
    if (novo == m_tituloGuardado) return;
    QString caption = windowTitle();
    if (m_tituloGuardado.isEmpty()) {
        // The base title is shown from the start, so the program's version is in
        // its window title before any tab opens.
        caption = novo;
    } else {
        const int pos = caption.indexOf(m_tituloGuardado);
        if (pos >= 0) caption.replace(pos, m_tituloGuardado.size(), novo);
    }
    m_tituloGuardado = novo;
    setWindowTitle(caption);
    defineTituloAplicacao(caption);
}

QPushButton *TFPai::botao(const QString &texto, const QString &cor, const QString &corTexto, QWidget *pai)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QStringLiteral("btn") + QString(texto).remove(u' ').remove(u'/'));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumSize(96, 46);
    b->setStyleSheet(QStringLiteral(
        "QPushButton { background: %1; color: %2; font-weight: bold; border-radius: 10px;"
        " border: 1px solid rgba(0,0,0,60); padding: 4px 10px; }"
        "QPushButton:hover { border: 2px solid rgba(255,255,255,160); }"
        "QPushButton:pressed { background: %3; }"
        "QPushButton:disabled { background: #b8b8b8; color: #eeeeee; }")
                         .arg(cor, corTexto, QColor(cor).darker(125).name()));
    return b;
}

void TFPai::liga(QAction *acao, QPushButton *b, std::function<void()> f)
{
    auto executa = [f] { executaAcao(f); };
    if (acao) connect(acao, &QAction::triggered, this, executa);
    if (b) connect(b, &QPushButton::clicked, this, executa);
}

void TFPai::criaMenus()
{
    m_menu = new QMenuBar(this);
    m_menu->setObjectName(QStringLiteral("MainMenu1"));
    auto *mProjeto = m_menu->addMenu(QStringLiteral("&Projeto"));
    auto *aNovo = mProjeto->addAction(QStringLiteral("Novo"));
    auto *aBuscar = mProjeto->addAction(QStringLiteral("Buscar"));
    auto *aVerificar = mProjeto->addAction(QStringLiteral("Verificar"));
    mProjeto->addSeparator();
    auto *aImprimir = mProjeto->addAction(QStringLiteral("Imprimir"));
    auto *aExcluir = mProjeto->addAction(QStringLiteral("Excluir"));
    mProjeto->addSeparator();
    auto *aFechar = mProjeto->addAction(QStringLiteral("Fechar"));

    auto *mTabela = m_menu->addMenu(QStringLiteral("&Tabela"));
    auto *aProfissional = mTabela->addAction(QStringLiteral("Profissional"));
    mTabela->addSeparator();
    auto *aCalc = mTabela->addAction(QStringLiteral("Calculadora Simples"));
    mTabela->addSeparator();
    auto *aMono = mTabela->addAction(QStringLiteral("NCM Monofásicos"));
    mTabela->addSeparator();
    auto *aCfop = mTabela->addAction(QStringLiteral("CFOP"));

    auto *mFerramenta = m_menu->addMenu(QStringLiteral("&Ferramenta"));
    auto *aBackup = mFerramenta->addAction(QStringLiteral("Backup"));
    auto *aRestaurar = mFerramenta->addAction(QStringLiteral("Restaurar backup"));
    aRestaurar->setObjectName(QStringLiteral("actRestaurarBackup"));

    auto *mSobre = m_menu->addMenu(QStringLiteral("&Sobre"));
    auto *aBaseLegal = mSobre->addAction(QStringLiteral("Base Legal"));
    mSobre->addSeparator();
    auto *aSobre = mSobre->addAction(QStringLiteral("Sobre"));
    auto *aSite = mSobre->addAction(QStringLiteral("Site Oficial"));
    mSobre->addSeparator();
    auto *aLimpar = mSobre->addAction(QStringLiteral("Limpar base de dados"));

    const QList<QPair<QAction *, QString>> nomes = {
        {aNovo, "actNovo"}, {aBuscar, "actBuscar"}, {aVerificar, "actVerificar"},
        {aImprimir, "actImprimir"}, {aExcluir, "actExcluir"}, {aFechar, "actFechar"},
        {aProfissional, "actProfissional"}, {aCalc, "actCalculadora"}, {aMono, "actNcmMono"},
        {aCfop, "actCfop"}, {aBackup, "actBackup"}, {aBaseLegal, "actBaseLegal"},
        {aSobre, "actSobre"}, {aSite, "actSiteOficial"}, {aLimpar, "actLimparBase"},
    };
    for (const auto &[a, n] : nomes) a->setObjectName(n);

    aNovo->setEnabled(bool(fabricaModal(TipoModal::NovoProjeto)));
    aBuscar->setEnabled(bool(fabricaModal(TipoModal::BuscaProjeto)));
    aProfissional->setEnabled(bool(fabricaJanela(TipoJanela::Profissional)));
    aCalc->setEnabled(bool(fabricaModal(TipoModal::CalculadoraSimples)));
    aMono->setEnabled(bool(fabricaJanela(TipoJanela::NcmMonofasicos)));
    aCfop->setEnabled(bool(fabricaJanela(TipoJanela::Cfop)));
    aBackup->setEnabled(bool(fabricaModal(TipoModal::Backup)));
    aBaseLegal->setEnabled(bool(fabricaJanela(TipoJanela::BaseLegal)));
    aSobre->setEnabled(bool(fabricaModal(TipoModal::Sobre)));

    liga(aVerificar, nullptr, [this] { verificar(); });
    liga(aImprimir, nullptr, [this] { imprimir(); });
    liga(aExcluir, nullptr, [this] { excluirProjeto(); });
    liga(aFechar, nullptr, [this] { close(); });
    liga(aNovo, nullptr, [this] { novoProjeto(); });
    liga(aBuscar, nullptr, [this] { buscarProjeto(); });
    liga(aProfissional, nullptr, [this] { abreFormulario(TipoJanela::Profissional); });
    liga(aCalc, nullptr, [this] { abreModal(TipoModal::CalculadoraSimples); });
    liga(aMono, nullptr, [this] { abreFormulario(TipoJanela::NcmMonofasicos); });
    liga(aCfop, nullptr, [this] { abreFormulario(TipoJanela::Cfop); });
    liga(aBackup, nullptr, [this] { abreModal(TipoModal::Backup); });
    liga(aRestaurar, nullptr, [this] {
        if (restauracaoUi::restauraBackup(this, [this] { fechaProjeto(); })) setaPerito();
    });
    liga(aBaseLegal, nullptr, [this] { abreFormulario(TipoJanela::BaseLegal); });
    liga(aSobre, nullptr, [this] { abreModal(TipoModal::Sobre); });
    liga(aSite, nullptr, [] { QDesktopServices::openUrl(QUrl(textosPai::SITE_OFICIAL)); });
    liga(aLimpar, nullptr, [this] { limparBase(); });
}

void TFPai::criaFaixaComandos()
{
    auto *faixa = new QTabWidget(this);
    faixa->setObjectName(QStringLiteral("faixaComandos"));
    faixa->setTabPosition(QTabWidget::South);
    faixa->setDocumentMode(true);

    const QString azul = palette().color(QPalette::Highlight).name();
    auto montaPagina = [&](const QString &titulo) {
        auto *p = new QWidget(faixa);
        auto *lay = new QHBoxLayout(p);
        lay->setContentsMargins(6, 6, 6, 6);
        lay->setSpacing(6);
        faixa->addTab(p, titulo);
        return std::pair{p, lay};
    };

    auto [pProjeto, lProjeto] = montaPagina(QStringLiteral("Projeto"));
    auto *bNovo = botao(QStringLiteral("NOVO"), azul, QStringLiteral("white"), pProjeto);
    auto *bBuscar = botao(QStringLiteral("BUSCAR"), azul, QStringLiteral("white"), pProjeto);
    auto *bVerificar = botao(QStringLiteral("VERIFICAR"), azul, QStringLiteral("white"), pProjeto);
    auto *bImprimir = botao(QStringLiteral("IMPRIMIR"), azul, QStringLiteral("white"), pProjeto);
    auto *bExcluir = botao(QStringLiteral("EXCLUIR"), azul, QStringLiteral("white"), pProjeto);
    auto *bFechar = botao(QStringLiteral("FECHAR"), azul, QStringLiteral("white"), pProjeto);
    auto *bVersao = botao(QStringLiteral("ATUALIZAR VERSÃO"), QStringLiteral("#f2d21b"), QStringLiteral("#202020"), pProjeto);
    auto *bSair = botao(QStringLiteral("SAIR"), QStringLiteral("#d22b2b"), QStringLiteral("white"), pProjeto);
    for (auto *b : {bNovo, bBuscar, bVerificar, bImprimir, bExcluir, bFechar, bVersao, bSair}) lProjeto->addWidget(b);
    lProjeto->addStretch();

    auto [pTabela, lTabela] = montaPagina(QStringLiteral("Tabela"));
    auto *bProf = botao(QStringLiteral("PROFISSIONAL"), azul, QStringLiteral("white"), pTabela);
    auto *bCalc = botao(QStringLiteral("CALC/SIMPLES"), azul, QStringLiteral("white"), pTabela);
    auto *bMono = botao(QStringLiteral("NCM/MONO"), azul, QStringLiteral("white"), pTabela);
    auto *bCfop = botao(QStringLiteral("CFOP/VENDA"), azul, QStringLiteral("white"), pTabela);
    for (auto *b : {bProf, bCalc, bMono, bCfop}) lTabela->addWidget(b);
    lTabela->addStretch();

    bNovo->setEnabled(bool(fabricaModal(TipoModal::NovoProjeto)));
    bBuscar->setEnabled(bool(fabricaModal(TipoModal::BuscaProjeto)));
    bVersao->setEnabled(bool(fabricaJanela(TipoJanela::AtualizarVersao)));
    bProf->setEnabled(bool(fabricaJanela(TipoJanela::Profissional)));
    bCalc->setEnabled(bool(fabricaModal(TipoModal::CalculadoraSimples)));
    bMono->setEnabled(bool(fabricaJanela(TipoJanela::NcmMonofasicos)));
    bCfop->setEnabled(bool(fabricaJanela(TipoJanela::Cfop)));

    liga(nullptr, bNovo, [this] { novoProjeto(); });
    liga(nullptr, bBuscar, [this] { buscarProjeto(); });
    liga(nullptr, bVerificar, [this] { verificar(); });
    liga(nullptr, bImprimir, [this] { imprimir(); });
    liga(nullptr, bExcluir, [this] { excluirProjeto(); });
    liga(nullptr, bFechar, [this] { fechaProjeto(); });
    liga(nullptr, bVersao, [this] { abreFormulario(TipoJanela::AtualizarVersao); });
    liga(nullptr, bSair, [this] { close(); });
    liga(nullptr, bProf, [this] { abreFormulario(TipoJanela::Profissional); });
    liga(nullptr, bCalc, [this] { abreModal(TipoModal::CalculadoraSimples); });
    liga(nullptr, bMono, [this] { abreFormulario(TipoJanela::NcmMonofasicos); });
    liga(nullptr, bCfop, [this] { abreFormulario(TipoJanela::Cfop); });

    faixa->setFixedHeight(88);
    // menu bar and tool strip together on top
    auto *topo = new QWidget(this);
    auto *lt = new QVBoxLayout(topo);
    lt->setContentsMargins(0, 0, 0, 0);
    lt->setSpacing(0);
    lt->addWidget(m_menu);
    lt->addWidget(faixa);
    setMenuWidget(topo);
}

void TFPai::criaCentro()
{
    auto *centro = new QWidget(this);
    auto *lay = new QHBoxLayout(centro);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->setSpacing(4);

    m_painel = new QTreeWidget(centro);
    m_painel->setObjectName(QStringLiteral("Painel"));
    m_painel->setAccessibleName(QStringLiteral("Navegação do projeto"));
    m_painel->setHeaderHidden(true);
    m_painel->setFixedWidth(212);
    m_painel->setIndentation(16);
    m_painel->setRootIsDecorated(true);
    m_painel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_painel->setIconSize(QSize(16, 16));
    connect(m_painel, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *no) { executaAcao([&] { PainelClick(no); }); });
    lay->addWidget(m_painel);

    m_centro = new QStackedWidget(centro);
    m_centro->setObjectName(QStringLiteral("areaAbas"));
    lay->addWidget(m_centro, 1);

    m_panel2 = new QWidget(m_centro);
    m_panel2->setObjectName(QStringLiteral("Panel2"));
    m_panel2->setAutoFillBackground(true);
    QPalette pal = m_panel2->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_panel2->setPalette(pal);
    auto *lp = new QVBoxLayout(m_panel2);
    lp->addStretch();
    auto *figura = new QLabel(m_panel2);
    figura->setPixmap(icones::produto(128));
    figura->setAlignment(Qt::AlignCenter);
    figura->setAccessibleName(QStringLiteral("QUIRANTO"));
    lp->addWidget(figura);
    auto *titulo = new QLabel(QStringLiteral("QUIRANTO {PIS/COFINS} "), m_panel2);
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setStyleSheet(QStringLiteral("font-size: 26px; font-weight: bold; color: #1e5a9e;"));
    lp->addWidget(titulo);
    for (const QString &t : {QStringLiteral("Software para cálculos periciais"), QStringLiteral("Tributários Simple Nacional")}) {
        auto *l = new QLabel(t, m_panel2);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("font-size: 15px; color: #333333;"));
        lp->addWidget(l);
    }
    auto *site = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(textosPai::SITE_OFICIAL), m_panel2);
    site->setAlignment(Qt::AlignCenter);
    site->setOpenExternalLinks(true);
    lp->addWidget(site);
    lp->addStretch();
    m_centro->addWidget(m_panel2);

    m_pageControl = new QTabWidget(m_centro);
    m_pageControl->setObjectName(QStringLiteral("PageControl"));
    m_pageControl->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pageControl->tabBar()->installEventFilter(this);
    m_centro->addWidget(m_pageControl);
    connect(m_pageControl, &QTabWidget::currentChanged, this, [this](int i) { PageControlChange(i); });

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenuPrincipal"));
    auto *aFechar = m_popup->addAction(QStringLiteral("Fechar"));
    aFechar->setObjectName(QStringLiteral("mnuFechar"));
    m_popup->addSeparator();
    auto *aDesacoplar = m_popup->addAction(QStringLiteral("Desacoplar formulário"));
    aDesacoplar->setObjectName(QStringLiteral("mnuDesacoplarFormulario"));
    connect(aFechar, &QAction::triggered, this, [this] { executaAcao([this] { mnuFechar(); }); });
    connect(aDesacoplar, &QAction::triggered, this, [this] { executaAcao([this] { mnuDesacoplarFormulario(); }); });
    connect(m_pageControl, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { m_popup->popup(m_pageControl->mapToGlobal(p)); });

    setCentralWidget(centro);
    atualizaPainelInicial();
}

void TFPai::criaBarraStatus()
{
    auto *barra = new QStatusBar(this);
    barra->setObjectName(QStringLiteral("StatusBar1"));
    barra->setSizeGripEnabled(false);
    m_stVersao = new QLabel(barra);
    m_stVersao->setObjectName(QStringLiteral("stVersao"));
    m_stVersao->setMinimumWidth(120);
    m_stPerito = new QLabel(barra);
    m_stPerito->setObjectName(QStringLiteral("stProfissional"));
    m_stPerito->setMinimumWidth(250);
    m_stSite = new QLabel(QStringLiteral("site ofcial: ") + textosPai::SITE_OFICIAL, barra);
    m_stSite->setObjectName(QStringLiteral("stSite"));
    m_stSite->setMinimumWidth(150);
    barra->addWidget(m_stVersao);
    barra->addWidget(m_stPerito);
    barra->addWidget(m_stSite, 1);
    setStatusBar(barra);
}

void TFPai::montaPainel()
{
    m_painel->clear();
    const QIcon icone = icones::no();
    auto *projeto = new QTreeWidgetItem(m_painel, {PREFIXO_PROJETO + (dm->bufPROJETO.temProjeto() ? dm->bufPROJETO.projetoTexto() : QString())});
    projeto->setIcon(0, icone);
    if (!fabricaJanela(TipoJanela::DadosBasicos)) projeto->setFlags(projeto->flags() & ~Qt::ItemIsEnabled);

    auto topo = [&](const char *texto) {
        auto *n = new QTreeWidgetItem(m_painel, {QString::fromUtf8(texto)});
        n->setIcon(0, icone);
        return n;
    };
    auto filho = [&](QTreeWidgetItem *pai, const char *texto, bool habilitado) {
        auto *n = new QTreeWidgetItem(pai, {QString::fromUtf8(texto)});
        n->setIcon(0, icone);
        if (!habilitado) n->setFlags(n->flags() & ~Qt::ItemIsEnabled);
        return n;
    };
    auto habilitado = [](const char *texto) {
        for (const auto &n : NOS_JANELA)
            if (qstrcmp(n.texto, texto) == 0) return bool(fabricaJanela(n.tipo));
        return false;
    };
    auto *dados = topo("Dados Básicos");
    filho(dados, "Alíquotas PIS/COFINS", habilitado("Alíquotas PIS/COFINS"));
    auto *imp = topo("Importações");
    filho(imp, "XML (NFE)", habilitado("XML (NFE)"));
    filho(imp, "XML (NFCE)", habilitado("XML (NFCE)"));
    auto *ferr = topo("Ferramenta");
    // no window is bound to this node yet
    filho(ferr, "Correção XML", false);
    auto *res = topo("Resultado");
    filho(res, "Produtos Importados", habilitado("Produtos Importados"));
    filho(res, "Resultado por Período", habilitado("Resultado por Período"));
    m_painel->expandAll();
}

void TFPai::atualizaNoProjeto(const QString &texto)
{
    if (auto *no = m_painel->topLevelItem(0)) no->setText(0, texto);
}

void TFPai::setaPerito()
{
    Consulta q(QStringLiteral("select ID, NOME, CONSELHO, UF, REGISTRO from PERITO"));
    q.executa();
    if (q.proximo())
        m_stPerito->setText(QStringLiteral("PROFISSIONAL: ") + q.texto(QStringLiteral("NOME")));
    else
        m_stPerito->setText(QStringLiteral("PROFISSIONAL: NÃO CADASTRADO"));
}

void TFPai::clicaNo(QTreeWidgetItem *no)
{
    m_painel->setCurrentItem(no);
    executaAcao([&] { PainelClick(no); });
}

void TFPai::PainelClick(QTreeWidgetItem *no)
{
    if (!dm->bufPROJETO.temProjeto()) {
        mensagemSimples(QStringLiteral("Não existe projeto selecionado"));
        return;
    }
    if (!no || !(no->flags() & Qt::ItemIsEnabled)) return;
    if (no == m_painel->topLevelItem(0)) {
        abreFormulario(TipoJanela::DadosBasicos);
        return;
    }
    for (const auto &n : NOS_JANELA) {
        if (no->text(0) == QString::fromUtf8(n.texto)) {
            abreFormulario(n.tipo);
            return;
        }
    }
}

JanelaFilha *TFPai::janelaDaAba(int indice) const
{
    auto *p = dynamic_cast<PaginaAba *>(m_pageControl->widget(indice));
    return p ? p->janela.data() : nullptr;
}

JanelaFilha *TFPai::abreFormulario(TipoJanela tipo)
{
    for (int i = 0; i < m_pageControl->count(); ++i) {
        auto *p = static_cast<PaginaAba *>(m_pageControl->widget(i));
        if (p->tipo == tipo && p->janela) {
            if (m_pageControl->currentIndex() == i) PageControlChange(i);
            else m_pageControl->setCurrentIndex(i);
            return p->janela;
        }
    }
    const FabricaJanela fabrica = fabricaJanela(tipo);
    if (!fabrica) return nullptr;

    auto *pagina = new PaginaAba(m_pageControl);
    pagina->tipo = tipo;
    JanelaFilha *janela = nullptr;
    try {
        janela = fabrica(pagina);
    } catch (...) {
        delete pagina;
        throw;
    }
    pagina->janela = janela;
    janela->setWindowFlags(Qt::Widget);
    pagina->layout()->addWidget(janela);
    connect(janela, &JanelaFilha::pedeFechar, this, [this, pagina] {
        executaAcao([&] {
            const int i = m_pageControl->indexOf(pagina);
            if (i < 0) return;
            m_pageControl->setCurrentIndex(i);
            mnuFechar();
        });
    });

    m_centro->setCurrentWidget(m_pageControl);
    const QSignalBlocker bloqueio(m_pageControl);
    const int indice = m_pageControl->addTab(pagina, janela->windowIcon(), janela->windowTitle());
    janela->show();
    m_pageControl->setCurrentIndex(indice);
    PageControlChange(indice);
    return janela;
}

TFPai::~TFPai()
{
    // pages whose deferred delete has not run yet
    for (const QPointer<QWidget> &p : std::as_const(m_descartadas)) delete p.data();
}

void TFPai::descarta(QWidget *pagina)
{
    // The close may come from a click inside the page (its window's own "X"):
    // deleting it now would free the button while its click is still running.
    pagina->hide();
    pagina->setParent(nullptr);
    m_descartadas.removeAll(nullptr);
    m_descartadas.append(pagina);
    pagina->deleteLater();
}

void TFPai::PageControlChange(int indice)
{
    if (indice < 0) {
        setWindowTitle(m_tituloBase);
        defineTituloAplicacao(m_tituloBase);
        return;
    }
    const QString caption = m_tituloBase + QStringLiteral(" - ") + m_pageControl->tabText(indice);
    setWindowTitle(caption);
    defineTituloAplicacao(caption);
    if (JanelaFilha *j = janelaDaAba(indice); j && j->isHidden()) j->show();
}

bool TFPai::fechaAba(int indice)
{
    auto *pagina = static_cast<PaginaAba *>(m_pageControl->widget(indice));
    if (!pagina) return true;
    if (pagina->janela && !pagina->janela->podeFechar()) return false;
    const int anterior = indice - 1;
    {
        const QSignalBlocker bloqueio(m_pageControl);
        m_pageControl->removeTab(indice);
        if (anterior >= 0) m_pageControl->setCurrentIndex(anterior);
    }
    if (pagina->janela) pagina->janela->close();
    descarta(pagina);
    atualizaPainelInicial();
    if (m_pageControl->count() > 0) PageControlChange(m_pageControl->currentIndex());
    else PageControlChange(-1);
    return true;
}

bool TFPai::mnuFechar()
{
    const int i = m_pageControl->currentIndex();
    if (i < 0) return true;
    return fechaAba(i);
}

void TFPai::fechaTodas()
{
    for (int i = m_pageControl->count() - 1; i >= 0; --i) fechaAba(i);
}

void TFPai::mnuDesacoplarFormulario()
{
    const int i = m_pageControl->currentIndex();
    if (i < 0) return;
    JanelaFilha *j = janelaDaAba(i);
    if (!j || !j->parentWidget()) return;
    const QSize tamanho = j->size();
    j->setParent(nullptr, Qt::Window);
    j->setWindowTitle(m_pageControl->tabText(i));
    j->resize(tamanho);
    j->show();
    m_pageControl->setTabVisible(i, false);
}

void TFPai::atualizaPainelInicial()
{
    if (m_pageControl->count() == 0) m_centro->setCurrentWidget(m_panel2);
    else m_centro->setCurrentWidget(m_pageControl);
}

bool TFPai::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == m_pageControl->tabBar() && e->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(e);
        if (me->button() == Qt::RightButton) {
            const int i = m_pageControl->tabBar()->tabAt(me->position().toPoint());
            if (i >= 0) m_pageControl->setCurrentIndex(i);
            m_popup->popup(me->globalPosition().toPoint());
            return true;
        }
    }
    return QMainWindow::eventFilter(obj, e);
}

void TFPai::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    if (e->spontaneous()) return;
    defineTituloAplicacao(m_tituloBase);
    montaPainel();
    // also here: without a window manager the window may never become active
    executaAcao([this] { setaPerito(); });
}

void TFPai::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) executaAcao([this] { setaPerito(); });
}

void TFPai::closeEvent(QCloseEvent *e)
{
    // an import still running would lose its window under it
    if (AcaoLonga::emAndamento()) {
        e->ignore();
        return;
    }
    // Detached windows belong to their tabs and go with the main window.
    const QSignalBlocker bloqueio(m_pageControl);
    while (m_pageControl->count() > 0) {
        QWidget *p = m_pageControl->widget(0);
        m_pageControl->removeTab(0);
        descarta(p);
    }
    e->accept();
}

void TFPai::abreModal(TipoModal tipo)
{
    const FabricaModal fabrica = fabricaModal(tipo);
    if (!fabrica) return;
    std::unique_ptr<QDialog> dlg(fabrica(this));
    exibeModal(dlg.get());
}

void TFPai::novoProjeto()
{
    fechaTodas();
    abreModal(TipoModal::NovoProjeto);
    montaPainel();
    if (dm->bufPROJETO.temProjeto())
        atualizaNoProjeto(QStringLiteral("PROJETO Nº:") + dm->bufPROJETO.projetoTexto());
    else
        atualizaNoProjeto(QStringLiteral("NENHUM PROJETO "));
}

void TFPai::buscarProjeto()
{
    fechaTodas();
    const auto escolha = exibeModalRegistrado<ResultadoBusca>(TipoModal::BuscaProjeto, this);
    if (!escolha) return;
    if (!escolha->escolheu) {
        atualizaNoProjeto(QStringLiteral("NENHUM PROJETO "));
        return;
    }
    atualizaNoProjeto(QStringLiteral("PROJETO Nº:") + dm->bufPROJETO.projetoTexto());
    Consulta q(QStringLiteral("select * from PERICIA P   where P.ID = :ID"));
    q.bind(QStringLiteral("ID"), dm->bufPROJETO.projeto()).executa();
    if (q.proximo()) montaPainel();
}

void TFPai::verificar()
{
    if (!dm->bufPROJETO.temProjeto()) {
        caixaMensagem(QStringLiteral("Não existe projeto selecionado."), textosPai::CAPTION_AVISO, estilo::Aviso);
        return;
    }
    Consulta q(QStringLiteral("select * from PERITO"));
    q.executa();
    if (!q.proximo())
        caixaMensagem(QStringLiteral("Cadastro de Profissional sem informação"), textosPai::CAPTION_AVISO, estilo::Aviso);
}

void TFPai::imprimir()
{
    if (!dm->bufPROJETO.temProjeto()) {
        caixaMensagem(QStringLiteral("Não existe PROJETO selecionado."), textosPai::CAPTION_AVISO, estilo::Aviso);
        return;
    }
    if (!fabricaJanela(TipoJanela::ResultadoPeriodo)) {
        caixaMensagem(QStringLiteral("O relatório de resultado por período ainda não está disponível nesta versão."),
                      textosPai::CAPTION_AVISO, estilo::Informacao);
        return;
    }
    abreFormulario(TipoJanela::ResultadoPeriodo);
}

void TFPai::excluirProjeto()
{
    if (!dm->bufPROJETO.temProjeto()) {
        caixaMensagem(QStringLiteral("Não existe PROJETO selecionado."), textosPai::CAPTION_AVISO, estilo::Aviso);
        return;
    }
    if (caixaMensagem(QStringLiteral("Você deseja excluir este projeto? Caso confirme será impossível recuperar."),
                      textosPai::CAPTION_AVISO, estilo::AvisoSimNao) != Resposta::Sim)
        return;
    projetos::excluiProjeto(dm->bufPROJETO.projeto());
    mensagemSimples(QStringLiteral("Projeto excluído com sucesso"));
    fechaProjeto();
}

void TFPai::limparBase()
{
    if (caixaMensagem(QStringLiteral("Você deseja limpar toda base de dados do aplicativo? Caso confirme será impossível recuperar."),
                      textosPai::CAPTION_AVISO, estilo::AvisoSimNao) != Resposta::Sim)
        return;
    projetos::limpaBase();
    caixaMensagem(QStringLiteral("Base limpa com sucesso"), QStringLiteral("Quiranto 1.0"), estilo::Informacao);
    // the current project's rows are gone: no window may keep working on it
    fechaProjeto();
    setaPerito();
}

void TFPai::fechaProjeto()
{
    m_painel->clear();
    auto *no = new QTreeWidgetItem(m_painel, {PREFIXO_PROJETO});
    no->setIcon(0, icones::noProjeto());
    dm->bufPROJETO.limpa();
    fechaTodas();
}
