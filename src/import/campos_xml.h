#pragma once
#include "base/decimal.h"

#include <QString>
#include <optional>
#include <pugixml.hpp>
#include <string>

// Fields of an invoice's elements as the import reads them: a missing required
// element or an amount that is not a number stops the import with a message
// naming the file (Erro, ErroConversao).
namespace camposXml {
[[noreturn]] void faltaElemento(const char *nome, const QString &caminho);
std::string textoObrigatorio(pugi::xml_node no, const char *nome, const QString &caminho);
// An amount as the invoice writes it: blanks around, a point or a comma as the
// one decimal separator; nothing when the element is missing or its text is no number.
std::optional<Decimal> quantia(pugi::xml_node no);
// The same of the child `nome`, which must be a number; a missing optional amount is zero.
Decimal leValor(pugi::xml_node pai, const char *nome, bool obrigatorio, const QString &caminho);
// yyyymm of a date element's text: the year in its first four characters, the
// month in the two from `posicaoMes` (5 in "2019-03-15", 4 in "20190315").
// Anything but digits there stops the import: the item's month is its claim's.
int leAnoMes(const std::string &data, int posicaoMes, const char *nome, const QString &caminho);
}
