#include "janelas/seletor_arquivo_ui.h"

#include <QFileDialog>

namespace {
SeletorArquivo g_seletor;
SeletorArquivos g_seletorVarios;
}

void defineSeletorArquivo(SeletorArquivo seletor) { g_seletor = std::move(seletor); }

QString escolheArquivo(QWidget *pai, const QString &titulo, const QString &pasta, const QString &filtro)
{
    if (g_seletor) return g_seletor(pai, titulo, pasta, filtro);
    return QFileDialog::getOpenFileName(pai, titulo, pasta, filtro);
}

void defineSeletorArquivos(SeletorArquivos seletor) { g_seletorVarios = std::move(seletor); }

QStringList escolheArquivos(QWidget *pai, const QString &titulo, const QString &pasta, const QString &filtro)
{
    if (g_seletorVarios) return g_seletorVarios(pai, titulo, pasta, filtro);
    return QFileDialog::getOpenFileNames(pai, titulo, pasta, filtro);
}
