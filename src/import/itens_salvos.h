#pragma once
#include "import/importacao_nfe.h"
#include "import/itens.h"
#include "base/competencia.h"
#include "base/decimal.h"

#include <QString>
#include <QStringList>
#include <vector>

// The items a project keeps in table QUIRANTO, one TIPO ("NFE", "NFCE") at a time.

namespace textosItensSalvos {
inline const QString NADA_A_SALVAR = QStringLiteral("não há registro para salvar.");
}

// Replaces the project's saved items of `tipo` with `linhas`: the delete and
// every insert run in one transaction, so a failure leaves the saved items as
// they were (and is thrown for the action to report). An empty list deletes
// nothing: it says so and returns false. Progress goes to ex.progresso (row
// index, row count) and ex.pulso.
bool salvaItens(const QString &tipo, int projeto, const std::vector<LinhaItem> &linhas,
                const Execucao &ex = {});

// How many items of `tipo` the project has saved.
int contaItensSalvos(const QString &tipo, int projeto);

// Deletes the project's saved items of `tipo`.
void excluiItensSalvos(const QString &tipo, int projeto);

// The project's saved items of `tipo` in table order, as the item list shows
// them: the value with two decimals and a comma, the mark as stored.
std::vector<LinhaItem> carregaItensSalvos(const QString &tipo, int projeto);

// The months ("AAAAMM", ascending, each once) from `de` to `ate`, both
// included, in which the project has saved items of any type without the
// establishment or the ICMS-ST fact (ESTABELECIMENTO or ICMSST NULL): items
// saved before the program read them. Their revenue cannot be split by
// establishment and PGDAS-D parcel, so the documents of those months must be
// imported and saved again. An item read without an establishment (a document
// naming none) counts as read. Empty when `ate` comes before `de`.
QStringList mesesParaReimportar(int projeto, Competencia de, Competencia ate);
// The same months with how many such items each has.
struct MesSemFatos {
    QString anoMes;   // "AAAAMM"
    qint64 itens = 0;
};
std::vector<MesSemFatos> itensSemFatos(int projeto, Competencia de, Competencia ate);

// Whether project `projeto` exists in PERICIA.
bool projetoExiste(int projeto);

