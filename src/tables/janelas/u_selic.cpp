#include "tables/janelas/u_selic.h"

#include "base/acao_longa.h"
#include "base/competencia.h"
#include "base/dialogos.h"
#include "base/download.h"
#include "base/relogio.h"
#include "janelas/botoes_ui.h"
#include "janelas/janela_tabela_ui.h"
#include "janelas/ordem_tab_ui.h"
#include "janelas/progresso_download_ui.h"
#include "janelas/seletor_arquivo_ui.h"
#include "tables/selic.h"
#include "tables/textos_tabelas.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>

using janelaTabela::Coluna;

namespace {
const QString NOME_DOWNLOAD = QStringLiteral("selic_bcb.csv");

// The grid: one month a row, in month order.
QList<Coluna<selic::Registro>> colunasSelic()
{
    using R = selic::Registro;
    return {{QStringLiteral("MÊS/ANO"), [](const R &r) { return Competencia::mesAnoDe(r.anomes); }, Qt::AlignCenter},
            {QStringLiteral("TAXA (% a.m.)"), [](const R &r) { return selic::formataTaxa(r.taxa); },
             Qt::AlignRight | Qt::AlignVCenter},
            {QStringLiteral("DIGITADA"),
             [](const R &r) { return r.digitado == QLatin1String("S") ? QStringLiteral("SIM") : QStringLiteral("NÃO"); },
             Qt::AlignCenter}};
}
}

TFrmSelic::TFrmSelic(QWidget *parent) : JanelaFilha(parent)
{
    QVBoxLayout *corpo = janelaTabela::criaCorpo(this, QStringLiteral("FrmSelic"), QStringLiteral("Tabela SELIC"),
                                                 QStringLiteral("TABELA SELIC - TAXAS MENSAIS"));

    auto *baixar = criaBotao(this, QStringLiteral("btnBaixar"), QStringLiteral("BAIXAR TABELA SELIC"));
    baixar->setToolTip(QStringLiteral("Baixa do Banco Central a série SGS 4390 (Selic acumulada no mês) e grava os meses fechados"));
    auto *importar = criaBotao(this, QStringLiteral("btnImportarArquivo"), QStringLiteral("IMPORTAR ARQUIVO"));
    importar->setToolTip(QStringLiteral("Importa um arquivo CSV MM/AAAA;taxa (como tabs/selic.csv) ou a série salva do Banco Central"));
    const janelaTabela::FaixaDownload faixa = janelaTabela::criaFaixaDownload(this, corpo, {baixar, importar});
    m_progresso = faixa.progresso;
    m_status = faixa.status;

    montaEdits(corpo);

    m_modelo = new ModeloSelic(colunasSelic(), this);
    m_grade = new QTableView(this);
    janelaTabela::configuraGrade(m_grade, QStringLiteral("gradeSelic"), QStringLiteral("Taxas SELIC por mês"));
    m_grade->setModel(m_modelo);
    m_grade->setColumnWidth(0, 100);
    m_grade->setColumnWidth(1, 120);
    m_grade->setColumnWidth(2, 90);
    m_grade->setMinimumWidth(340);
    const janelaTabela::BotoesRegistro botoes = janelaTabela::criaBotoesRegistro(this, QStringLiteral("SALVAR"));
    auto *nota = new QLabel(QStringLiteral(
        "Fonte: Banco Central do Brasil, série SGS 4390 (Taxa de juros - Selic acumulada no mês, % a.m.). "
        "BAIXAR TABELA SELIC grava os meses já fechados; o mês corrente só entra depois de terminado.\n\n"
        "Uma taxa digitada corrige o mês escolhido; um download ou uma importação posterior volta a gravar "
        "a taxa publicada dos meses que traz. Os demais meses ficam como estão."), this);
    nota->setObjectName(QStringLiteral("lblNota"));
    nota->setWordWrap(true);
    nota->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    corpo->addLayout(janelaTabela::gradeComBotoes(m_grade, botoes, nota), 1);

    m_qtde = janelaTabela::criaContagem(this);
    corpo->addWidget(m_qtde);

    aoClicar(baixar, [this] { btnBaixarClick(); });
    aoClicar(importar, [this] { btnImportarArquivoClick(); });
    aoClicar(botoes.novo, [this] { btnNovoClick(); });
    aoClicar(botoes.salvar, [this] { btnSalvarClick(); });
    aoClicar(botoes.excluir, [this] { btnExcluirClick(); });
    connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &, const QModelIndex &) { gradeSelecao(); });
    connect(m_taxa, &QLineEdit::returnPressed, botoes.salvar, &QPushButton::click);

    defineOrdemTab({baixar, importar, m_mes, m_taxa, m_grade, botoes.novo, botoes.salvar, botoes.excluir});
}

// The month and its rate, each under its label.
void TFrmSelic::montaEdits(QVBoxLayout *corpo)
{
    auto *edits = new QGridLayout;
    edits->setHorizontalSpacing(10);
    edits->setVerticalSpacing(2);
    m_mes = new QLineEdit(this);
    m_mes->setObjectName(QStringLiteral("edtMes"));
    m_mes->setPlaceholderText(QStringLiteral("MM/AAAA"));
    m_mes->setMaxLength(7);
    m_mes->setFixedWidth(90);
    m_taxa = new QLineEdit(this);
    m_taxa->setObjectName(QStringLiteral("edtTaxa"));
    m_taxa->setPlaceholderText(QStringLiteral("0,00"));
    m_taxa->setMaxLength(8);
    m_taxa->setFixedWidth(90);
    m_taxa->setAlignment(Qt::AlignRight);
    auto *lMes = new QLabel(QStringLiteral("&MÊS/ANO"), this);
    lMes->setBuddy(m_mes);
    auto *lTaxa = new QLabel(QStringLiteral("&TAXA (% a.m.)"), this);
    lTaxa->setBuddy(m_taxa);
    edits->addWidget(lMes, 0, 0);
    edits->addWidget(m_mes, 1, 0);
    edits->addWidget(lTaxa, 0, 1);
    edits->addWidget(m_taxa, 1, 1);
    edits->setColumnStretch(2, 1);
    corpo->addLayout(edits);
}

void TFrmSelic::aoMostrar()
{
    executaAcao([this] { carregaCampos(); });
}

void TFrmSelic::carregaCampos()
{
    QList<selic::Registro> linhas = selic::lista();
    const int n = int(linhas.size());
    QString ultimo = n > 0 ? Competencia::mesAnoDe(linhas.last().anomes) : QString();
    janelaTabela::recarrega(m_grade, m_modelo, std::move(linhas));
    m_qtde->setText(n > 0 ? janelaTabela::textoContagem(n) + QStringLiteral("  -  último mês: ") + ultimo
                          : janelaTabela::textoContagem(0));
    // the latest months are the ones looked for; queued, so the first showing has its size already
    if (n > 0) QMetaObject::invokeMethod(m_grade, &QTableView::scrollToBottom, Qt::QueuedConnection);
}

void TFrmSelic::gradeSelecao()
{
    const QModelIndex atual = m_grade->currentIndex();
    if (!atual.isValid()) return;
    const selic::Registro &r = m_modelo->linha(atual.row());
    m_id = r.id;
    m_mes->setText(Competencia::mesAnoDe(r.anomes));
    m_taxa->setText(selic::formataTaxa(r.taxa));
}

void TFrmSelic::btnNovoClick()
{
    m_mes->clear();
    m_taxa->clear();
    m_id = 0;
    m_mes->setFocus();
}

void TFrmSelic::btnSalvarClick()
{
    const selic::Resultado r = selic::salva(m_id, m_mes->text(), m_taxa->text());
    if (r != selic::Resultado::Salvo) {
        caixaMensagem(selic::mensagem(r), textosTabelas::CAPTION, Estilo::Informacao);
        (r == selic::Resultado::TaxaInvalida ? m_taxa : m_mes)->setFocus();
        return;
    }
    carregaCampos();
    caixaMensagem(selic::mensagem(r), textosTabelas::CAPTION, Estilo::Informacao);
}

void TFrmSelic::btnExcluirClick()
{
    if (m_id == 0) {
        caixaMensagem(QStringLiteral("Selecione na grade o mês a excluir."), textosTabelas::CAPTION, Estilo::Informacao);
        return;
    }
    selic::exclui(m_id);
    m_id = 0;
    carregaCampos();
    caixaMensagem(QStringLiteral("Registro excluído com sucesso."), textosTabelas::CAPTION, Estilo::Informacao);
}

void TFrmSelic::importa(const QList<LinhaSelic> &linhas, const QString &origem)
{
    m_progresso->setRange(0, int(linhas.size()));
    m_progresso->setValue(0);
    selic::importa(linhas, [this](int feitas, int) { m_progresso->setValue(feitas); });
    carregaCampos();
    m_status->setText(QStringLiteral("Importação Finalizada com Sucesso: %1 mês(es), de %2 a %3, de %4")
                          .arg(linhas.size())
                          .arg(Competencia::mesAnoDe(linhas.first().anomes), Competencia::mesAnoDe(linhas.last().anomes), origem));
}

void TFrmSelic::btnBaixarClick()
{
    AcaoLonga acao;
    // the answer is checked whole before the table is touched; the file itself is not kept
    QTemporaryDir pasta;
    Download d;
    d.pastaDestino = pasta.path();
    d.nomeArquivo = NOME_DOWNLOAD;
    const QDate hoje = relogio::agora().date();
    d.url = selic::fonte::url(hoje);
    ligaProgresso(d, m_progresso, m_status);
    QList<LinhaSelic> linhas;
    try {
        if (!pasta.isValid()) throw ErroDownload(QStringLiteral("Não foi possível criar uma pasta temporária."));
        d.baixa();
        linhas = selic::fonte::fechados(leArquivoSelic(d.arquivoFinal()), hoje);
        if (linhas.isEmpty())
            throw ErroArquivo(QStringLiteral("O Banco Central não devolveu nenhum mês fechado da série."));
    } catch (const Erro &e) {
        m_status->setText(QStringLiteral("Nada foi alterado na tabela SELIC."));
        caixaMensagem(selic::MSG_DOWNLOAD_FALHOU + u'\n' + e.texto(),
                      textosTabelas::CAPTION, Estilo::Erro);
        return;
    }
    importa(linhas, QStringLiteral("Banco Central"));
}

void TFrmSelic::btnImportarArquivoClick()
{
    const QString caminho = escolheArquivo(this, QStringLiteral("Selecione a tabela SELIC"), pastaTabs(),
                                           QStringLiteral("Tabela CSV (*.csv);;Todos os arquivos (*)"));
    if (caminho.isEmpty()) return;
    AcaoLonga acao;
    QList<LinhaSelic> linhas;
    try {
        linhas = leArquivoSelic(caminho);
    } catch (const Erro &e) {
        m_status->setText(QStringLiteral("Nada foi alterado na tabela SELIC."));
        caixaMensagem(selic::MSG_ARQUIVO_RECUSADO + u'\n' + e.texto(), textosTabelas::CAPTION,
                      Estilo::Erro);
        return;
    }
    importa(linhas, QFileInfo(caminho).fileName());
}
