#pragma once
#include "import/itens.h"

#include <pugixml.hpp>
#include <string>
#include <string_view>

// Whether a sold item's ICMS was already charged by tax substitution, the
// company being the substituted one (LC 123/2006 art. 18 § 4º-A): then the
// PGDAS-D takes its revenue qualified "substituição tributária" of ICMS and
// the DAS charges no ICMS on it. The substitute itself (CSOSN 201 to 203, CST
// 10, 30, 70) pays its ICMS in the DAS like any plain sale. The PGDAS-D
// parcel an item goes to follows from this and its MONO (espelho::grupoDe).
namespace icmsSt {

// From the item's ICMS group: the name of the element that holds its code
// ("CSOSN" of an issuer in the Simples, "CST" of one outside it) and the code.
// Substituted: CSOSN 500, or CST 60; blanks around the code are no part of it.
IcmsSt regra(std::string_view elemento, std::string_view codigo);

// The group of a product line (`prod`, child of det): the first element inside
// det/imposto/ICMS (ICMS00, ICMSSN500, ICMSST, ...), its CSOSN or else its CST.
// A line without that group (an item under ISSQN) or without a code is not ST.
IcmsSt le(pugi::xml_node prod);
// What le() decides on: the element that holds the code ("CSOSN" or "CST") and
// its text as read; a null element when the line has none.
struct CodigoIcms {
    const char *elemento = nullptr;
    std::string codigo;
};
CodigoIcms leCodigo(pugi::xml_node prod);

// Where a document's items belong: the company's establishment on it. Its own
// exits and entries name it as the issuer; a customer's return names it as the
// recipient. Only a CNPJ (14 characters 0-9/A-Z) is an establishment; another
// identification (a CPF) gives the empty text.
std::string estabelecimento(const std::string &emitente, const std::string &destinatario, TipoDocumento tipo);

}
