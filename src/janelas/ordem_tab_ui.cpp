#include "janelas/ordem_tab_ui.h"

#include <QWidget>

void defineOrdemTab(std::initializer_list<QWidget *> controles)
{
    QWidget *anterior = nullptr;
    for (QWidget *w : controles) {
        if (anterior) QWidget::setTabOrder(anterior, w);
        anterior = w;
    }
}
