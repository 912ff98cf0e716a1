#include "janelas/seletor_salvar_ui.h"

#include <QFileDialog>

namespace {
SeletorArquivoSalvar g_seletor;
}

void defineSeletorArquivoSalvar(SeletorArquivoSalvar seletor) { g_seletor = std::move(seletor); }

QString escolheArquivoSalvar(QWidget *pai, const QString &titulo, const QString &sugestao, const QString &filtro)
{
    if (g_seletor) return g_seletor(pai, titulo, sugestao, filtro);
    return QFileDialog::getSaveFileName(pai, titulo, sugestao, filtro);
}
