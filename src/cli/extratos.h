#pragma once
#include <QStringList>

// quiranto-cli extrato: the PGDAS-D extracts of a project, with the same core as
// the rates window's "IMPORTAR EXTRATOS PGDAS-D".
namespace cliExtratos {

// extrato importar --projeto N [--substituir] ARQUIVO.pdf|PASTA...
// extrato listar --projeto N
int extrato(const QStringList &args);

const char *uso();

}
