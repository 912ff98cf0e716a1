#pragma once
#include "base/decimal.h"

#include <QString>
#include <pugixml.hpp>
#include <string>

// Fields of an invoice's elements as the import reads them: a missing required
// element or an amount that is not a number stops the import with a message
// naming the file (Erro, ErroConversao).
namespace camposXml {
[[noreturn]] void faltaElemento(const char *nome, const QString &caminho);
std::string textoObrigatorio(pugi::xml_node no, const char *nome, const QString &caminho);
// An amount as the invoice writes it: blanks around, a point or a comma as the
// one decimal separator. A missing optional amount is zero.
Decimal leValor(pugi::xml_node pai, const char *nome, bool obrigatorio, const QString &caminho);
}
