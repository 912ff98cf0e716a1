#pragma once
#include <QList>
#include <QString>

// The pages of the legal-basis window, in their order. Summaries written for this
// program: they cite each act and sum up its conclusion, never quote it.
namespace textosLegais {

struct Pagina {
    QString titulo;       // tab caption
    QString nome;         // object name of the page
    QString texto;        // plain text, or HTML when formatado
    bool formatado;       // formatted and read-only; plain pages accept typing
};

// The five pages of legal texts; the window adds the licence as the sixth.
QList<Pagina> paginas();

// The licence page's introduction, before the LICENSE text itself.
QString introducaoLicenca();

// After the LICENSE text: the third-party libraries shipped with the program,
// the GPL that poppler puts on the distributed whole, and where its sources are.
QString terceiros();

}
