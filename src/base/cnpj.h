#pragma once
#include <QString>
#include <QStringView>
#include <optional>
#include <string_view>

// The company's CNPJ, numeric or alphanumeric (IN RFB 2.229/2024): twelve
// characters 0-9 or A-Z, then two check digits by module 11 over each
// character's ASCII code minus 48. Held as its 14 characters, letters in
// capitals, without the mask.
namespace cnpj {

// The 14 characters of a CNPJ typed with or without the mask
// ("12.ABC.345/01DE-35", "12abc34501de35"); nothing when it is not a CNPJ
// (wrong length, a character outside 0-9/A-Z, wrong check digits, all digits
// equal). Blanks, dots, slashes and hyphens are the mask and are ignored.
std::optional<QString> le(QStringView texto);

// Whether 14 characters as stored are a CNPJ with right check digits.
bool valido(std::string_view cnpj);

// The two check digits of the first twelve characters ("12ABC34501DE" gives 35).
QString digitos(QStringView base12);

// "00.000.000/0000-00" of the 14 characters; any other text as it is.
QString formata(const QString &cnpj);

// The root, the first eight characters: every establishment of a company shares it.
inline QString raiz(const QString &cnpj) { return cnpj.left(8); }

// A character a CNPJ may carry before its check digits.
inline bool caractereBase(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); }

// An access key of NF-e, NFC-e or CF-e: 44 characters, digits but for the
// issuer's CNPJ (positions 7 to 20), which may hold capital letters.
bool chaveAcesso(std::string_view chave);

// The text a refused CNPJ gets, naming the field.
QString textoInvalido();

}
