#pragma once
#include "reports/consolidado.h"
#include "reports/pecas_relatorio.h"

#include <QString>
#include <memory>

namespace espelho {
struct Espelho;
}
namespace relatorio {
class Documento;
}

// The printed mirror of the PGDAS-D retification: a one-page summary with the
// credits and a chart of the federal credit per month, then each period (its
// bracket and rates, the establishments' revenue and gaps, the screens to key,
// the taxes declared and recomputed, the credits), then the restitution
// request's table. Preview, printer, PDF and spreadsheet all come from here.
namespace espelhoRelatorio {

inline const QString TITULO = QStringLiteral("ESPELHO DA RETIFICAÇÃO DO PGDAS-D");
inline const QString MSG_PERIODO = QStringLiteral("Informe o período do espelho: mês e ano em DE e em ATÉ.");

// The window's step: checks the typed range and SELIC month (MSG_PERIODO, and
// the consolidated claim's messages where they apply), computes the mirror and
// builds its report; nothing, after a message, when there is nothing to print.
std::shared_ptr<relatorio::Documento> prepara(int projeto, const QString &anoDe, const QString &mesDe,
                                              const QString &anoAte, const QString &mesAte,
                                              const consolidado::AtualizacaoSelic &selic,
                                              const relatorio::TextosPerito &perito);

// The report of a computed mirror of the project, signed by `perito`.
std::shared_ptr<relatorio::Documento> documento(const espelho::Espelho &e, int projeto,
                                                const relatorio::TextosPerito &perito);

// The command line's files: the same report, with the professional's record
// read from the database. An error throws Erro and leaves any earlier file as
// it was.
void gravaPdf(const espelho::Espelho &e, int projeto, const QString &arquivo);
void gravaXlsx(const espelho::Espelho &e, int projeto, const QString &arquivo);

}
