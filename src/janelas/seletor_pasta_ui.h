#pragma once
#include <QString>
#include <functional>

class QWidget;

// Folder picker seam: production shows the platform's folder dialog, tests
// answer with a path (an empty text means the user cancelled).
using SeletorPasta = std::function<QString(QWidget *pai, const QString &atual)>;
void defineSeletorPasta(SeletorPasta seletor);
QString escolhePasta(QWidget *pai, const QString &atual,
                     const QString &titulo = QStringLiteral("Selecione a pasta dos XML"));
