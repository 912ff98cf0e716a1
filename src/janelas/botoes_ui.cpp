#include "janelas/botoes_ui.h"

#include "janelas/estilo_janelas_ui.h"

#include <QColor>
#include <QPushButton>

namespace {

void colore(QPushButton *b, const QString &cor, const QString &corTexto)
{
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
}

}

QPushButton *criaBotao(QWidget *pai, const QString &nome, const QString &texto, EstiloBotao estilo)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    switch (estilo) {
    case EstiloBotao::Comando: estiloJanelas::botaoComando(b); break;
    case EstiloBotao::Azul: colore(b, pai->palette().color(QPalette::Highlight).name(), QStringLiteral("white")); break;
    case EstiloBotao::Amarelo: colore(b, QStringLiteral("#f2d21b"), QStringLiteral("#202020")); break;
    case EstiloBotao::Vermelho: colore(b, QStringLiteral("#d22b2b"), QStringLiteral("white")); break;
    }
    return b;
}
