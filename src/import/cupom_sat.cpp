#include "import/cupom_sat.h"

#include "base/decimal.h"
#include "import/campos_xml.h"
#include "import/leitor_nfe.h"
#include "import/leitura_documento.h"

#include <QStringList>
#include <optional>

namespace cupomSat {

Conferencia confere(const pugi::xml_document &doc, const std::vector<pugi::xml_node> &prods)
{
    Conferencia c;
    Decimal soma;
    bool legivel = true;
    for (pugi::xml_node prod : prods) {
        if (itemSemNcm(prod)) ++c.itensSemNcm;
        const std::optional<Decimal> v = legivel ? camposXml::quantia(xml::filho(prod, "vItem")) : std::nullopt;
        if (!v) legivel = false;
        else soma += *v;
    }
    const pugi::xml_node total = xml::filho(xml::filho(doc.document_element(), "infCFe"), "total");
    const std::optional<Decimal> vCFe = camposXml::quantia(xml::filho(total, "vCFe"));
    c.somaDiferente = legivel && vCFe && *vCFe != soma;
    return c;
}

QString situacaoSomaDiferente() { return QStringLiteral("soma ≠ vCFe"); }

QString mensagemConferencia(int itensSemNcm, int somasDiferentes)
{
    QStringList m;
    if (itensSemNcm) m << QStringLiteral("%1 item(ns) sem NCM: não podem ser classificados.").arg(itensSemNcm);
    if (somasDiferentes) {
        m << QStringLiteral("%1 cupom(ns) com a soma de vItem diferente de vCFe serão importados assim mesmo "
                            "(situação \"%2\").")
                 .arg(somasDiferentes)
                 .arg(situacaoSomaDiferente());
    }
    return m.join(u' ');
}

}
