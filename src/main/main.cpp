#include "app/u_dm.h"
#include "janelas/dialogos_ui.h"
#include "janelas/fonte_interface_ui.h"
#include "janelas/traducoes_ui.h"
#include "principal/u_pai.h"
#include "tools/migracoes.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quiranto"));
#ifdef Q_OS_WIN
    ajustaFonteInterface();
#endif
    traducoesQt::instala(app, Tdm::pastaExecutavel());

    DialogosQt dialogosQt;
    instalaDialogos(&dialogosQt);

    // The data module only notes the path; the update check is its first statement.
    Tdm modulo;
    dm = &modulo;
    // A database of an earlier version is copied and brought up to date before
    // any window reads it; one the program must not use ends it here.
    if (!migracoes::preparaInicio(modulo)) {
        instalaDialogos(nullptr);
        return 1;
    }

    auto *pai = new TFPai(Tdm::pastaExecutavel());
    QObject::connect(pai, &QObject::destroyed, &app, &QCoreApplication::quit);
    pai->show();
    const int rc = app.exec();
    instalaDialogos(nullptr);
    return rc;
}
