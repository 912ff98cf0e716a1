#include "principal/comandos_projeto_ui.h"

#include "app/projeto_atual.h"
#include "app/u_dm.h"
#include "projects/projetos.h"
#include "projects/janelas/u_busca.h"
#include "base/dialogos.h"
#include "principal/u_pai.h"

namespace comandosProjeto {

void novoProjeto(TFPai &pai)
{
    if (!pai.fechaTodas()) return;
    pai.abreModal(TipoModal::NovoProjeto);
    pai.montaPainel();
    const ProjetoAtual &atual = pai.projetoAtual();
    if (atual.temProjeto())
        pai.atualizaNoProjeto(QStringLiteral("PROJETO Nº:") + atual.projetoTexto());
    else
        pai.atualizaNoProjeto(QStringLiteral("NENHUM PROJETO "));
}

void buscarProjeto(TFPai &pai)
{
    if (!pai.fechaTodas()) return;
    const auto escolha = exibeModalRegistrado<ResultadoBusca>(TipoModal::BuscaProjeto, &pai, pai.projetoAtual());
    if (!escolha) return;
    if (!escolha->escolheu) {
        pai.atualizaNoProjeto(QStringLiteral("NENHUM PROJETO "));
        return;
    }
    const ProjetoAtual &atual = pai.projetoAtual();
    pai.atualizaNoProjeto(QStringLiteral("PROJETO Nº:") + atual.projetoTexto());
    Consulta q(QStringLiteral("select * from PERICIA P   where P.ID = :ID"));
    q.bind(QStringLiteral("ID"), atual.projeto()).executa();
    if (q.proximo()) pai.montaPainel();
}

void verificar(TFPai &)
{
    Consulta q(QStringLiteral("select * from PERITO"));
    q.executa();
    if (!q.proximo())
        caixaMensagem(QStringLiteral("Cadastro de Profissional sem informação"), textosPai::CAPTION_AVISO, Estilo::Aviso);
}

void imprimir(TFPai &pai)
{
    if (!fabricaJanela(TipoJanela::ResultadoPeriodo)) {
        caixaMensagem(QStringLiteral("O relatório de resultado por período ainda não está disponível nesta versão."),
                      textosPai::CAPTION_AVISO, Estilo::Informacao);
        return;
    }
    pai.abreFormulario(TipoJanela::ResultadoPeriodo);
}

void excluirProjeto(TFPai &pai)
{
    if (caixaMensagem(QStringLiteral("Você deseja excluir este projeto? Caso confirme será impossível recuperar."),
                      textosPai::CAPTION_AVISO, Estilo::AvisoSimNao) != Resposta::Sim)
        return;
    // its windows first: one may hold items the user wants to keep working on
    if (!pai.fechaTodas()) return;
    projetos::excluiProjeto(pai.projetoAtual().projeto());
    mensagemSimples(QStringLiteral("Projeto excluído com sucesso"));
    pai.fechaProjeto(false);
}

void limparBase(TFPai &pai)
{
    if (caixaMensagem(QStringLiteral("Você deseja limpar toda base de dados do aplicativo? Caso confirme será impossível recuperar."),
                      textosPai::CAPTION_AVISO, Estilo::AvisoSimNao) != Resposta::Sim)
        return;
    if (!pai.fechaTodas()) return;
    projetos::limpaBase();
    caixaMensagem(QStringLiteral("Base limpa com sucesso"), QStringLiteral("Quiranto 1.0"), Estilo::Informacao);
    // the current project's rows are gone: no window may keep working on it
    pai.fechaProjeto(false);
    pai.setaPerito();
}

}
