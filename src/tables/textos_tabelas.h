#pragma once
#include <QString>

// Outcome messages the table windows share.
namespace textosTabelas {

// Captions of the table windows' message boxes (and of the same messages on the
// command line): MONO, SELIC and CFOP, and the rates' outcomes.
inline const QString CAPTION = QStringLiteral("Quirantor 1.0");
// MONO's search with no NCM typed.
inline const QString CAPTION_NCM_VAZIO = QStringLiteral("Quiranto 1.0");
// The rates' refusals of a period and their warnings.
inline const QString CAPTION_PERIODO = QStringLiteral("Quirantor 0.1");

// A save or delete that changed no row: never reported as a success.
inline const QString NADA_ALTERADO = QStringLiteral("Nenhum registro foi alterado.");
// The row selected in the window was deleted meanwhile (by an import, say).
inline const QString SELECIONADO_NAO_EXISTE =
    QStringLiteral("Nenhum registro foi alterado: o registro selecionado não existe mais.");

}
