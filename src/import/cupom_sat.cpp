#include "import/cupom_sat.h"

#include "import/campos_xml.h"
#include "import/leitor_nfe.h"

#include <QByteArrayView>
#include <cstring>
#include <optional>

using namespace camposXml;

namespace cupomSat {

bool ehVenda(const pugi::xml_document &doc) { return std::strcmp(doc.document_element().name(), "CFe") == 0; }

QString competencia(const QString &dEmi) { return dEmi.left(4) + u'/' + dEmi.mid(4, 2); }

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
    std::string ncm;
    for (pugi::xml_node prod : prods) {
        if (!xml::textoFilho(prod, "NCM", ncm) || QByteArrayView(ncm).trimmed().isEmpty()) ++c.itensSemNcm;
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

void leProduto(pugi::xml_node prod, const QString &caminho, LidosDaCarga::Campos &c)
{
    c.codigo = textoObrigatorio(prod, "cProd", caminho);
    c.descricao = textoObrigatorio(prod, "xProd", caminho);
    valoresNfe::maiusculasAscii(c.descricao);
    // Optional in SAT: an item without it matches no monophasic row.
    c.ncm.clear();
    xml::textoFilho(prod, "NCM", c.ncm);
    c.valor = leValor(prod, "vItem", true, caminho).arredondado(2);
}

}
