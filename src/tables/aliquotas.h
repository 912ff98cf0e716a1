#pragma once
#include "base/decimal.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// Table FATURAMENTO: one row of PIS and COFINS percentages per competence month
// of a project.
namespace aliquotas {

// Where a month's rates came from, as the list shows it.
inline const QString ORIGEM_DIGITADA = QStringLiteral("DIGITADA");
inline const QString ORIGEM_EXTRATO = QStringLiteral("EXTRATO");
inline const QString ORIGEM_LISTA = QStringLiteral("LISTA RBT12");

// A row as the rates list shows it.
struct Linha {
    qint64 id = 0;
    QString mes, ano, cofins, pis, total;
    QString rbt12;    // "#,##0.00" when the month's RBT12 is known (extract or list), else empty
    QString origem;   // one of the ORIGEM_ texts
};

// The project's rows in table order; COFINS% and PIS% in general number format,
// TOTAL% their sum as "#,##0.00". Rates equal to the calculator's for the
// month's known RBT12 came from it (extract or list); any others were typed.
QList<Linha> lista(int projeto);

// NadaAlterado: the row `id` no longer exists, nothing was written.
enum class Resultado { Salvo, SemMes, SemAno, MesInvalido, AnoInvalido, PeriodoExiste, NadaAlterado };

// A month's rates. Where a database made before the month was unique holds it
// twice, the row saved last (the highest ID) counts: the preview, the result by
// period and the consolidated claim all read that one row.
struct Taxas {
    Decimal pis, cofins;
};
std::optional<Taxas> doMes(int projeto, const QString &ano, const QString &mes);
// Every month of the project, by "AAAAMM".
QHash<QString, Taxas> porMes(int projeto);
// The condition on FATURAMENTO F that keeps that one row of the month given by
// :PERICIA, :ANO and :MES, for a statement that joins the rates.
inline const QString LINHA_DO_MES = QStringLiteral(
    "F.ID = (select max(ID) from FATURAMENTO where PROJETO = :PERICIA and ANO = :ANO and MES = :MES)");

// Checks and saves a month: an insert when `id` is 0, else an update of that row.
// The month is stored as MM and the year as AAAA, so the reports find them; a
// period held by another row of the project is refused, the row being saved
// does not count against itself.
Resultado salva(int projeto, qint64 id, const QString &mes, const QString &ano, Decimal pis, Decimal cofins);
// False when no row had that id.
bool exclui(qint64 id);

// The message of a refusal (empty for Salvo).
QString mensagem(Resultado r);

}
