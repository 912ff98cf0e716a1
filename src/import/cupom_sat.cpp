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

bool extraiItens(const std::vector<pugi::xml_node> &ides, const std::vector<pugi::xml_node> &prods,
                 const std::string &modelo, const ConjuntoCfop &cfops, const QString &arquivo,
                 const QString &caminho, std::vector<LinhaItem> &linhas, TipoDocumento tipo,
                 ContagemCfop *fora)
{
    std::string dEmi, nCFe;
    for (pugi::xml_node ide : ides) {
        dEmi = textoObrigatorio(ide, "dEmi", caminho);
        nCFe = textoObrigatorio(ide, "nCFe", caminho);
    }
    if (textoObrigatorio(ides.back(), "mod", caminho) != modelo) return false;
    const int mesAno = leAnoMes(dEmi, 4, "dEmi", caminho);
    const QString numero = QString::fromUtf8(nCFe);

    std::string cfop, descricao, ncm;
    for (pugi::xml_node prod : prods) {
        cfop = textoObrigatorio(prod, "CFOP", caminho);
        if (!itemImportado(tipo, cfop, cfops)) {
            if (fora) ++(*fora)[cfop];
            continue;
        }
        LinhaItem l;
        l.codigo = QString::fromUtf8(textoObrigatorio(prod, "cProd", caminho));
        descricao = textoObrigatorio(prod, "xProd", caminho);
        valoresNfe::maiusculasAscii(descricao);
        l.descricao = QString::fromUtf8(descricao);
        // Optional in SAT: an item without it matches no monophasic row.
        ncm.clear();
        xml::textoFilho(prod, "NCM", ncm);
        l.ncm = QString::fromUtf8(ncm);
        l.valor = leValor(prod, "vItem", true, caminho).arredondado(2);
        l.anoMes = mesAno;
        l.chave = arquivo;
        l.numero = numero;
        linhas.push_back(std::move(l));
    }
    return true;
}

}
