#include "shell/estilo_janelas_ui.h"

#include <QLabel>
#include <QWidget>

namespace estiloJanelas {

QLabel *cabecalho(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(QStringLiteral("cabecalho"));
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumHeight(40);
    l->setStyleSheet(QStringLiteral("#cabecalho { background: #1e5a9e; color: white; font-size: 16px;"
                                    " font-weight: bold; padding: 6px; }"));
    return l;
}

void botaoComando(QWidget *botao)
{
    botao->setMinimumSize(100, 30);
}

}
