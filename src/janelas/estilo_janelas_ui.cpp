#include "janelas/estilo_janelas_ui.h"

#include "janelas/botoes_ui.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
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

QPushButton *rodapeSalvar(QWidget *janela, QBoxLayout *lay, int margem)
{
    auto *botoes = new QHBoxLayout;
    botoes->setContentsMargins(margem, 0, margem, 12);
    botoes->addStretch();
    auto *salvar = criaBotao(janela, QStringLiteral("btnSalvar"), QStringLiteral("SALVAR"));
    botoes->addWidget(salvar);
    lay->addLayout(botoes);
    lay->addStretch(1);
    return salvar;
}

}
