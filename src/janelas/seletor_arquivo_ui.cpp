#include "janelas/seletor_arquivo_ui.h"

#include <QFileDialog>

namespace {
SeletorArquivo g_seletor;
}

void defineSeletorArquivo(SeletorArquivo seletor) { g_seletor = std::move(seletor); }

QString escolheArquivo(QWidget *pai, const QString &titulo, const QString &pasta, const QString &filtro)
{
    if (g_seletor) return g_seletor(pai, titulo, pasta, filtro);
    return QFileDialog::getOpenFileName(pai, titulo, pasta, filtro);
}
