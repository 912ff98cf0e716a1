#pragma once
#include <QStringList>

// Subcommands of quiranto-cli for the maintenance tools, on the database beside
// the executable. Each returns the exit status: 0 done with no message, 1 a
// message was shown (a refusal), 2 usage error or failure.
namespace cliFerramentas {

// backup PASTA: writes the archive as the backup window does and prints its path.
int backup(const QStringList &args);

// restaurar ARQUIVO.zip --sim: the restore's checks and replacement, with no
// question; --sim stands for the confirmation. Prints the path of the copy of the
// previous database.
int restaurar(const QStringList &args);

}
