#pragma once
// The preview a report window opens, caught instead of shown: its title and
// page count go to `previas` ("title|lblPaginas"), `naPrevia` (when set) acts
// on it, and it ends as accepted; any other dialog is rejected.
#include "banco_teste.h"
#include "janelas/dialogo_modal_ui.h"
#include "reports/janelas/u_visualizacao.h"

#include <QDialog>
#include <QLabel>
#include <QStringList>
#include <functional>

namespace apoio {

inline void interceptaPrevias(QStringList &previas, std::function<void(TFrmVisualizacao &)> &naPrevia)
{
    previas.clear();
    naPrevia = nullptr;
    defineExibidorModal([&previas, &naPrevia](QDialog *d) {
        if (auto *v = qobject_cast<TFrmVisualizacao *>(d)) {
            previas << v->windowTitle() + u'|' + filho<QLabel>(v, "lblPaginas")->text();
            if (naPrevia) naPrevia(*v);
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    });
}

}
