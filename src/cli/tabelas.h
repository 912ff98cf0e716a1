#pragma once
#include <QStringList>

// Subcommands of quiranto-cli for the reference tables and rates. Each runs the
// same core as its window on the database beside the executable, prints rows to
// stdout and the window's messages to stderr, and returns the exit status
// (0 no message, 1 a message was shown, 2 usage error).
namespace cliTabelas {

// mono importar ARQUIVO.csv | mono listar
int mono(const QStringList &args);
// selic importar ARQUIVO.csv | selic listar
int selic(const QStringList &args);
// calculadora --anexo 2018|2012 RBT12
int calculadora(const QStringList &args);
// aliquota --projeto N [--ano AAAA --mes MM --pis P --cofins C]
int aliquota(const QStringList &args);

// Usage lines of the subcommands.
const char *uso();

}
