// The rates window's imports of RBT12: PGDAS-D extracts and a pasted list.
#include "tables/janelas/uFrmSimplesCliente.h"

#include "base/dialogos.h"
#include "janelas/seletor_arquivo_ui.h"
#include "janelas/seletor_pasta_ui.h"
#include "tables/janelas/u_colar_rbt12.h"
#include "tables/pgdas.h"
#include "projects/projetos.h"
#include "base/cnpj.h"
#include "tables/textos_tabelas.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

namespace {

bool temProjeto(const ProjetoAtual &projeto)
{
    if (projeto.temProjeto()) return true;
    mensagemSimples(QStringLiteral("Não existe projeto selecionado"));
    return false;
}

}

void TFrmSimplesCliente::actArquivosPdfClick()
{
    if (!temProjeto(m_projeto)) return;
    const QStringList a = escolheArquivos(this, QStringLiteral("Extratos do PGDAS-D"), QString(),
                                          QStringLiteral("Extratos PDF (*.pdf *.PDF)"));
    if (!a.isEmpty()) importaExtratos(a);
}

void TFrmSimplesCliente::actPastaExtratosClick()
{
    if (!temProjeto(m_projeto)) return;
    const QString p = escolhePasta(this, QString(), QStringLiteral("Selecione a pasta dos extratos do PGDAS-D"));
    if (!p.isEmpty()) importaExtratos({p});
}

void TFrmSimplesCliente::importaExtratos(const QStringList &caminhos)
{
    const int projeto = m_projeto.projeto();
    const QStringList arquivos = pgdas::arquivosPdf(caminhos);
    if (arquivos.isEmpty()) {
        caixaMensagem(QStringLiteral("Nenhum arquivo PDF encontrado."), textosTabelas::CAPTION, Estilo::Informacao);
        return;
    }
    pgdas::Lote lote;
    {
        const AcaoLonga longa;
        m_progresso->setRange(0, int(arquivos.size()));
        m_progresso->setValue(0);
        m_progresso->show();
        m_lidos->show();
        struct Esconde {
            QProgressBar *p;
            QLabel *l;
            ~Esconde()
            {
                p->hide();
                l->hide();
            }
        } esconde{m_progresso, m_lidos};
        const int total = int(arquivos.size());
        lote = pgdas::leArquivos(arquivos, [&](int feitos) {
            m_progresso->setValue(feitos);
            m_lidos->setText(QStringLiteral("%1 de %2 extratos").arg(feitos).arg(total));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }, cnpj::raiz(projetos::cnpjDoProjeto(projeto)));
    }
    const pgdas::Plano plano = pgdas::planeja(projeto, lote);
    bool substituir = false;
    const QStringList d = plano.divergencias();
    if (!d.isEmpty())
        substituir = caixaMensagem(QStringLiteral("Estes meses já têm alíquotas diferentes das calculadas pelo RBT12 do "
                                                  "extrato:\n%1\n\nSubstituir pelas do extrato? (Não: ficam as gravadas)")
                                       .arg(d.join(u'\n')),
                                   textosTabelas::CAPTION, Estilo::Pergunta)
                     == Resposta::Sim;
    const pgdas::Resumo s = pgdas::executa(plano, substituir);
    carregaCampos();
    caixaMensagem(s.texto(), textosTabelas::CAPTION, s.recusados.isEmpty() ? Estilo::Informacao : Estilo::Aviso);
}

void TFrmSimplesCliente::btnColarRbt12Click()
{
    if (!temProjeto(m_projeto)) return;
    TFrmColarRbt12 dialogo(m_projeto.projeto(), this);
    const ResultadoColarRbt12 r = exibeModal(dialogo);
    if (!r.gravou) return;
    carregaCampos();
    caixaMensagem(r.resumo, textosTabelas::CAPTION, Estilo::Informacao);
}
