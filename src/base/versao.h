#pragma once
#include <QString>

// Version of a file, read from the stamp the build writes into each executable.
// kind "V": "1.0.3.2"; kind "N": "1032"; any other kind, a missing file or a file
// without a stamp: "".
QString versaoArquivo(const QString &arquivo, const QString &tipo);

// The executable the main window takes its version from, in the given folder.
QString arquivoPrograma(const QString &pasta);
