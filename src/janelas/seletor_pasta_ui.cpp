#include "janelas/seletor_pasta_ui.h"

#include <QFileDialog>

namespace {
SeletorPasta g_seletor;
}

void defineSeletorPasta(SeletorPasta seletor) { g_seletor = std::move(seletor); }

QString escolhePasta(QWidget *pai, const QString &atual, const QString &titulo)
{
    if (g_seletor) return g_seletor(pai, atual);
    return QFileDialog::getExistingDirectory(pai, titulo, atual);
}
