#include "janelas/fonte_interface_ui.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

QFont fonteInterface(const QFont &sistema)
{
    const QString achada = QFontInfo(sistema).family();
    // Windows' own substitutes resolve to these: the system font is there
    static const QStringList daInterface = {QStringLiteral("Segoe UI"), QStringLiteral("Tahoma"),
                                            QStringLiteral("Microsoft Sans Serif")};
    if (achada.compare(sistema.family(), Qt::CaseInsensitive) == 0
        || daInterface.contains(achada, Qt::CaseInsensitive))
        return sistema;
    const QString substituta = QStringLiteral("DejaVu Sans");
    if (!QFontDatabase::hasFamily(substituta)) return sistema;
    QFont f(sistema);
    f.setFamily(substituta);
    return f;
}

void ajustaFonteInterface() { QApplication::setFont(fonteInterface(QApplication::font())); }
