#pragma once
#include "reports/base_pedido.h"
#include "reports/pecas_relatorio.h"
#include "reports/tabela_relatorio.h"
#include "base/decimal.h"

#include <QString>
#include <memory>
#include <optional>

// The result by period: the monophasic items of one month of a project with
// the month's PIS and COFINS rates, the monophasic revenue and the value to
// relieve, signed by the professional.
namespace resultado {

inline const QString CAPTION = QStringLiteral("Quirantor 0.1");
inline const QString MSG_CHAVE = QStringLiteral("Informe o mês e ano de referência.");
inline const QString MSG_PERIODO_INVALIDO =
    QStringLiteral("Mês ou ano de referência inválido: informe o mês de 1 a 12 e o ano com quatro dígitos.");
inline const QString MSG_SEM_REGISTROS =
    QStringLiteral("Não há registros para impressão ou Verifique parâmetro PIS/COFINS do período.");

// The figures of the report: N items, F their revenue (the items' sum, as the
// summary takes it), the month's COFINS c and PIS p (of the last row; a null
// rate has none), T = c + p, the claim base of the month with its steps
// (base_pedido.h: returns of earlier months deducted, the revenue the extract
// already segregated taken off, the declared revenue as a ceiling) and V the
// amount to relieve on it: T x base / 100 kept whole (the mask rounds it to
// cents where it is shown), or tax by tax as the PGDAS-D computes it where the
// rates are the calculator's for the month's RBT12.
struct Figuras {
    qint64 n = 0;
    Decimal f;
    std::optional<Decimal> c, p;
    Decimal t;
    basePedido::Base base;
    basePedido::Valor calculo;
    Decimal v;
};

// Month and year as typed, read as the consolidated claim reads them ("3" or
// "03"): an empty key gives its message, a month or year that is none its own; no rows (no
// monophasic item, or no rate row for that month) give theirs. Both return
// nothing; database errors throw. `figuras`, when given, receives the figures.
std::shared_ptr<relatorio::Documento> prepara(int projeto, const QString &ano, const QString &mes,
                                              const relatorio::TextosPerito &perito, Figuras *figuras = nullptr);

// The figures as the summary shows them: N, F, c, p, T and V, then the steps
// of the base: returns of earlier months deducted, the declared revenue (empty
// without an extract), the revenue already segregated and the base.
struct TextosFiguras {
    QString n, f, c, p, t, v;
    QString devolucoes, declarada, segregada, base;
};
TextosFiguras textos(const Figuras &f);

}
