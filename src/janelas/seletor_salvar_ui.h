#pragma once
#include <QString>
#include <functional>

class QWidget;

// Save-file picker seam: production shows the platform's save dialog, tests
// answer with a path (an empty text means the user cancelled).
using SeletorArquivoSalvar =
    std::function<QString(QWidget *pai, const QString &titulo, const QString &sugestao, const QString &filtro)>;
void defineSeletorArquivoSalvar(SeletorArquivoSalvar seletor);
QString escolheArquivoSalvar(QWidget *pai, const QString &titulo, const QString &sugestao, const QString &filtro);
