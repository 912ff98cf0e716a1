// The import window's commands on its item list: preview, new list, save,
// delete, reload, the confirmation of one row and the EX-TIPI conversion.
#include "import/janelas/u_nfe.h"

#include "import/itens_salvos.h"
#include "import/previa.h"
#include "base/dialogos.h"
#include "base/texto.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>

namespace {
const QString SEM_PROJETO = QStringLiteral("Nenhum projeto aberto: crie ou abra um projeto antes.");
const QString QUIRANTOR = QStringLiteral("QUIRANTOR");
}

QString TFrmNFE::tituloPerguntas() const
{
    return m_descricao.salvos.titulo.isEmpty() ? tituloAplicacao() : m_descricao.salvos.titulo;
}

bool TFrmNFE::podeDescartar()
{
    if (!m_naoSalvos || m_itens->quantidade() == 0) return true;
    return caixaMensagem(textosJanelaItens::DESCARTAR, tituloPerguntas(), Estilo::Pergunta) == Resposta::Sim;
}

bool TFrmNFE::podeFechar()
{
    return !m_ocupacao.ocupada() && podeDescartar();
}

bool TFrmNFE::temProjeto() const
{
    if (m_projeto.temProjeto()) return true;
    mensagemSimples(SEM_PROJETO);
    return false;
}

void TFrmNFE::limpaTotais()
{
    for (QLineEdit *e : {m_totais.itens, m_totais.bruto, m_totais.mono, m_totais.percentual, m_totais.economia})
        e->clear();
}

void TFrmNFE::zeraContadores()
{
    for (QLabel *l : m_contadores) l->setText(QStringLiteral("(0)"));
}

void TFrmNFE::aoMostrar()
{
    // Only the first show reloads: showing the window again (detached, say)
    // keeps an unsaved list.
    if (m_recarregada) return;
    m_recarregada = true;
    if (m_projeto.temProjeto()) carregar();
}

void TFrmNFE::carregar()
{
    if (m_ocupacao.ocupada()) return;
    executaAcao([this] {
        m_itens->limpa();
        limpaTotais();
        m_previada = false;
        m_naoSalvos = false;
        std::vector<LinhaItem> salvas = carregaItensSalvos(m_descricao.tipo, m_projeto.projeto());
        m_itens->substitui(salvas);
    });
}

void TFrmNFE::SpeedButton4Click()
{
    if (m_ocupacao.ocupada()) return;
    if (m_itens->quantidade() == 0) {
        m_descricao.previaVazia.mostra();
        return;
    }
    if (!temProjeto()) return;
    executaAcao([this] { mostraPrevia(true); });
}

void TFrmNFE::mostraPrevia(bool comMensagem)
{
    // MONO read at each preview: a row corrected in its window counts at once
    const ResultadoPrevia r = calculaPrevia(*m_itens, TabelaMono(carregarNCM()), m_projeto.projeto());
    const TotaisPrevia t = textosDaPrevia(r);
    m_totais.itens->setText(t.itens);
    m_totais.bruto->setText(t.bruto);
    m_totais.mono->setText(t.mono);
    m_totais.percentual->setText(t.percentual);
    m_totais.economia->setText(t.economia);
    for (size_t i = 0; i < N_LEGENDAS; ++i) m_contadores[i]->setText(t.contadores[i]);
    m_previada = true;
    if (!comMensagem) return;
    const QString mensagem = mensagemDaPrevia(r);
    if (!mensagem.isEmpty()) mensagemSimples(mensagem);
}

void TFrmNFE::decisaoManual()
{
    m_naoSalvos = true;
    // The totals shown follow the decision; a list never previewed has none.
    if (m_previada && m_projeto.temProjeto()) executaAcao([this] { mostraPrevia(false); });
}

void TFrmNFE::SpeedButton5Click()
{
    if (m_ocupacao.ocupada() || !podeDescartar()) return;
    m_itens->limpa();
    m_arquivos->limpa();
    limpaTotais();
    zeraContadores();
    m_previada = false;
    m_naoSalvos = false;
}

void TFrmNFE::SpeedButton6Click()
{
    if (m_ocupacao.ocupada() || !temProjeto()) return;
    // Saving replaces the saved items of the type: a shorter list drops some.
    const int naLista = m_itens->quantidade();
    if (naLista > 0) {
        int salvos = 0;
        if (!executaAcao([&] { salvos = contaItensSalvos(m_descricao.tipo, m_projeto.projeto()); })) return;
        if (naLista < salvos && caixaMensagem(textosJanelaItens::perdeSalvos(naLista, salvos), tituloPerguntas(),
                                              Estilo::AvisoSimNao) != Resposta::Sim)
            return;
    }
    m_ocupacao.executa(m_pBAR, [this](const Execucao &ex) {
        if (!salvaItens(m_descricao.tipo, m_projeto.projeto(), m_itens->linhas(), ex)) return;
        m_naoSalvos = false;
        MensagemJanela salvos = m_descricao.salvos;
        salvos.texto += QStringLiteral(": ") +
                        texto::contagem(m_itens->quantidade(), QStringLiteral("item"), QStringLiteral("itens")) + u'.';
        salvos.mostra();
    });
}

void TFrmNFE::SpeedButton7Click()
{
    if (m_ocupacao.ocupada() || !temProjeto()) return;
    if (caixaMensagem(QStringLiteral("Você confirma a exclusão dos itens salvos deste projeto?"),
                      tituloPerguntas(), Estilo::Pergunta) != Resposta::Sim)
        return;
    executaAcao([this] {
        excluiItensSalvos(m_descricao.tipo, m_projeto.projeto());
        m_previada = false;
        m_naoSalvos = false;
        m_itens->limpa();
        limpaTotais();
        zeraContadores();
        m_descricao.excluidos.mostra();
    });
}

void TFrmNFE::SpeedButton2Click()
{
    if (m_ocupacao.ocupada()) return;
    if (m_itens->quantidade() == 0) {
        mensagemSimples(QStringLiteral("Não há itens para modificar"));
        return;
    }
    if (caixaMensagem(QStringLiteral("Você deseja transformar todos EX-TIPI que este ítem é monofásico?"), QUIRANTOR,
                      Estilo::Pergunta) != Resposta::Sim)
        return;
    int convertidos = 0;
    for (LinhaItem &l : m_itens->linhasParaAlterar()) {
        if (l.marca != Marca::ExTipi) continue;
        l.marca = Marca::Mono;
        l.manual = true;
        ++convertidos;
    }
    m_itens->marcasAlteradas();
    m_contadores[LegendaExTipi]->setText(QStringLiteral("(0)"));
    if (convertidos > 0) decisaoManual();
    mensagemSimples(QStringLiteral("itens atualizados com sucesso"));
}

void TFrmNFE::ListView1DblClick()
{
    if (m_ocupacao.ocupada()) return;
    const QModelIndex atual = m_listView1->currentIndex();
    if (!atual.isValid()) return;
    const int linha = atual.row();
    const Resposta r = caixaMensagem(QStringLiteral("Você confirma que este ítem é monofásico?"), QUIRANTOR,
                                     Estilo::Pergunta);
    m_itens->defineMarcaManual(linha, r == Resposta::Sim ? Marca::Mono : Marca::Vazia);
    decisaoManual();
}
