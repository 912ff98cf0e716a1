#include "import/campos_xml.h"

#include "base/erro.h"
#include "import/leitor_nfe.h"

namespace camposXml {

void faltaElemento(const char *nome, const QString &caminho)
{
    throw Erro(QStringLiteral("Elemento %1 não encontrado no arquivo %2")
                   .arg(QString::fromLatin1(nome), caminho));
}

std::string textoObrigatorio(pugi::xml_node no, const char *nome, const QString &caminho)
{
    std::string s;
    if (!xml::textoFilho(no, nome, s)) faltaElemento(nome, caminho);
    return s;
}

Decimal leValor(pugi::xml_node pai, const char *nome, bool obrigatorio, const QString &caminho)
{
    const pugi::xml_node no = xml::filho(pai, nome);
    if (!no) {
        if (obrigatorio) faltaElemento(nome, caminho);
        return {};
    }
    std::string t = xml::texto(no);
    for (char &c : t)
        if (c == ',') c = '.';
    const std::optional<Decimal> v = Decimal::le(std::string_view(t), '.');
    if (!v) {
        throw ErroConversao(QStringLiteral("\"%1\" não é um número válido (%2) no arquivo %3")
                                .arg(QString::fromUtf8(xml::texto(no)), QString::fromLatin1(nome), caminho));
    }
    return *v;
}

}
