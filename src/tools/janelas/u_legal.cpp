#include "tools/janelas/u_legal.h"

#include "tools/textos_legais.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QFile>
#include <QLayout>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

static void iniciaRecursos() { Q_INIT_RESOURCE(quiranto); }

namespace {

// Lays its items left to right and starts a new row when the next one does not fit.
class LayoutQuebrado : public QLayout {
public:
    explicit LayoutQuebrado(QWidget *pai) : QLayout(pai) { setContentsMargins(0, 0, 0, 0); }
    ~LayoutQuebrado() override
    {
        while (QLayoutItem *item = takeAt(0)) delete item;
    }
    void addItem(QLayoutItem *item) override { m_itens.append(item); }
    int count() const override { return int(m_itens.size()); }
    QLayoutItem *itemAt(int i) const override { return m_itens.value(i); }
    QLayoutItem *takeAt(int i) override { return i >= 0 && i < m_itens.size() ? m_itens.takeAt(i) : nullptr; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int largura) const override { return arruma(QRect(0, 0, largura, 0), false); }
    void setGeometry(const QRect &r) override
    {
        QLayout::setGeometry(r);
        arruma(r, true);
    }
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override
    {
        QSize s;
        for (const QLayoutItem *item : m_itens) s = s.expandedTo(item->minimumSize());
        return s;
    }

private:
    int arruma(const QRect &area, bool aplica) const
    {
        int x = area.x();
        int y = area.y();
        int alturaLinha = 0;
        for (QLayoutItem *item : m_itens) {
            const QSize s = item->sizeHint();
            if (x + s.width() > area.right() + 1 && alturaLinha > 0) {
                x = area.x();
                y += alturaLinha + spacing();
                alturaLinha = 0;
            }
            if (aplica) item->setGeometry(QRect(QPoint(x, y), s));
            x += s.width() + spacing();
            alturaLinha = qMax(alturaLinha, s.height());
        }
        return y + alturaLinha - area.y();
    }

    QList<QLayoutItem *> m_itens;
};

// The page tabs and their strip. To assistive technology they are what they
// look like, page tabs in a page tab list: a checkable tool button would be read
// as a check box.
class FaixaAbas : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

class AbaPagina : public QToolButton {
    Q_OBJECT
public:
    using QToolButton::QToolButton;
};

class AcessivelAba : public QAccessibleWidget {
public:
    explicit AcessivelAba(AbaPagina *aba) : QAccessibleWidget(aba, QAccessible::PageTab) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) return aba()->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = aba()->isChecked();
        return s;
    }
    QStringList actionNames() const override { return QAccessibleWidget::actionNames() << pressAction(); }
    void doAction(const QString &acao) override
    {
        if (acao == pressAction()) aba()->click();
        else QAccessibleWidget::doAction(acao);
    }

private:
    AbaPagina *aba() const { return static_cast<AbaPagina *>(widget()); }
};

QAccessibleInterface *fabricaAcessivel(const QString &classe, QObject *objeto)
{
    if (classe == QLatin1String("AbaPagina")) return new AcessivelAba(static_cast<AbaPagina *>(objeto));
    if (classe == QLatin1String("FaixaAbas"))
        return new QAccessibleWidget(static_cast<QWidget *>(objeto), QAccessible::PageTabList);
    return nullptr;
}

QString licenca()
{
    iniciaRecursos();
    QFile f(QStringLiteral(":/quiranto/LICENSE"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}

TFLegal::TFLegal(QWidget *parent) : JanelaFilha(parent)
{
    setObjectName(QStringLiteral("FLegal"));
    setWindowTitle(QStringLiteral("Base Legal"));

    auto *lay = criaLayoutComFaixa(this, QStringLiteral("BASE LEGAL E LICENÇA DO SOFTWARE"));
    lay->setSpacing(0);

    auto *controle = new QWidget(this);
    controle->setObjectName(QStringLiteral("PageControl1"));
    auto *lc = new QVBoxLayout(controle);
    lc->setContentsMargins(6, 6, 6, 6);
    lc->setSpacing(0);
    static const bool fabricaInstalada = [] {
        QAccessible::installFactory(fabricaAcessivel);
        return true;
    }();
    Q_UNUSED(fabricaInstalada);
    auto *faixaAbas = new FaixaAbas(controle);
    faixaAbas->setObjectName(QStringLiteral("abas"));
    faixaAbas->setAccessibleName(QStringLiteral("Páginas"));
    auto *fluxo = new LayoutQuebrado(faixaAbas);
    fluxo->setSpacing(2);
    m_abas = new QButtonGroup(this);
    m_abas->setExclusive(true);
    m_paginas = new QStackedWidget(controle);
    m_paginas->setObjectName(QStringLiteral("paginas"));
    m_paginas->setFrameShape(QFrame::StyledPanel);
    lc->addWidget(faixaAbas);
    lc->addWidget(m_paginas, 1);
    lay->addWidget(controle, 1);

    QList<textosLegais::Pagina> paginas = textosLegais::paginas();
    QString htmlLicenca = textosLegais::introducaoLicenca();
    htmlLicenca += QStringLiteral("<hr><pre style=\"font-family: 'DejaVu Sans Mono', monospace;\">")
                   + licenca().toHtmlEscaped() + QStringLiteral("</pre><hr>") + textosLegais::terceiros();
    paginas.append({QStringLiteral("Licença do software e direitos"), QStringLiteral("pgLicenca"), htmlLicenca, true});

    for (const textosLegais::Pagina &p : paginas) {
        QWidget *conteudo = nullptr;
        if (p.formatado) {
            auto *t = new QTextBrowser(m_paginas);
            t->setOpenLinks(false);
            t->setHtml(p.texto);
            conteudo = t;
        } else {
            // plain pages accept typing; nothing typed is kept once the window closes
            auto *t = new QPlainTextEdit(m_paginas);
            t->setPlainText(p.texto);
            conteudo = t;
        }
        conteudo->setObjectName(p.nome);
        conteudo->setAccessibleName(p.titulo);
        m_paginas->addWidget(conteudo);

        auto *aba = new AbaPagina(faixaAbas);
        aba->setObjectName(QStringLiteral("aba_") + p.nome);
        aba->setText(p.titulo);
        aba->setCheckable(true);
        aba->setAutoRaise(false);
        aba->setStyleSheet(QStringLiteral(
            "QToolButton { padding: 4px 12px; border: 1px solid #a0a0a0; border-bottom: none;"
            " border-top-left-radius: 4px; border-top-right-radius: 4px; background: #e4e4e4; }"
            // no bold when checked: the tab keeps the width it was laid out with
            "QToolButton:checked { background: white; color: #1e5a9e; border-top: 3px solid #1e5a9e; }"));
        fluxo->addWidget(aba);
        m_abas->addButton(aba, m_paginas->count() - 1);
    }
    connect(m_abas, &QButtonGroup::idClicked, this, [this](int id) { mostraPagina(id); });
    mostraPagina(m_paginas->count() - 1);
}

int TFLegal::paginaAtual() const { return m_paginas->currentIndex(); }

void TFLegal::mostraPagina(int indice)
{
    if (indice < 0 || indice >= m_paginas->count()) return;
    m_paginas->setCurrentIndex(indice);
    if (QAbstractButton *b = m_abas->button(indice)) b->setChecked(true);
}

int TFLegal::quantidadePaginas() const { return m_paginas->count(); }

QString TFLegal::tituloPagina(int indice) const
{
    QAbstractButton *b = m_abas->button(indice);
    return b ? b->text() : QString();
}

QWidget *TFLegal::pagina(int indice) const { return m_paginas->widget(indice); }

#include "u_legal.moc"
