#pragma once
#include "import/descricao_importacao.h"
#include "import/itens.h"

#include <QStringList>
#include <vector>

// quiranto-cli subcommands over the import windows' core. Each takes the
// arguments after its name and returns the exit status: 0 nothing shown, 1 a
// message was shown, 2 usage error or a database that cannot be used.
// PASTA is loaded as "CARREGAR XML" loads it; --subpastas and --zip are the
// windows' "INCLUIR SUBPASTAS" and "LER ARQUIVOS ZIP".
//   importar [--modelo 55|65|59] [--cnpj C] [--subpastas] [--zip] PASTA
//                                                the imported rows; C the company's CNPJ
//   previa --projeto N [--modelo 55|65|59] [--subpastas] [--zip] PASTA
//                                                rows, #CONTADORES, #TOTAIS
//   salvar --projeto N [--modelo 55|65|59] [--subpastas] [--zip] PASTA
//                                                the same, then the save; #SALVOS
//   itens --projeto N [--modelo 55|65|59]           the saved items as reloaded
int comandoImportar(const QStringList &args);
int comandoPrevia(const QStringList &args);
int comandoSalvar(const QStringList &args);
int comandoItens(const QStringList &args);
int usoComandosImportacao();
// Their usage lines, each indented by five spaces.
const char *usoImportacao();

// Item rows as eight tab-separated columns on stdout.
void imprimeItens(const std::vector<LinhaItem> &linhas);
