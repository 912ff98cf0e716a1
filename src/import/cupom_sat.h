#pragma once
#include <QString>
#include <pugixml.hpp>
#include <string>
#include <vector>

// CF-e SAT coupons (model 59; Ceará's MF-e has the same layout): root CFe with
// no namespace, ide/dEmi as yyyymmdd and ide/nCFe; the item's value is
// prod/vItem, already net of its own discount or other charges and of the
// coupon's subtotal discount or surcharge shared out to it; NCM may be absent.
// A cancellation is a document of its own, root CFeCanc. The header and the
// items are read as an invoice's (import/leitura_documento.h).
namespace cupomSat {

// What the load tells of an accepted coupon: its items without NCM, and whether
// the vItem of its items add up to total/vCFe (a coupon whose amounts cannot be
// read is left to the import's own message).
struct Conferencia {
    int itensSemNcm = 0;
    bool somaDiferente = false;
};
Conferencia confere(const pugi::xml_document &doc, const std::vector<pugi::xml_node> &prods);

// "situação" of an imported coupon whose items do not add up to vCFe.
QString situacaoSomaDiferente();
// The load's lines on the coupons to be imported; empty when there is nothing to tell.
QString mensagemConferencia(int itensSemNcm, int somasDiferentes);
}
