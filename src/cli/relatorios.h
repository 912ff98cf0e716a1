#pragma once
#include <QStringList>

// The report subcommands of quiranto-cli: the windows' print sequences without
// the preview. Figures go to stdout as TSV, every message the window would show
// to stderr; the PDF and spreadsheet files are written when asked for.
//   resultado --projeto N --ano AAAA --mes MM [--pdf ARQ] [--xlsx ARQ]
//   produtos --projeto N [--pdf ARQ] [--xlsx ARQ]
//   consolidado --projeto N --de AAAA-MM --ate AAAA-MM [--pdf ARQ] [--xlsx ARQ]
//   espelho --projeto N --de AAAA-MM --ate AAAA-MM [--selic-ate AAAA-MM] [--pdf ARQ] [--xlsx ARQ]
//     (the lines of espelho::linhasTsv; each warning of espelho::avisos a message)
// Returns the exit status: 0 nothing shown, 1 a message, 2 usage or failure.
// Needs a QGuiApplication (fonts) and a data module.
namespace cliRelatorios {

bool ehComando(const QString &nome);
int executa(const QString &comando, const QStringList &args);
const char *uso();

}
