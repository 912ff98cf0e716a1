#include "principal/u_pai.h"

#include "app/u_dm.h"
#include "base/acao_longa.h"
#include "principal/comandos_pai_ui.h"
#include "base/dialogos.h"
#include "janelas/icones_ui.h"
#include "base/versao.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMenuBar>
#include <QMenu>
#include <QMouseEvent>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>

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

void TFPai::criaFaixaComandos()
{
    m_menu = new QMenuBar(this);
    m_menu->setObjectName(QStringLiteral("MainMenu1"));
    auto *faixa = new QTabWidget(this);
    faixa->setObjectName(QStringLiteral("faixaComandos"));
    faixa->setTabPosition(QTabWidget::South);
    faixa->setDocumentMode(true);
    montaComandos(*this, m_menu, faixa);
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
    auto *projeto = new QTreeWidgetItem(m_painel, {PREFIXO_PROJETO + (m_projeto.temProjeto() ? m_projeto.projetoTexto() : QString())});
    projeto->setIcon(0, icone);
    if (!fabricaJanela(TipoJanela::DadosBasicos)) projeto->setFlags(projeto->flags() & ~Qt::ItemIsEnabled);

    QHash<QString, QTreeWidgetItem *> grupos;
    for (const NoPainel &n : nosPainel()) {
        const QString grupo = QString::fromUtf8(n.grupo);
        QTreeWidgetItem *&topo = grupos[grupo];
        if (!topo) {
            topo = new QTreeWidgetItem(m_painel, {grupo});
            topo->setIcon(0, icone);
        }
        auto *no = new QTreeWidgetItem(topo, {QString::fromUtf8(n.texto)});
        no->setIcon(0, icone);
        if (!n.janela || !fabricaJanela(*n.janela)) no->setFlags(no->flags() & ~Qt::ItemIsEnabled);
    }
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

void TFPai::atualizaPerito()
{
    // Runs on every activation. A failed read is reported once, and again only
    // after a read has worked: closing the error box activates this window, so
    // a report on each activation would bring the box back for ever.
    auto falhou = [this] { m_stPerito->setText(QStringLiteral("PROFISSIONAL: NÃO DISPONÍVEL")); };
    if (m_peritoFalhou) {
        try {
            setaPerito();
            m_peritoFalhou = false;
        } catch (const std::exception &) {
            falhou();
        }
        return;
    }
    m_peritoFalhou = true;   // before the box opens: its closing comes back here
    if (executaAcao([this] { setaPerito(); })) m_peritoFalhou = false;
    else if (m_stPerito) falhou();
}

void TFPai::clicaNo(QTreeWidgetItem *no)
{
    m_painel->setCurrentItem(no);
    executaAcao([&] { PainelClick(no); });
}

void TFPai::PainelClick(QTreeWidgetItem *no)
{
    if (!m_projeto.temProjeto()) {
        mensagemSimples(QStringLiteral("Não existe projeto selecionado"));
        return;
    }
    if (!no || !(no->flags() & Qt::ItemIsEnabled)) return;
    if (no == m_painel->topLevelItem(0)) {
        abreFormulario(TipoJanela::DadosBasicos);
        return;
    }
    for (const NoPainel &n : nosPainel()) {
        if (n.janela && no->text(0) == QString::fromUtf8(n.texto)) {
            abreFormulario(*n.janela);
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
        janela = fabrica(pagina, m_projeto);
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
    // The windows hold references to m_projeto: they go before it.
    while (m_pageControl->count() > 0) delete m_pageControl->widget(0);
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

bool TFPai::fechaAba(int indice, bool perguntar)
{
    auto *pagina = static_cast<PaginaAba *>(m_pageControl->widget(indice));
    if (!pagina) return true;
    if (perguntar && pagina->janela && !pagina->janela->podeFechar()) return false;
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

bool TFPai::podemFechar()
{
    for (int i = 0; i < m_pageControl->count(); ++i) {
        JanelaFilha *j = janelaDaAba(i);
        if (j && !j->podeFechar()) return false;
    }
    return true;
}

bool TFPai::fechaTodas(bool perguntar)
{
    for (int i = m_pageControl->count() - 1; i >= 0; --i)
        if (!fechaAba(i, perguntar)) return false;
    return true;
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
    atualizaPerito();
}

void TFPai::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) atualizaPerito();
}

void TFPai::closeEvent(QCloseEvent *e)
{
    // an import still running would lose its window under it
    if (AcaoLonga::emAndamento()) {
        e->ignore();
        return;
    }
    // A window holding what was never saved asks first; any No keeps every tab.
    if (!podemFechar()) {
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
    std::unique_ptr<QDialog> dlg(fabrica(this, m_projeto));
    exibeModal(dlg.get());
}

bool TFPai::fechaProjeto(bool perguntar)
{
    if (!fechaTodas(perguntar)) return false;
    m_painel->clear();
    auto *no = new QTreeWidgetItem(m_painel, {PREFIXO_PROJETO});
    no->setIcon(0, icones::noProjeto());
    m_projeto.limpa();
    return true;
}
