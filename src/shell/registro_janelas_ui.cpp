// Every window kind and its factory, in one place. A kind that returns no
// factory is still to come and shows disabled.
#include "shell/janelas_ui.h"

FabricaJanela fabricaJanelaRegistrada(TipoJanela tipo)
{
    switch (tipo) {
    case TipoJanela::DadosBasicos:
    case TipoJanela::Aliquotas:
    case TipoJanela::XmlNfe:
    case TipoJanela::XmlNfce:
    case TipoJanela::ProdutosImportados:
    case TipoJanela::ResultadoPeriodo:
    case TipoJanela::Profissional:
    case TipoJanela::NcmMonofasicos:
    case TipoJanela::Cfop:
    case TipoJanela::AtualizarVersao:
    case TipoJanela::BaseLegal:
        break;
    }
    return {};
}

FabricaModal fabricaModalRegistrada(TipoModal tipo)
{
    switch (tipo) {
    case TipoModal::NovoProjeto:
    case TipoModal::BuscaProjeto:
    case TipoModal::CalculadoraSimples:
    case TipoModal::Backup:
    case TipoModal::Sobre:
        break;
    }
    return {};
}
