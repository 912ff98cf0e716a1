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

std::optional<Decimal> quantia(pugi::xml_node no)
{
    if (!no) return std::nullopt;
    std::string t = xml::texto(no);
    for (char &c : t)
        if (c == ',') c = '.';
    return Decimal::le(std::string_view(t), '.');
}

Decimal leValor(pugi::xml_node pai, const char *nome, bool obrigatorio, const QString &caminho)
{
    const pugi::xml_node no = xml::filho(pai, nome);
    if (!no) {
        if (obrigatorio) faltaElemento(nome, caminho);
        return {};
    }
    const std::optional<Decimal> v = quantia(no);
    if (!v) {
        throw ErroConversao(QStringLiteral("\"%1\" não é um número válido (%2) no arquivo %3")
                                .arg(QString::fromUtf8(xml::texto(no)), QString::fromLatin1(nome), caminho));
    }
    return *v;
}

int leAnoMes(const std::string &data, int posicaoMes, const char *nome, const QString &caminho)
{
    int v = 0;
    bool valido = data.size() >= size_t(posicaoMes) + 2;
    for (size_t k : {size_t(0), size_t(1), size_t(2), size_t(3), size_t(posicaoMes), size_t(posicaoMes) + 1}) {
        if (!valido || data[k] < '0' || data[k] > '9') {
            valido = false;
            break;
        }
        v = v * 10 + (data[k] - '0');
    }
    if (!valido) {
        throw ErroConversao(QStringLiteral("\"%1\" não é uma data válida (%2) no arquivo %3")
                                .arg(QString::fromUtf8(data), QString::fromLatin1(nome), caminho));
    }
    return v;
}

}
