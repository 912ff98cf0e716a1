// Every window kind and its factory, in one place. A kind that returns no
// factory is still to come and shows disabled.
#include "shell/janelas_ui.h"

#include "import/u_correcao_xml.h"
#include "import/u_nfce.h"
#include "import/u_nfe.h"
#include "projects/u_basico.h"
#include "projects/u_busca.h"
#include "projects/u_nova.h"
#include "projects/u_perito.h"
#include "tables/u_calculadora.h"
#include "reports/u_rptProdutos.h"
#include "reports/u_rptresultado.h"
#include "tables/u_cfop.h"
#include "tables/u_mono.h"
#include "tables/uFrmSimplesCliente.h"
#include "tools/u_atualizador.h"
#include "tools/u_backup.h"
#include "tools/u_legal.h"
#include "tools/u_sobre.h"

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
