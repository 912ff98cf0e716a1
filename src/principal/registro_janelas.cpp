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

FabricaJanela fabricaJanelaRegistrada(TipoJanela tipo)
{
    switch (tipo) {
    case TipoJanela::DadosBasicos:
        return [](QWidget *dono) -> JanelaFilha * { return new TFrmBasico(dono); };
    case TipoJanela::Profissional:
        return [](QWidget *dono) -> JanelaFilha * { return new TFrmPerito(dono); };
    case TipoJanela::Cfop:
        return [](QWidget *dono) -> JanelaFilha * { return new TfrmCFOP(dono); };
    case TipoJanela::XmlNfe:
        return [](QWidget *dono) -> JanelaFilha * { return new TFrmNFE(dono); };
    case TipoJanela::BaseLegal:
        return [](QWidget *dono) -> JanelaFilha * { return new TFLegal(dono); };
    case TipoJanela::AtualizarVersao:
        return [](QWidget *dono) -> JanelaFilha * { return new TFAtualizador(dono); };
    case TipoJanela::XmlNfce:
        return [](QWidget *dono) -> JanelaFilha * { return new TFrmNFCE(dono); };
    case TipoJanela::XmlCfe:
        return [](QWidget *dono) -> JanelaFilha * { return new TFrmCFE(dono); };
    case TipoJanela::NcmMonofasicos:
        return [](QWidget *dono) -> JanelaFilha * { return new TFrmMONO(dono); };
    case TipoJanela::Aliquotas:
        return [](QWidget *dono) -> JanelaFilha * { return new TFrmSimplesCliente(dono); };
    case TipoJanela::ProdutosImportados:
        return [](QWidget *dono) -> JanelaFilha * { return new TfrmProdutosImportados(dono); };
    case TipoJanela::ResultadoPeriodo:
        return [](QWidget *dono) -> JanelaFilha * { return new TFrmResultado(dono); };
    case TipoJanela::CorrecaoXml:
        return [](QWidget *dono) -> JanelaFilha * { return new TFrmCorrecaoXml(dono); };
    case TipoJanela::TabelaSelic:
        return [](QWidget *dono) -> JanelaFilha * { return new TFrmSelic(dono); };
    }
    return {};
}

FabricaModal fabricaModalRegistrada(TipoModal tipo)
{
    switch (tipo) {
    case TipoModal::NovoProjeto:
        return [](QWidget *pai) -> QDialog * { return new TFrmNova(pai); };
    case TipoModal::BuscaProjeto:
        return [](QWidget *pai) -> QDialog * { return new TFrmBusca(pai); };
    case TipoModal::Backup:
        return [](QWidget *pai) -> QDialog * { return new TFBackup(pai); };
    case TipoModal::Sobre:
        return [](QWidget *pai) -> QDialog * { return new TFSobre(pai); };
    case TipoModal::CalculadoraSimples:
        return [](QWidget *pai) -> QDialog * { return new TFrmCalculadora(pai); };
    }
    return {};
}
