// Every window kind and its factory, in one place. A kind that returns no
// factory is still to come and shows disabled.
#include "principal/registro_janelas.h"

#include "import/janelas/u_cfe.h"
#include "import/janelas/u_correcao_xml.h"
#include "import/janelas/u_nfce.h"
#include "import/janelas/u_nfe.h"
#include "projects/janelas/u_basico.h"
#include "projects/janelas/u_busca.h"
#include "projects/janelas/u_nova.h"
#include "projects/janelas/u_perito.h"
#include "tables/janelas/u_calculadora.h"
#include "reports/janelas/u_espelho.h"
#include "reports/janelas/u_rptProdutos.h"
#include "reports/janelas/u_rptresultado.h"
#include "tables/janelas/u_cfop.h"
#include "tables/janelas/u_mono.h"
#include "tables/janelas/u_selic.h"
#include "tables/janelas/uFrmSimplesCliente.h"
#include "tools/janelas/u_atualizador.h"
#include "tools/janelas/u_backup.h"
#include "tools/janelas/u_legal.h"
#include "tools/janelas/u_sobre.h"

namespace {

// Windows that work on the current project get the main window's; the others
// are made without it.
template<class J>
FabricaJanela janelaDoProjeto()
{
    return [](QWidget *dono, ProjetoAtual &projeto) -> JanelaFilha * { return new J(projeto, dono); };
}
template<class J>
FabricaJanela janela()
{
    return [](QWidget *dono, ProjetoAtual &) -> JanelaFilha * { return new J(dono); };
}
template<class D>
FabricaModal modalDoProjeto()
{
    return [](QWidget *pai, ProjetoAtual &projeto) -> QDialog * { return new D(projeto, pai); };
}
template<class D>
FabricaModal modal()
{
    return [](QWidget *pai, ProjetoAtual &) -> QDialog * { return new D(pai); };
}

}

FabricaJanela fabricaJanelaRegistrada(TipoJanela tipo)
{
    switch (tipo) {
    case TipoJanela::DadosBasicos:
        return janelaDoProjeto<TFrmBasico>();
    case TipoJanela::Profissional:
        return janela<TFrmPerito>();
    case TipoJanela::Cfop:
        return janela<TfrmCFOP>();
    case TipoJanela::XmlNfe:
        return janelaDoProjeto<TFrmNFE>();
    case TipoJanela::BaseLegal:
        return janela<TFLegal>();
    case TipoJanela::AtualizarVersao:
        return janela<TFAtualizador>();
    case TipoJanela::XmlNfce:
        return janelaDoProjeto<TFrmNFCE>();
    case TipoJanela::XmlCfe:
        return janelaDoProjeto<TFrmCFE>();
    case TipoJanela::NcmMonofasicos:
        return janela<TFrmMONO>();
    case TipoJanela::Aliquotas:
        return janelaDoProjeto<TFrmSimplesCliente>();
    case TipoJanela::ProdutosImportados:
        return janelaDoProjeto<TfrmProdutosImportados>();
    case TipoJanela::ResultadoPeriodo:
        return janelaDoProjeto<TFrmResultado>();
    case TipoJanela::CorrecaoXml:
        return janelaDoProjeto<TFrmCorrecaoXml>();
    case TipoJanela::TabelaSelic:
        return janela<TFrmSelic>();
    case TipoJanela::EspelhoRetificacao:
        return janelaDoProjeto<TFrmEspelho>();
    }
    return {};
}

FabricaModal fabricaModalRegistrada(TipoModal tipo)
{
    switch (tipo) {
    case TipoModal::NovoProjeto:
        return modalDoProjeto<TFrmNova>();
    case TipoModal::BuscaProjeto:
        return modalDoProjeto<TFrmBusca>();
    case TipoModal::Backup:
        return modal<TFBackup>();
    case TipoModal::Sobre:
        return modal<TFSobre>();
    case TipoModal::CalculadoraSimples:
        return modal<TFrmCalculadora>();
    }
    return {};
}
