#pragma once
#include "reports/relatorio.h"

#include <memory>

// The check listing of every item saved in a project, whatever its mark,
// grouped by runs of the same month within the document-type order.
namespace produtos {

inline const QString TITULO = QStringLiteral("LISTAGEM DE TODOS PRODUTOS CAPTURADOS  - SIMPLES CONFERÊNCIA");
// After a MONO the user decided by hand (confirmation or EX-TIPI conversion), as "S*".
inline const QString NOTA_MANUAL =
    QStringLiteral("* MONO decidido pelo profissional (confirmação do item ou conversão EX-TIPI), não pela tabela.");

// Never empty: a project without items gives the headings alone.
std::shared_ptr<relatorio::Documento> prepara(int projeto);

// The count and total of the report's summary, from its rows.
struct Totais {
    qint64 itens = 0;
    Decimal valor;
};
Totais totais(const TabelaRelatorio &dados);

}
