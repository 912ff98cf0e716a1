#pragma once
#include <QString>
#include <functional>

class QWidget;

// File picker seam of the restore: production shows the platform's open dialog
// filtered to backup archives; tests answer with a path (empty = cancelled).
using SeletorBackup = std::function<QString(QWidget *pai)>;
void defineSeletorBackup(SeletorBackup seletor);

namespace restauracaoUi {
inline const QString TITULO = QStringLiteral("Restaurar backup");
inline const QString MSG_SUCESSO = QStringLiteral("Backup restaurado com sucesso.");

// Ferramenta > "Restaurar backup": picks an archive, checks it, asks, saves the
// current database, replaces it and reconnects. `fechaProjeto` runs once the new
// database is in place, before the success message; `podeSubstituir`, when
// given, once the user said yes and before anything is replaced (the windows
// ask whether what they never saved may go: false gives up). Every refusal or
// failure is shown with its reason and leaves the current database as it was.
// True when the database was replaced.
bool restauraBackup(QWidget *pai, const std::function<void()> &fechaProjeto,
                    const std::function<bool()> &podeSubstituir = {});
}
