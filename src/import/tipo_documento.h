#pragma once
#include "import/itens.h"
#include "import/leitura_documento.h"

#include <QString>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// Whose document it is: a sale of the company, a return of one of its sales,
// or no sale of it (a purchase, another company's document, another entry).
// The company is every establishment of its CNPJ root.

// The root a CNPJ or CPF stands for: a CNPJ's first eight characters, a CPF
// whole (a person has no establishments).
std::string raizDe(const std::string &documento);

// Return CFOPs: those of the company's own entry document (1201, 1202, 1410,
// 1411, 2201, 2202, 2410, 2411) and those of a customer's document returning
// goods to the company (5201, 5202, 5410, 5411, 6201, 6202, 6410, 6411).
bool cfopDevolucaoPropria(std::string_view cfop);
bool cfopDevolucaoCliente(std::string_view cfop);

// The kind of a document for the company of root `raiz` (empty: no company
// known, every document is a sale); `cfops` are its items' CFOPs.
TipoDocumento classificaDocumento(const PartesDocumento &p, const std::string &raiz,
                                  const std::vector<std::string> &cfops);

// The company's root of its CNPJ as the project keeps it; empty: no company known.
std::string raizDaEmpresa(const QString &cnpj);

// The kind of a read document from its issuer and recipient and its `prod`
// elements; the issuer's root goes to `raizEmitente` when asked.
TipoDocumento tipoDoDocumento(const PartesDocumento &partes, const std::vector<pugi::xml_node> &prods,
                              const std::string &raiz, std::string *raizEmitente = nullptr);

// Whether the import takes items of the document at all, and an item of CFOP
// `cfop` of it: of a sale, a sales CFOP; of a return, a return CFOP of its side.
bool tipoImportado(TipoDocumento t);
bool itemImportado(TipoDocumento t, const std::string &cfop, const std::unordered_set<std::string> &cfopsVenda);
inline bool tipoDevolucao(TipoDocumento t)
{
    return t == TipoDocumento::DevolucaoPropria || t == TipoDocumento::DevolucaoCliente;
}

// The kind as the lists show it ("venda", "devolução de venda", "compra",
// "outro emitente", "entrada").
QString textoTipo(TipoDocumento t);

// Documents of a load by kind, of those not already left out for their status.
struct ContagemTipos {
    int compras = 0;
    int outroEmitente = 0;
    int entradas = 0;
    int devolucoes = 0;
    void conta(TipoDocumento t);
};
// The load's line on them; empty when every document is a sale.
QString mensagemTipos(const ContagemTipos &c);

// The load's warning when the company has no CNPJ: the issuers were not
// checked, and how many issuer roots the folder's documents have.
QString mensagemSemCnpj(int raizesEmitentes);

// Items the import left out for their CFOP, per CFOP.
using ContagemCfop = std::map<std::string, int>;
void somaCfops(ContagemCfop &total, const ContagemCfop &parte);
// "12 item(ns) com CFOP fora da tabela de vendas: 5101 (8), 5152 (4)"; empty
// for none. The most frequent first.
QString mensagemCfopsFora(const ContagemCfop &c);
