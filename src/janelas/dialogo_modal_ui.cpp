#include "janelas/dialogo_modal_ui.h"

namespace {
ExibidorModal g_exibidor;
}

void defineExibidorModal(ExibidorModal exibidor) { g_exibidor = std::move(exibidor); }

int exibeModal(QDialog *dialogo)
{
    if (g_exibidor) return g_exibidor(dialogo);
    return dialogo->exec();
}
