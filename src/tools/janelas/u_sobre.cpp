#include "tools/janelas/u_sobre.h"

#include "app/u_dm.h"
#include "janelas/icones_ui.h"
#include "base/versao.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
const QString EDICAO = QStringLiteral("QUIRANTO {PIS/COFINS} — Edição Perícia Tributária");
}

TFSobre::TFSobre(QWidget *parent, const QString &pastaPrograma) : QDialog(parent)
{
    setObjectName(QStringLiteral("FSobre"));
    setWindowTitle(QStringLiteral("Sobre o Sistema"));
    // a title bar without buttons: only "Fechar" closes the box
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSizeConstraint(QLayout::SetFixedSize);

    auto *painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("Panel1"));
    painel->setStyleSheet(QStringLiteral(
        "#Panel1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f7fb, stop:0.45 #9fc0e6,"
        " stop:1 #1e4f8a); }"));
    auto *lp = new QVBoxLayout(painel);
    lp->setContentsMargins(28, 22, 28, 18);
    lp->setSpacing(10);

    auto *figura = new QLabel(painel);
    figura->setObjectName(QStringLiteral("Image1"));
    figura->setPixmap(icones::produto(112));
    figura->setAlignment(Qt::AlignCenter);
    figura->setAccessibleName(QStringLiteral("QUIRANTO"));
    lp->addWidget(figura);

    auto *titulo = new QLabel(QStringLiteral("PROJETO QUIRANTO {PIS/COFINS}"), painel);
    titulo->setObjectName(QStringLiteral("lblProjeto"));
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setStyleSheet(QStringLiteral("color: black; font-size: 24px; font-weight: bold;"));
    lp->addWidget(titulo);

    lp->addSpacing(40);
    auto *edicao = new QLabel(EDICAO, painel);
    edicao->setObjectName(QStringLiteral("lblEdicao"));
    edicao->setAlignment(Qt::AlignCenter);
    edicao->setStyleSheet(QStringLiteral("color: white; font-size: 20px; font-weight: bold;"));
    lp->addWidget(edicao);

    const QString pasta = pastaPrograma.isEmpty() ? Tdm::pastaExecutavel() : pastaPrograma;
    const QString versao = versaoArquivo(arquivoPrograma(pasta), QStringLiteral("V"));
    auto *detalhe = new QLabel(QStringLiteral("Versão {%1}  ·  Software para cálculos periciais tributários do Simples Nacional"
                                              "  ·  Licença MIT")
                                   .arg(versao),
                               painel);
    detalhe->setObjectName(QStringLiteral("lblVersao"));
    detalhe->setAlignment(Qt::AlignCenter);
    detalhe->setStyleSheet(QStringLiteral("color: white; font-size: 12px;"));
    lp->addWidget(detalhe);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    auto *fechar = new QPushButton(QStringLiteral("Fechar"), painel);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    fechar->setMinimumSize(100, 30);
    fechar->setDefault(true);
    botoes->addWidget(fechar);
    lp->addSpacing(8);
    lp->addLayout(botoes);
    lay->addWidget(painel);

    connect(fechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });
}

void TFSobre::btnFecharClick()
{
    m_fechando = true;
    QDialog::reject();
    m_fechando = false;
}

void TFSobre::reject()
{
    // Escape and the system's close command end here: only "Fechar" closes
    if (m_fechando) QDialog::reject();
}

void TFSobre::closeEvent(QCloseEvent *e)
{
    if (m_fechando) QDialog::closeEvent(e);
    else e->ignore();
}

void TFSobre::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // centred on the desktop, not on the main window
    if (QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(tela->availableGeometry().center());
        move(r.topLeft());
    }
}
