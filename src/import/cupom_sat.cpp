#include "import/cupom_sat.h"

#include "base/decimal.h"
#include "import/leitor_nfe.h"
#include "import/leitura_documento.h"

#include <QStringList>
#include <optional>

namespace cupomSat {

namespace {

std::optional<Decimal> quantia(pugi::xml_node pai, const char *nome)
{
    const pugi::xml_node no = xml::filho(pai, nome);
    if (!no) return std::nullopt;
    std::string t = xml::texto(no);
    for (char &c : t)
        if (c == ',') c = '.';
    return Decimal::le(std::string_view(t), '.');
}

}

Conferencia confere(const pugi::xml_document &doc, const std::vector<pugi::xml_node> &prods)
{
    Conferencia c;
    Decimal soma;
    bool legivel = true;
    for (pugi::xml_node prod : prods) {
        if (itemSemNcm(prod)) ++c.itensSemNcm;
        const std::optional<Decimal> v = legivel ? quantia(prod, "vItem") : std::nullopt;
        if (!v) legivel = false;
        else soma += *v;
    }
    const pugi::xml_node total = xml::filho(xml::filho(doc.document_element(), "infCFe"), "total");
    const std::optional<Decimal> vCFe = quantia(total, "vCFe");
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
