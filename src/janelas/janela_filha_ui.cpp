#include "janelas/janela_filha_ui.h"

#include "janelas/icones_ui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

JanelaFilha::JanelaFilha(QWidget *parent) : QWidget(parent)
{
    setWindowIcon(icones::janela());
}

void JanelaFilha::setVisible(bool visivel)
{
    // Only explicit show()/hide() land here (a detach hides and shows too); a tab
    // page being switched does not.
    QWidget::setVisible(visivel);
    if (visivel && !m_carregada) {
        m_carregada = true;
        aoMostrar();
    }
}

QWidget *criaFaixaTitulo(JanelaFilha *janela, const QString &texto)
{
    auto *faixa = new QWidget(janela);
    faixa->setObjectName(QStringLiteral("faixaTitulo"));
    faixa->setAutoFillBackground(true);
    faixa->setStyleSheet(QStringLiteral("#faixaTitulo { background: #6b6b6b; }"));
    auto *lay = new QHBoxLayout(faixa);
    lay->setContentsMargins(8, 4, 4, 4);
    auto *rotulo = new QLabel(texto, faixa);
    rotulo->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    lay->addWidget(rotulo, 1);
    auto *fechar = new QToolButton(faixa);
    fechar->setObjectName(QStringLiteral("btnFecharJanela"));
    fechar->setText(QStringLiteral("X"));
    fechar->setToolTip(QStringLiteral("Fechar"));
    fechar->setAccessibleName(QStringLiteral("Fechar"));
    fechar->setAutoRaise(true);
    fechar->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    lay->addWidget(fechar);
    QObject::connect(fechar, &QToolButton::clicked, janela, &JanelaFilha::pedeFechar);
    return faixa;
}

QVBoxLayout *criaLayoutComFaixa(JanelaFilha *janela, const QString &texto)
{
    auto *lay = new QVBoxLayout(janela);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(criaFaixaTitulo(janela, texto));
    return lay;
}
