/*
 * Turns the parsed XML of an invoice or coupon into plain structures: one header per document and
 * one item per product line. The layout is found first from the root element and then passed to
 * the readers, because it decides the element names, the date format and how an item's value is
 * formed. Header fields are kept as optionals so that callers can tell which one is missing, while
 * a required item field that is missing throws.
 */
#include "import/leitura_documento.h"

#include "import/campos_xml.h"
#include "import/icms_st.h"
#include "import/leitor_nfe.h"

#include <QByteArrayView>
#include <cstring>

using namespace camposXml;

namespace valoresNfe {

void maiusculasAscii(std::string &texto)
{
    // UTF-8 bytes a-z never occur inside a multi-byte character.
    for (char &c : texto)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
}

// Positions are fixed: "2019-03-15T10:22:31-03:00" gives "2019/03".
QString competencia(const QString &dhEmi)
{
    return dhEmi.mid(0, 4) + u'/' + dhEmi.mid(5, 2);
}

}

namespace {

// Keeps a missing element (nullopt) apart from one that is present but empty, which falta does not
// report.
std::optional<std::string> textoDe(pugi::xml_node no, const char *nome)
{
    std::string s;
    if (!xml::textoFilho(no, nome, s)) return std::nullopt;
    return s;
}

std::string identificacao(pugi::xml_node parte)
{
    std::string s;
    // CPF is tried when CNPJ is missing or has no text at all; a CNPJ of blanks only is not
    // replaced and ends as an empty identity.
    if (!xml::textoFilho(parte, "CNPJ", s) || s.empty()) xml::textoFilho(parte, "CPF", s);
    // Blanks around it change no one's identity.
    const size_t ini = s.find_first_not_of(" \t\r\n");
    if (ini == std::string::npos) return {};
    s = s.substr(ini, s.find_last_not_of(" \t\r\n") - ini + 1);
    valoresNfe::maiusculasAscii(s);
    return s;
}

PartesDocumento lePartes(pugi::xml_node ide)
{
    PartesDocumento p;
    // Issuer and recipient are siblings of ide, hence the step up to the parent. If either is
    // absent, the null node gives an empty string.
    const pugi::xml_node inf = ide.parent();
    p.emitente = identificacao(xml::filho(inf, "emit"));
    p.destinatario = identificacao(xml::filho(inf, "dest"));
    std::string tpNF;
    p.entrada = xml::textoFilho(ide, "tpNF", tpNF) && tpNF == "0";
    return p;
}

}

Leiaute leiauteDe(const pugi::xml_document &doc)
{
    return std::strcmp(doc.document_element().name(), "CFe") == 0 ? Leiaute::Cupom : Leiaute::Nota;
}

const char *nomeCampo(CampoIde campo, Leiaute leiaute)
{
    const bool cupom = leiaute == Leiaute::Cupom;
    switch (campo) {
    case CampoIde::Modelo: return "mod";
    case CampoIde::Data: return cupom ? "dEmi" : "dhEmi";
    case CampoIde::Numero: return cupom ? "nCFe" : "nNF";
    }
    return "";
}

const std::optional<std::string> &IdeLido::campo(CampoIde c) const
{
    switch (c) {
    case CampoIde::Modelo: return modelo;
    case CampoIde::Data: return data;
    case CampoIde::Numero: break;
    }
    return numero;
}

// Goes ide by ide, so a gap in the first is reported before one in the second, whatever the field.
// With no ide it returns null as well.
const char *CabecalhoDocumento::falta(std::initializer_list<CampoIde> ordem) const
{
    for (const IdeLido &ide : ides)
        for (CampoIde c : ordem)
            if (!ide.campo(c)) return nome(c);
    return nullptr;
}

// Needs at least one ide and a date in the last one, as both are read unchecked. A coupon's
// "20190315" gives "2019/03".
QString CabecalhoDocumento::competencia() const
{
    const QString d = QString::fromUtf8(*ultimo().data);
    return leiaute == Leiaute::Cupom ? d.left(4) + u'/' + d.mid(4, 2) : valoresNfe::competencia(d);
}

void leCabecalho(const pugi::xml_document &doc, const std::vector<pugi::xml_node> &ides, Leiaute leiaute,
                 CabecalhoDocumento &c)
{
    c.leiaute = leiaute;
    // The caller's structure can be reused: each field is assigned again below, so nothing of an
    // earlier document remains.
    c.ides.resize(ides.size());
    for (size_t i = 0; i < ides.size(); ++i) {
        IdeLido &l = c.ides[i];
        l.modelo = textoDe(ides[i], nomeCampo(CampoIde::Modelo, leiaute));
        l.data = textoDe(ides[i], nomeCampo(CampoIde::Data, leiaute));
        l.numero = textoDe(ides[i], nomeCampo(CampoIde::Numero, leiaute));
    }
    c.partes = ides.empty() ? PartesDocumento{} : lePartes(ides.back());
    c.situacao = leSituacao(doc);
}

void leItem(pugi::xml_node prod, Leiaute leiaute, bool somaAcrescimos, const QString &caminho, ItemDocumento &item)
{
    item.icmsSt = icmsSt::le(prod);
    item.codigo = textoObrigatorio(prod, "cProd", caminho);
    item.descricao = textoObrigatorio(prod, "xProd", caminho);
    valoresNfe::maiusculasAscii(item.descricao);
    if (leiaute == Leiaute::Cupom) {
        // Optional in SAT: an item without it matches no monophasic row.
        item.ncm.clear();
        // textoFilho leaves its output alone when the element is missing, so the value cleared
        // above stays empty.
        xml::textoFilho(prod, "NCM", item.ncm);
        item.valor = leValor(prod, "vItem", true, caminho).arredondado(2);
        return;
    }
    item.ncm = textoObrigatorio(prod, "NCM", caminho);
    Decimal valor = leValor(prod, "vProd", true, caminho);
    valor -= leValor(prod, "vDesc", false, caminho);
    if (somaAcrescimos) {
        valor += leValor(prod, "vFrete", false, caminho);
        valor += leValor(prod, "vSeg", false, caminho);
        valor += leValor(prod, "vOutro", false, caminho);
    }
    // Rounded once, after the sums: vProd 100.00, vDesc 10.00 and vFrete 5.00 give 95.00 with
    // somaAcrescimos and 90.00 without.
    item.valor = valor.arredondado(2);
}

bool itemSemNcm(pugi::xml_node prod)
{
    std::string ncm;
    return !xml::textoFilho(prod, "NCM", ncm) || QByteArrayView(ncm).trimmed().isEmpty();
}
