#pragma once
#include "base/decimal.h"
#include "import/itens.h"
#include "import/situacao_nfe.h"

#include <QString>
#include <initializer_list>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

// What the load, the import and the folder check read of an invoice or coupon:
// its header (model, date, number of every ide, issuer, recipient, tpNF, access
// key and status) and its product lines. Each caller applies its own rule to
// what was read; a new fact is one more field here, read in one place.

// The ide's layout: NF-e and NFC-e carry dhEmi (2019-03-15T10:22:31-03:00) and
// nNF; a CF-e SAT coupon (root CFe) dEmi (20190315) and nCFe.
enum class Leiaute : quint8 { Nota, Cupom };
// Cupom when the document's root is CFe (a coupon sold; a cancellation is CFeCanc).
Leiaute leiauteDe(const pugi::xml_document &doc);

enum class CampoIde : quint8 { Modelo, Data, Numero };
// The element's name in the layout: "mod", "dhEmi" or "dEmi", "nNF" or "nCFe".
const char *nomeCampo(CampoIde campo, Leiaute leiaute);

// One ide's fields as written; a missing element is absent.
struct IdeLido {
    std::optional<std::string> modelo;
    std::optional<std::string> data;
    std::optional<std::string> numero;
    const std::optional<std::string> &campo(CampoIde c) const;
};

// Issuer and recipient of a document, read beside its (last) ide.
struct PartesDocumento {
    std::string emitente;       // emit/CNPJ, else emit/CPF; blanks around dropped, capitals
    std::string destinatario;   // dest/CNPJ, else dest/CPF
    bool entrada = false;       // ide/tpNF 0
};

// Every ide needs mod, the date and the number; the last one decides.
struct CabecalhoDocumento {
    Leiaute leiaute = Leiaute::Nota;
    std::vector<IdeLido> ides;    // in document order
    PartesDocumento partes;       // of the last ide
    SituacaoDocumento situacao;   // access key, protocol status, cancellations

    const IdeLido &ultimo() const { return ides.back(); }
    const char *nome(CampoIde c) const { return nomeCampo(c, leiaute); }
    // The first field an ide lacks, ides in document order and each one's
    // fields in `ordem`; null when none lacks any of them.
    const char *falta(std::initializer_list<CampoIde> ordem) const;
    // Where the month starts in the date: 5 in "2019-03-15", 4 in "20190315".
    int posicaoMes() const { return leiaute == Leiaute::Cupom ? 4 : 5; }
    // "yyyy/mm" of the last ide's date.
    QString competencia() const;
};

// `ides`: the document's ide elements in document order, read with `leiaute`.
void leCabecalho(const pugi::xml_document &doc, const std::vector<pugi::xml_node> &ides, Leiaute leiaute,
                 CabecalhoDocumento &c);

// A product line's fields as the import reads them, but its CFOP.
struct ItemDocumento {
    std::string codigo;      // cProd
    std::string descricao;   // xProd, capitals as shown
    std::string ncm;         // NCM; a coupon's may be absent (empty)
    Decimal valor;           // rounded to cents
    IcmsSt icmsSt = IcmsSt::Nao;   // of its ICMS group: CSOSN 500 or CST 60 (import/icms_st.h)
};

// An invoice's item: cProd, xProd, NCM, vProd - vDesc (+ vFrete + vSeg + vOutro
// with `somaAcrescimos`). A coupon's: cProd, xProd, the NCM when there is one,
// vItem, already net of its discounts and charges. Both: whether its ICMS was
// charged by substitution, from its group beside it. Throws Erro for a missing
// required element, ErroConversao for an amount that is not a number.
void leItem(pugi::xml_node prod, Leiaute leiaute, bool somaAcrescimos, const QString &caminho, ItemDocumento &item);

// An item whose NCM is absent or blank: it can match no monophasic row.
bool itemSemNcm(pugi::xml_node prod);

// Item value helpers, exposed for tests.
namespace valoresNfe {
// Description as shown: only the letters a to z become capitals.
void maiusculasAscii(std::string &texto);
// Competence from dhEmi: characters 1-4, "/", characters 6-7.
QString competencia(const QString &dhEmi);
}
