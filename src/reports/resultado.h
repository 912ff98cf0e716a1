#pragma once
#include "reports/relatorio.h"

#include <QString>
#include <memory>

// The result by period: the monophasic items of one month of a project with
// the month's PIS and COFINS rates, the monophasic revenue and the value to
// relieve, signed by the professional.
namespace resultado {

inline const QString CAPTION = QStringLiteral("Quirantor 0.1");
inline const QString MSG_CHAVE = QStringLiteral("Informe o mês e ano de referência.");
inline const QString MSG_SEM_REGISTROS =
    QStringLiteral("Não há registros para impressão ou Verifique parâmetro PIS/COFINS do período.");

// The professional's texts of the report; with no PERITO row they keep what
// they had.
struct TextosPerito {
    QString nome;        // page header and signature
    QString registro;    // CONSELHO-UF REGISTRO
    QString categoria;
};
void setaPerito(TextosPerito &t);

// Month and year as typed: an empty key gives its message; no rows (no
// monophasic item, or no rate row for that month) give theirs. Both return
// nothing; database errors throw.
std::shared_ptr<relatorio::Documento> prepara(int projeto, const QString &ano, const QString &mes,
                                              const TextosPerito &perito);

// The figures of the report as it prints them: N, F, c, p, T, V.
struct Figuras {
    QString n, f, c, p, t, v;
};
Figuras figuras(const relatorio::Documento &doc);

// Pieces shared with the consolidated report and the products listing.
relatorio::Fonte f8(bool negrito = false);
relatorio::Fonte f10(bool negrito = true);
// "PÁGINA Nº:" and the page number at the right of a page header, at height y.
void numeroDaPagina(relatorio::Banda &cabecalho, double y);
void assinatura(relatorio::Banda &b, double y, const TextosPerito &perito);
void rodape(relatorio::Banda &b);

}
