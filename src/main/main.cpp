#include "app/u_dm.h"
#include "janelas/dialogos_ui.h"
#include "principal/u_pai.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quiranto"));

    DialogosQt dialogosQt;
    instalaDialogos(&dialogosQt);

    // The data module only notes the path; the connection opens on the first statement.
    Tdm modulo;
    dm = &modulo;

    auto *pai = new TFPai(Tdm::pastaExecutavel());
    QObject::connect(pai, &QObject::destroyed, &app, &QCoreApplication::quit);
    pai->show();
    const int rc = app.exec();
    instalaDialogos(nullptr);
    return rc;
}
