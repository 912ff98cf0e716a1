#include "import/icms_st.h"

#include "base/cnpj.h"
#include "import/leitor_nfe.h"

#include <algorithm>

namespace icmsSt {

namespace {

std::string_view aparado(std::string_view s)
{
    const size_t ini = s.find_first_not_of(" \t\r\n");
    if (ini == std::string_view::npos) return {};
    return s.substr(ini, s.find_last_not_of(" \t\r\n") - ini + 1);
}

bool ehCnpj(const std::string &s)
{
    return s.size() == 14 && std::all_of(s.begin(), s.end(), [](char c) { return cnpj::caractereBase(c); });
}

}

IcmsSt regra(std::string_view elemento, std::string_view codigo)
{
    const std::string_view c = aparado(codigo);
    if (elemento == "CSOSN") return c == "500" ? IcmsSt::Sim : IcmsSt::Nao;
    if (elemento == "CST") return c == "60" ? IcmsSt::Sim : IcmsSt::Nao;
    return IcmsSt::Nao;
}

CodigoIcms leCodigo(pugi::xml_node prod)
{
    const pugi::xml_node icms = xml::filho(xml::filho(prod.parent(), "imposto"), "ICMS");
    pugi::xml_node grupo = icms.first_child();
    while (grupo && grupo.type() != pugi::node_element) grupo = grupo.next_sibling();
    CodigoIcms c;
    if (!grupo) return c;
    for (const char *elemento : {"CSOSN", "CST"}) {
        if (xml::textoFilho(grupo, elemento, c.codigo)) {
            c.elemento = elemento;
            break;
        }
    }
    return c;
}

IcmsSt le(pugi::xml_node prod)
{
    const CodigoIcms c = leCodigo(prod);
    return c.elemento ? regra(c.elemento, c.codigo) : IcmsSt::Nao;
}

std::string estabelecimento(const std::string &emitente, const std::string &destinatario, TipoDocumento tipo)
{
    const std::string &e = tipo == TipoDocumento::DevolucaoCliente ? destinatario : emitente;
    return ehCnpj(e) ? e : std::string();
}

}
