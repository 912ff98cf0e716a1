#pragma once
#include <QString>

class QLabel;
class QWidget;

// Small pieces of look shared by the dialogs and windows.
namespace estiloJanelas {

// The bold header band at the top of a dialog.
QLabel *cabecalho(const QString &texto, QWidget *pai);

// The style of a window's main command buttons ("SALVAR", "INCLUIR"...).
void botaoComando(QWidget *botao);

}
