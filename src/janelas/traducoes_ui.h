#pragma once
#include <QString>
#include <QStringList>

class QCoreApplication;

// Qt's own texts (file and folder choosers, print dialogs, standard buttons) in
// Portuguese, as the rest of the program: "qtbase_pt_BR" from a "translations"
// folder beside the executable when there is one (the Windows installation
// ships it there), else from Qt's own translations path. Whatever the machine's
// language: the program speaks Portuguese.
namespace traducoesQt {

// The folders looked in, in order.
QStringList pastas(const QString &pastaExecutavel);
// Installs the first file found on `app` (which owns it) and gives its path;
// empty when none was found, and Qt then speaks English.
QString instala(QCoreApplication &app, const QString &pastaExecutavel);

}
