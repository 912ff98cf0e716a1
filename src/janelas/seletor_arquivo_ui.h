#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// File picker seam: production shows the platform's open-file dialog, tests
// answer with a path (an empty text means the user cancelled).
using SeletorArquivo = std::function<QString(QWidget *pai, const QString &titulo, const QString &pasta, const QString &filtro)>;
void defineSeletorArquivo(SeletorArquivo seletor);
QString escolheArquivo(QWidget *pai, const QString &titulo, const QString &pasta, const QString &filtro);

// The same for several files at once (an empty list means the user cancelled).
using SeletorArquivos = std::function<QStringList(QWidget *pai, const QString &titulo, const QString &pasta, const QString &filtro)>;
void defineSeletorArquivos(SeletorArquivos seletor);
QStringList escolheArquivos(QWidget *pai, const QString &titulo, const QString &pasta, const QString &filtro);
