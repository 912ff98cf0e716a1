#pragma once
#include "base/dialogos.h"

#include <QAbstractButton>
#include <QString>

class QPushButton;
class QWidget;

// The one factory of command buttons. Comando is the plain button of a window
// ("SALVAR", "INCLUIR", "CARREGAR XML"); the coloured ones are the main window's
// tool strip (Azul the usual command, Amarelo the update, Vermelho the exit).
enum class EstiloBotao { Comando, Azul, Amarelo, Vermelho };

QPushButton *criaBotao(QWidget *pai, const QString &nome, const QString &texto,
                       EstiloBotao estilo = EstiloBotao::Comando);

// Every click of `botao` runs `acao` as one user action: an error it does not
// handle is reported, and the window goes on (executaAcao).
template <class Acao>
void aoClicar(QAbstractButton *botao, Acao acao)
{
    QObject::connect(botao, &QAbstractButton::clicked, botao, [acao] { executaAcao(acao); });
}
