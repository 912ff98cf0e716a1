#include "principal/comandos_pai_ui.h"

#include "principal/comandos_projeto_ui.h"
#include "base/dialogos.h"
#include "principal/u_pai.h"
#include "tools/janelas/restauracao_ui.h"

#include <QAction>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <map>

namespace {

// clang-format off
const ComandoPai COMANDOS[] = {
    {.menu = MenuPai::Projeto, .entrada = "Novo", .nomeAcao = "actNovo",
     .pagina = PaginaFaixa::Projeto, .botao = "NOVO",
     .modal = TipoModal::NovoProjeto, .executa = comandosProjeto::novoProjeto},
    {.menu = MenuPai::Projeto, .entrada = "Buscar", .nomeAcao = "actBuscar",
     .pagina = PaginaFaixa::Projeto, .botao = "BUSCAR",
     .modal = TipoModal::BuscaProjeto, .executa = comandosProjeto::buscarProjeto},
    {.menu = MenuPai::Projeto, .entrada = "Verificar", .nomeAcao = "actVerificar",
     .pagina = PaginaFaixa::Projeto, .botao = "VERIFICAR",
     .executa = comandosProjeto::verificar, .semProjeto = "Não existe projeto selecionado."},
    {.menu = MenuPai::Projeto, .entrada = "Imprimir", .nomeAcao = "actImprimir", .separadorAntes = true,
     .pagina = PaginaFaixa::Projeto, .botao = "IMPRIMIR",
     .executa = comandosProjeto::imprimir, .semProjeto = "Não existe PROJETO selecionado."},
    {.menu = MenuPai::Projeto, .entrada = "Excluir", .nomeAcao = "actExcluir",
     .pagina = PaginaFaixa::Projeto, .botao = "EXCLUIR",
     .executa = comandosProjeto::excluirProjeto, .semProjeto = "Não existe PROJETO selecionado."},
    {.pagina = PaginaFaixa::Projeto, .botao = "FECHAR",
     .executa = [](TFPai &p) { p.fechaProjeto(); }},
    {.pagina = PaginaFaixa::Projeto, .botao = "ATUALIZAR VERSÃO", .cor = EstiloBotao::Amarelo,
     .janela = TipoJanela::AtualizarVersao},
    {.menu = MenuPai::Projeto, .entrada = "Fechar", .nomeAcao = "actFechar", .separadorAntes = true,
     .pagina = PaginaFaixa::Projeto, .botao = "SAIR", .cor = EstiloBotao::Vermelho,
     .executa = [](TFPai &p) { p.close(); }},

    {.menu = MenuPai::Tabela, .entrada = "Profissional", .nomeAcao = "actProfissional",
     .pagina = PaginaFaixa::Tabela, .botao = "PROFISSIONAL", .janela = TipoJanela::Profissional},
    {.menu = MenuPai::Tabela, .entrada = "Calculadora Simples", .nomeAcao = "actCalculadora", .separadorAntes = true,
     .pagina = PaginaFaixa::Tabela, .botao = "CALC/SIMPLES", .modal = TipoModal::CalculadoraSimples},
    {.menu = MenuPai::Tabela, .entrada = "NCM Monofásicos", .nomeAcao = "actNcmMono", .separadorAntes = true,
     .pagina = PaginaFaixa::Tabela, .botao = "NCM/MONO", .janela = TipoJanela::NcmMonofasicos},
    {.menu = MenuPai::Tabela, .entrada = "CFOP", .nomeAcao = "actCfop", .separadorAntes = true,
     .pagina = PaginaFaixa::Tabela, .botao = "CFOP/VENDA", .janela = TipoJanela::Cfop},
    {.menu = MenuPai::Tabela, .entrada = "Tabela SELIC", .nomeAcao = "actTabelaSelic", .separadorAntes = true,
     .pagina = PaginaFaixa::Tabela, .botao = "SELIC", .janela = TipoJanela::TabelaSelic},

    {.menu = MenuPai::Relatorio, .entrada = "Resultado Final", .nomeAcao = "actResultadoFinal",
     .janela = TipoJanela::ResultadoPeriodo, .semProjeto = "Não existe PROJETO selecionado."},
    {.menu = MenuPai::Relatorio, .entrada = "Espelho da Retificação", .nomeAcao = "actEspelhoRetificacao",
     .janela = TipoJanela::EspelhoRetificacao, .semProjeto = "Não existe PROJETO selecionado."},

    {.menu = MenuPai::Ferramenta, .entrada = "Backup", .nomeAcao = "actBackup", .modal = TipoModal::Backup},
    {.menu = MenuPai::Ferramenta, .entrada = "Restaurar backup", .nomeAcao = "actRestaurarBackup",
     .executa = [](TFPai &p) {
         if (restauracaoUi::restauraBackup(&p, [&p] { p.fechaProjeto(false); }, [&p] { return p.podemFechar(); })) p.setaPerito();
     }},

    {.menu = MenuPai::Sobre, .entrada = "Base Legal", .nomeAcao = "actBaseLegal", .janela = TipoJanela::BaseLegal},
    {.menu = MenuPai::Sobre, .entrada = "Sobre", .nomeAcao = "actSobre", .separadorAntes = true,
     .modal = TipoModal::Sobre},
    {.menu = MenuPai::Sobre, .entrada = "Site Oficial", .nomeAcao = "actSiteOficial",
     .executa = [](TFPai &) { QDesktopServices::openUrl(QUrl(textosPai::SITE_OFICIAL)); }},
    {.menu = MenuPai::Sobre, .entrada = "Limpar base de dados", .nomeAcao = "actLimparBase", .separadorAntes = true,
     .executa = comandosProjeto::limparBase},
};

const QList<NoPainel> NOS = {
    {"Dados Básicos", "Alíquotas PIS/COFINS", TipoJanela::Aliquotas},
    {"Importações", "XML (NFE)", TipoJanela::XmlNfe},
    {"Importações", "XML (NFCE)", TipoJanela::XmlNfce},
    {"Importações", "XML (CF-e SAT)", TipoJanela::XmlCfe},
    {"Ferramenta", "Correção XML", TipoJanela::CorrecaoXml},
    {"Resultado", "Produtos Importados", TipoJanela::ProdutosImportados},
    {"Resultado", "Resultado por Período", TipoJanela::ResultadoPeriodo},
    {"Resultado", "Espelho da Retificação", TipoJanela::EspelhoRetificacao},
};
// clang-format on

bool habilitado(const ComandoPai &c)
{
    if (c.janela && !fabricaJanela(*c.janela)) return false;
    if (c.modal && !fabricaModal(*c.modal)) return false;
    return true;
}

void executa(TFPai &pai, const ComandoPai &c)
{
    if (c.semProjeto && !pai.projetoAtual().temProjeto()) {
        caixaMensagem(QString::fromUtf8(c.semProjeto), textosPai::CAPTION_AVISO, Estilo::Aviso);
        return;
    }
    if (c.executa) c.executa(pai);
    else if (c.janela) pai.abreFormulario(*c.janela);
    else if (c.modal) pai.abreModal(*c.modal);
}

}

const QList<NoPainel> &nosPainel() { return NOS; }

void montaComandos(TFPai &pai, QMenuBar *barra, QTabWidget *faixa)
{
    const std::pair<MenuPai, QString> titulosMenu[] = {
        {MenuPai::Projeto, QStringLiteral("&Projeto")},
        {MenuPai::Tabela, QStringLiteral("&Tabela")},
        {MenuPai::Relatorio, QStringLiteral("&Relatórios")},
        {MenuPai::Ferramenta, QStringLiteral("&Ferramenta")},
        {MenuPai::Sobre, QStringLiteral("&Sobre")},
    };
    std::map<MenuPai, QMenu *> menus;
    for (const auto &[m, titulo] : titulosMenu) menus[m] = barra->addMenu(titulo);

    const std::pair<PaginaFaixa, QString> titulosPagina[] = {
        {PaginaFaixa::Projeto, QStringLiteral("Projeto")},
        {PaginaFaixa::Tabela, QStringLiteral("Tabela")},
    };
    std::map<PaginaFaixa, QHBoxLayout *> paginas;
    for (const auto &[p, titulo] : titulosPagina) {
        auto *w = new QWidget(faixa);
        auto *lay = new QHBoxLayout(w);
        lay->setContentsMargins(6, 6, 6, 6);
        lay->setSpacing(6);
        faixa->addTab(w, titulo);
        paginas[p] = lay;
    }

    for (const ComandoPai &c : COMANDOS) {
        auto roda = [&pai, &c] { executaAcao([&] { executa(pai, c); }); };
        const bool ativo = habilitado(c);
        if (c.menu != MenuPai::Nenhum) {
            QMenu *m = menus.at(c.menu);
            if (c.separadorAntes) m->addSeparator();
            QAction *a = m->addAction(QString::fromUtf8(c.entrada));
            a->setObjectName(QString::fromLatin1(c.nomeAcao));
            a->setEnabled(ativo);
            QObject::connect(a, &QAction::triggered, &pai, roda);
        }
        if (c.pagina != PaginaFaixa::Nenhuma) {
            QHBoxLayout *lay = paginas.at(c.pagina);
            const QString texto = QString::fromUtf8(c.botao);
            QPushButton *b = criaBotao(lay->parentWidget(), QStringLiteral("btn") + QString(texto).remove(u' ').remove(u'/'),
                                       texto, c.cor);
            b->setEnabled(ativo);
            lay->addWidget(b);
            QObject::connect(b, &QPushButton::clicked, &pai, roda);
        }
    }
    for (const auto &[p, lay] : paginas) lay->addStretch();
}
