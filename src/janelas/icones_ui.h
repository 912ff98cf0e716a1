#pragma once
#include <QIcon>
#include <QPixmap>

// Pictures of the program, drawn once in code: no files to ship or lose.
namespace icones {
QIcon programa();
QIcon no();          // tree node (icon 1), with its selected form (icon 2)
QIcon noProjeto();   // the closed-project node: icon 1 in both states
QIcon janela();      // tab icon of child windows
QPixmap produto(int lado);   // product picture of the start panel
}
