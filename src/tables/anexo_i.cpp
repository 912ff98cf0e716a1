#include "tables/anexo_i.h"

namespace anexoI {

QString sigla(Tributo t)
{
    static const std::array<QString, QUANTOS_TRIBUTOS> s = {
        QStringLiteral("IRPJ"), QStringLiteral("CSLL"), QStringLiteral("COFINS"),
        QStringLiteral("PIS"),  QStringLiteral("CPP"),  QStringLiteral("ICMS")};
    return s[indice(t)];
}

// TODO(anexo): the brackets of both annexes.
std::optional<Enquadramento> enquadra(Competencia, Decimal) { return std::nullopt; }

Decimal imposto(const Enquadramento &e, Tributo t, Decimal base)
{
    return (base * e.percentualDe(t) / Decimal::deInteiro(100)).arredondado(2);
}

}
