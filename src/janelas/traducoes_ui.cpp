#include "janelas/traducoes_ui.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace traducoesQt {

QStringList pastas(const QString &pastaExecutavel)
{
    return {QDir(pastaExecutavel).filePath(QStringLiteral("translations")),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

QString instala(QCoreApplication &app, const QString &pastaExecutavel)
{
    for (const QString &pasta : pastas(pastaExecutavel)) {
        auto *t = new QTranslator(&app);
        if (t->load(QStringLiteral("qtbase_pt_BR"), pasta) && QCoreApplication::installTranslator(t))
            return t->filePath();
        delete t;
    }
    return {};
}

}
