// Qt's own dialogs speak Portuguese: qtbase_pt_BR from beside the executable
// when an installation ships it there, else from Qt's translations path.
#include "janelas/traducoes_ui.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

class TstTraducoes : public QObject {
    Q_OBJECT

    static QString doSistema()
    {
        return QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(QStringLiteral("qtbase_pt_BR.qm"));
    }

private Q_SLOTS:
    void cleanup()
    {
        for (QTranslator *t : qApp->findChildren<QTranslator *>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }

    void origem_data()
    {
        QTest::addColumn<QString>("aoLado");   // what the "translations" folder beside the executable holds
        QTest::newRow("sem pasta ao lado") << "nada";
        QTest::newRow("pasta ao lado vazia") << "vazia";
        QTest::newRow("tradução ao lado") << "arquivo";
    }
    void origem()
    {
        QFETCH(QString, aoLado);
        const bool temSistema = QFile::exists(doSistema());
#ifdef Q_OS_LINUX
        // scripts/install-deps.sh installs it (Debian qt6-translations-l10n)
        QVERIFY2(temSistema, qPrintable(doSistema()));
#endif
        // the file to put beside the program: Qt's own, or Debian's seen from Wine
        const QString fixture = temSistema ? doSistema() : QStringLiteral("/usr/share/qt6/translations/qtbase_pt_BR.qm");
        if (aoLado == u"arquivo" && !QFile::exists(fixture)) QSKIP("no qtbase_pt_BR.qm to put beside the program");
        QTemporaryDir programa;
        const QString pasta = programa.filePath(QStringLiteral("translations"));
        if (aoLado != u"nada") QVERIFY(QDir().mkpath(pasta));
        if (aoLado == u"arquivo") QVERIFY(QFile::copy(fixture, pasta + QStringLiteral("/qtbase_pt_BR.qm")));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));

        const QString carregado = traducoesQt::instala(*qApp, programa.path());
        QCOMPARE(traducoesQt::pastas(programa.path()).first(), pasta);
        if (aoLado != u"arquivo" && !temSistema) {
            // nowhere to load it from: Qt stays in English, and nothing is installed
            QCOMPARE(carregado, QString());
            QVERIFY(qApp->findChildren<QTranslator *>().isEmpty());
            return;
        }
        QCOMPARE(QDir::cleanPath(carregado),
                 QDir::cleanPath(aoLado == u"arquivo" ? pasta + QStringLiteral("/qtbase_pt_BR.qm") : doSistema()));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Procurar em:"));
    }
};

QTEST_MAIN(TstTraducoes)
#include "tst_traducoes.moc"
