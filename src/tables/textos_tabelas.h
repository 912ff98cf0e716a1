#pragma once
#include <QString>

// Outcome messages the table windows share.
namespace textosTabelas {

// A save or delete that changed no row: never reported as a success.
inline const QString NADA_ALTERADO = QStringLiteral("Nenhum registro foi alterado.");
// The row selected in the window was deleted meanwhile (by an import, say).
inline const QString SELECIONADO_NAO_EXISTE =
    QStringLiteral("Nenhum registro foi alterado: o registro selecionado não existe mais.");

}
