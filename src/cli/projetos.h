#pragma once
#include <QStringList>

// quiranto-cli projeto: the projects, with the same core as the new-project
// dialog and "Dados Básicos".
namespace cliProjetos {

// projeto novo --titulo T --requerente R --requerido Q [--cnpj C]   prints the new number
// projeto cnpj --projeto N C                                      records (or, with "", removes) the CNPJ
// projeto listar                                                  number, title, parties, CNPJ, creation
int projeto(const QStringList &args);

const char *uso();

}
