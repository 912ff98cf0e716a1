#include "reports/janelas/u_visualizacao.h"

#include "reports/relatorio.h"
#include "reports/saida_relatorio.h"
#include "janelas/seletor_salvar_ui.h"
#include "base/dialogos.h"
#include "janelas/janelas_ui.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

using relatorio::ALTURA_PAGINA;
using relatorio::LARGURA_PAGINA;

// One page on screen, drawn on demand at the chosen zoom.
class FolhaRelatorio : public QWidget {
public:
    FolhaRelatorio(const relatorio::Documento &doc, QWidget *parent) : QWidget(parent), m_doc(doc)
    {
        setObjectName(QStringLiteral("folha"));
        setAccessibleName(QStringLiteral("Página do relatório"));
        aplica();
    }
    int pagina = 0;
    double zoom = 1.0;
    void aplica()
    {
        setFixedSize(int(LARGURA_PAGINA * zoom + 0.5), int(ALTURA_PAGINA * zoom + 0.5));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.scale(zoom, zoom);
        m_doc.paintPage(pagina, p);
    }

private:
    const relatorio::Documento &m_doc;
};

namespace {

const struct {
    const char *texto;
    double zoom;   // 0: the page's width fills the window
} ZOOMS[] = {{"50%", 0.5}, {"75%", 0.75}, {"100%", 1.0}, {"125%", 1.25}, {"150%", 1.5}, {"200%", 2.0},
             {"Largura da página", 0}};

QToolButton *botaoNavegar(const QString &texto, const QString &nome, const QString &dica, QWidget *pai)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(dica);
    b->setAccessibleName(dica);
    return b;
}

}

TFrmVisualizacao::TFrmVisualizacao(std::shared_ptr<const relatorio::Documento> doc, QWidget *parent)
    : QDialog(parent), m_doc(std::move(doc))
{
    setObjectName(QStringLiteral("FrmVisualizacao"));
    setWindowTitle(QStringLiteral("Visualização - %1").arg(m_doc->layout().titulo));
    setSizeGripEnabled(true);
    resize(900, 700);

    auto *lay = new QVBoxLayout(this);
    auto *barra = new QHBoxLayout;
    lay->addLayout(barra);

    auto *primeira = botaoNavegar(QStringLiteral("|<"), QStringLiteral("btnPrimeira"), QStringLiteral("Primeira página"), this);
    auto *anterior = botaoNavegar(QStringLiteral("<"), QStringLiteral("btnAnterior"), QStringLiteral("Página anterior"), this);
    auto *rotuloPagina = new QLabel(QStringLiteral("&Página"), this);
    m_pagina = new QSpinBox(this);
    m_pagina->setObjectName(QStringLiteral("spnPagina"));
    m_pagina->setRange(1, std::max(1, m_doc->paginas()));
    rotuloPagina->setBuddy(m_pagina);
    m_total = new QLabel(QStringLiteral("de %1").arg(m_doc->paginas()), this);
    m_total->setObjectName(QStringLiteral("lblPaginas"));
    auto *proxima = botaoNavegar(QStringLiteral(">"), QStringLiteral("btnProxima"), QStringLiteral("Próxima página"), this);
    auto *ultima = botaoNavegar(QStringLiteral(">|"), QStringLiteral("btnUltima"), QStringLiteral("Última página"), this);
    auto *rotuloZoom = new QLabel(QStringLiteral("&Zoom"), this);
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("cmbZoom"));
    for (const auto &z : ZOOMS) m_zoom->addItem(QString::fromUtf8(z.texto), z.zoom);
    m_zoom->setCurrentIndex(2);
    rotuloZoom->setBuddy(m_zoom);

    auto *imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("btnImprimir"));
    auto *pdf = new QPushButton(QStringLiteral("Salvar PDF"), this);
    pdf->setObjectName(QStringLiteral("btnSalvarPdf"));
    auto *excel = new QPushButton(QStringLiteral("Salvar Excel"), this);
    excel->setObjectName(QStringLiteral("btnSalvarExcel"));
    auto *fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("btnFechar"));

    for (QWidget *w : std::initializer_list<QWidget *>{primeira, anterior, rotuloPagina, m_pagina, m_total, proxima, ultima})
        barra->addWidget(w);
    barra->addSpacing(16);
    barra->addWidget(rotuloZoom);
    barra->addWidget(m_zoom);
    barra->addStretch(1);
    for (QWidget *w : std::initializer_list<QWidget *>{imprimir, pdf, excel, fechar}) barra->addWidget(w);

    m_rolagem = new QScrollArea(this);
    m_rolagem->setObjectName(QStringLiteral("rolagem"));
    m_rolagem->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_rolagem->setBackgroundRole(QPalette::Dark);
    m_folha = new FolhaRelatorio(*m_doc, m_rolagem);
    m_rolagem->setWidget(m_folha);
    lay->addWidget(m_rolagem, 1);

    m_situacao = new QLabel(this);
    m_situacao->setObjectName(QStringLiteral("lblSituacao"));
    lay->addWidget(m_situacao);

    connect(primeira, &QToolButton::clicked, this, [this] { mostraPagina(0); });
    connect(anterior, &QToolButton::clicked, this, [this] { mostraPagina(pagina() - 1); });
    connect(proxima, &QToolButton::clicked, this, [this] { mostraPagina(pagina() + 1); });
    connect(ultima, &QToolButton::clicked, this, [this] { mostraPagina(m_doc->paginas() - 1); });
    connect(m_pagina, &QSpinBox::valueChanged, this, [this](int v) { mostraPagina(v - 1); });
    connect(m_zoom, &QComboBox::currentIndexChanged, this, [this] { atualizaZoom(); });
    connect(imprimir, &QPushButton::clicked, this, [this] { executaAcao([this] { this->imprimir(); }); });
    connect(pdf, &QPushButton::clicked, this, [this] { executaAcao([this] { salvarPdf(); }); });
    connect(excel, &QPushButton::clicked, this, [this] { executaAcao([this] { salvarExcel(); }); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    m_pasta = QDir::homePath();
}

TFrmVisualizacao::~TFrmVisualizacao() = default;

int TFrmVisualizacao::pagina() const { return m_folha->pagina; }

void TFrmVisualizacao::mostraPagina(int pagina)
{
    pagina = std::clamp(pagina, 0, std::max(0, m_doc->paginas() - 1));
    if (m_folha->pagina != pagina) {
        m_folha->pagina = pagina;
        m_folha->update();
        m_rolagem->verticalScrollBar()->setValue(0);
    }
    const QSignalBlocker b(m_pagina);
    m_pagina->setValue(pagina + 1);
}

double TFrmVisualizacao::zoom() const { return m_folha->zoom; }

void TFrmVisualizacao::defineZoom(double zoom)
{
    m_folha->zoom = std::clamp(zoom, 0.25, 4.0);
    m_folha->aplica();
}

void TFrmVisualizacao::atualizaZoom()
{
    double z = m_zoom->currentData().toDouble();
    if (z <= 0) z = (m_rolagem->viewport()->width() - 20) / LARGURA_PAGINA;
    defineZoom(z);
}

void TFrmVisualizacao::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_PageDown: mostraPagina(pagina() + 1); return;
    case Qt::Key_PageUp: mostraPagina(pagina() - 1); return;
    case Qt::Key_Home: if (e->modifiers() & Qt::ControlModifier) { mostraPagina(0); return; } break;
    case Qt::Key_End:
        if (e->modifiers() & Qt::ControlModifier) { mostraPagina(m_doc->paginas() - 1); return; }
        break;
    default: break;
    }
    QDialog::keyPressEvent(e);
}

QString TFrmVisualizacao::nomeSugerido(const QString &extensao) const
{
    QString nome = m_doc->layout().nomeArquivo;
    if (nome.isEmpty()) {
        nome = m_doc->layout().titulo.section(u'-', 0, 0).trimmed().toLower();
        nome.replace(u' ', u'_');
    }
    if (nome.isEmpty()) nome = QStringLiteral("relatorio");
    return QDir(m_pasta).filePath(nome + extensao);
}

void TFrmVisualizacao::imprimir()
{
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPageSize(QPageSize(QPageSize::A4));
    impressora.setPageOrientation(QPageLayout::Portrait);
    impressora.setFullPage(true);
    impressora.setDocName(m_doc->layout().titulo);
    QPrintDialog dialogo(&impressora, this);
    dialogo.setMinMax(1, m_doc->paginas());
    dialogo.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialogo.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
    if (exibeModal(&dialogo) != QDialog::Accepted) return;
    int de = 0, ate = m_doc->paginas() - 1;
    if (impressora.printRange() == QPrinter::PageRange && impressora.fromPage() > 0) {
        de = impressora.fromPage() - 1;
        ate = std::max(de, impressora.toPage() - 1);
    } else if (impressora.printRange() == QPrinter::CurrentPage) {
        de = ate = pagina();
    }
    relatorio::desenha(*m_doc, impressora, de, ate);
    m_situacao->setText(QStringLiteral("Enviado para impressão."));
}

void TFrmVisualizacao::salvarPdf()
{
    QString arq = escolheArquivoSalvar(this, QStringLiteral("Salvar PDF"), nomeSugerido(QStringLiteral(".pdf")),
                                       QStringLiteral("Documento PDF (*.pdf)"));
    if (arq.isEmpty()) return;
    if (QFileInfo(arq).suffix().isEmpty()) arq += QStringLiteral(".pdf");
    relatorio::salvaPdf(*m_doc, arq);
    m_pasta = QFileInfo(arq).absolutePath();
    m_situacao->setText(QStringLiteral("Salvo em %1").arg(QDir::toNativeSeparators(arq)));
}

void TFrmVisualizacao::salvarExcel()
{
    QString arq = escolheArquivoSalvar(this, QStringLiteral("Salvar Excel"), nomeSugerido(QStringLiteral(".xlsx")),
                                       QStringLiteral("Planilha Excel (*.xlsx)"));
    if (arq.isEmpty()) return;
    if (QFileInfo(arq).suffix().isEmpty()) arq += QStringLiteral(".xlsx");
    relatorio::salvaExcel(*m_doc, arq);
    m_pasta = QFileInfo(arq).absolutePath();
    m_situacao->setText(QStringLiteral("Salvo em %1").arg(QDir::toNativeSeparators(arq)));
}

void visualiza(std::shared_ptr<const relatorio::Documento> doc, QWidget *pai)
{
    TFrmVisualizacao janela(std::move(doc), pai);
    exibeModal(&janela);
}
