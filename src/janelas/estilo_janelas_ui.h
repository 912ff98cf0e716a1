#pragma once
#include <QString>

class QBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

// Small pieces of look shared by the dialogs and windows.
namespace estiloJanelas {

// The bold header band at the top of a dialog.
QLabel *cabecalho(const QString &texto, QWidget *pai);

// The size of a window's command buttons; new buttons come from criaBotao
// (botoes_ui.h), which applies it.
void botaoComando(QWidget *botao);

// The "SALVAR" button, right-aligned at the foot of a window's layout (the rest
// of the layout stretches below it); margem is the window's side margin.
QPushButton *rodapeSalvar(QWidget *janela, QBoxLayout *lay, int margem);

}
