#include "base/cnpj.h"

namespace cnpj {

namespace {

int digito(const char *c, int n)
{
    // Weights 2 to 9 from the right, starting again after 9.
    int soma = 0, peso = 2;
    for (int i = n - 1; i >= 0; --i) {
        soma += (c[i] - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

}

bool valido(std::string_view c)
{
    if (c.size() != 14) return false;
    for (size_t i = 0; i < 12; ++i)
        if (!caractereBase(c[i])) return false;
    if (c[12] < '0' || c[12] > '9' || c[13] < '0' || c[13] > '9') return false;
    // 00000000000000, 11111111111111...: the digits check, the number is none.
    if (c.find_first_not_of(c[0]) == std::string_view::npos) return false;
    return digito(c.data(), 12) == c[12] - '0' && digito(c.data(), 13) == c[13] - '0';
}

QString digitos(QStringView base12)
{
    if (base12.size() != 12) return {};
    char c[13];
    for (int i = 0; i < 12; ++i) {
        const QChar q = base12[i].toUpper();
        if (q.unicode() > 127 || !caractereBase(char(q.unicode()))) return {};
        c[i] = char(q.unicode());
    }
    c[12] = char('0' + digito(c, 12));
    return QString(QChar(c[12])) + QChar(char('0' + digito(c, 13)));
}

std::optional<QString> le(QStringView texto)
{
    std::string c;
    for (QChar q : texto) {
        if (q.isSpace() || q == u'.' || q == u'/' || q == u'-') continue;
        const QChar m = q.toUpper();
        if (m.unicode() > 127) return std::nullopt;
        c += char(m.unicode());
        if (c.size() > 14) return std::nullopt;
    }
    if (!valido(c)) return std::nullopt;
    return QString::fromLatin1(c.data(), qsizetype(c.size()));
}

QString formata(const QString &c)
{
    if (c.size() != 14) return c;
    return c.left(2) + u'.' + c.mid(2, 3) + u'.' + c.mid(5, 3) + u'/' + c.mid(8, 4) + u'-' + c.mid(12, 2);
}

bool chaveAcesso(std::string_view chave)
{
    if (chave.size() != 44) return false;
    for (size_t i = 0; i < chave.size(); ++i) {
        const char d = chave[i];
        const bool doCnpj = i >= 6 && i < 20;
        if (!(doCnpj ? caractereBase(d) : (d >= '0' && d <= '9'))) return false;
    }
    return true;
}

QString textoInvalido()
{
    return QStringLiteral("CNPJ inválido: confira o campo \"CNPJ\" (14 caracteres, letras e números, "
                          "os dois últimos são os dígitos verificadores).");
}

}
