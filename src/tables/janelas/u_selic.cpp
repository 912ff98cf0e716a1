#include "tables/janelas/u_selic.h"

#include "base/acao_longa.h"
#include "base/competencia.h"
#include "base/dialogos.h"
#include "base/download.h"
#include "base/relogio.h"
#include "janelas/botoes_ui.h"
#include "janelas/progresso_download_ui.h"
#include "janelas/seletor_arquivo_ui.h"
#include "tables/selic.h"

#include <QAbstractTableModel>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>

// The grid: one month a row, in month order.
class ModeloSelic : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void define(QList<selic::Registro> linhas)
    {
        beginResetModel();
        m_linhas = std::move(linhas);
        endResetModel();
    }
    const selic::Registro &linha(int i) const { return m_linhas[i]; }

    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(m_linhas.size()); }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : 3; }

    QVariant data(const QModelIndex &i, int papel) const override
    {
        if (!i.isValid()) return {};
        if (papel == Qt::TextAlignmentRole)
            return i.column() == 1 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignCenter);
        if (papel != Qt::DisplayRole && papel != Qt::ToolTipRole && papel != Qt::AccessibleTextRole) return {};
        const selic::Registro &r = m_linhas[i.row()];
        switch (i.column()) {
        case 0: return Competencia::mesAnoDe(r.anomes);
        case 1: return selic::formataTaxa(r.taxa);
        case 2: return r.digitado == QLatin1String("S") ? QStringLiteral("SIM") : QStringLiteral("NÃO");
        }
        return {};
    }

    QVariant headerData(int secao, Qt::Orientation o, int papel) const override
    {
        static const QStringList titulos = {QStringLiteral("MÊS/ANO"), QStringLiteral("TAXA (% a.m.)"),
                                            QStringLiteral("DIGITADA")};
        if (o == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < titulos.size()) return titulos[secao];
        return QAbstractTableModel::headerData(secao, o, papel);
    }

private:
    QList<selic::Registro> m_linhas;
};

namespace {
const QString NOME_DOWNLOAD = QStringLiteral("selic_bcb.csv");
}

TFrmSelic::TFrmSelic(QWidget *parent) : JanelaFilha(parent)
{
    setObjectName(QStringLiteral("FrmSelic"));
    setWindowTitle(QStringLiteral("Tabela SELIC"));

    auto *lay = criaLayoutComFaixa(this, QStringLiteral("TABELA SELIC - TAXAS MENSAIS"));
    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(12, 10, 12, 12);
    corpo->setSpacing(8);

    auto *comandos = new QHBoxLayout;
    auto *baixar = criaBotao(this, QStringLiteral("btnBaixar"), QStringLiteral("BAIXAR TABELA SELIC"));
    baixar->setToolTip(QStringLiteral("Baixa do Banco Central a série SGS 4390 (Selic acumulada no mês) e grava os meses fechados"));
    auto *importar = criaBotao(this, QStringLiteral("btnImportarArquivo"), QStringLiteral("IMPORTAR ARQUIVO"));
    importar->setToolTip(QStringLiteral("Importa um arquivo CSV MM/AAAA;taxa (como tabs/selic.csv) ou a série salva do Banco Central"));
    comandos->addWidget(baixar);
    comandos->addWidget(importar);
    comandos->addStretch();
    corpo->addLayout(comandos);

    auto *faixa = new QHBoxLayout;
    m_progresso = new QProgressBar(this);
    m_progresso->setObjectName(QStringLiteral("ProgressBar1"));
    m_progresso->setAccessibleName(QStringLiteral("Progresso"));
    m_progresso->setRange(0, 1);
    m_progresso->setValue(0);
    m_progresso->setTextVisible(false);
    m_progresso->setMinimumWidth(160);
    m_status = new QLabel(QStringLiteral("STATUS"), this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setWordWrap(true);
    faixa->addWidget(m_progresso, 1);
    faixa->addWidget(m_status, 2);
    corpo->addLayout(faixa);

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

    auto *meio = new QHBoxLayout;
    m_modelo = new ModeloSelic(this);
    m_grade = new QTableView(this);
    m_grade->setObjectName(QStringLiteral("gradeSelic"));
    m_grade->setAccessibleName(QStringLiteral("Taxas SELIC por mês"));
    m_grade->setModel(m_modelo);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setAlternatingRowColors(true);
    m_grade->verticalHeader()->hide();
    m_grade->verticalHeader()->setDefaultSectionSize(22);
    m_grade->setColumnWidth(0, 100);
    m_grade->setColumnWidth(1, 120);
    m_grade->setColumnWidth(2, 90);
    m_grade->setMinimumWidth(340);
    meio->addWidget(m_grade, 0);
    auto *botoes = new QVBoxLayout;
    auto *novo = criaBotao(this, QStringLiteral("btnNovo"), QStringLiteral("NOVO"));
    auto *salvar = criaBotao(this, QStringLiteral("btnSalvar"), QStringLiteral("SALVAR"));
    auto *excluir = criaBotao(this, QStringLiteral("btnExcluir"), QStringLiteral("EXCLUIR"));
    botoes->addWidget(novo);
    botoes->addWidget(salvar);
    botoes->addWidget(excluir);
    botoes->addStretch();
    meio->addLayout(botoes);
    auto *nota = new QLabel(QStringLiteral(
        "Fonte: Banco Central do Brasil, série SGS 4390 (Taxa de juros - Selic acumulada no mês, % a.m.). "
        "BAIXAR TABELA SELIC grava os meses já fechados; o mês corrente só entra depois de terminado.\n\n"
        "Uma taxa digitada corrige o mês escolhido; um download ou uma importação posterior volta a gravar "
        "a taxa publicada dos meses que traz. Os demais meses ficam como estão."), this);
    nota->setObjectName(QStringLiteral("lblNota"));
    nota->setWordWrap(true);
    nota->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    meio->addWidget(nota, 1);
    corpo->addLayout(meio, 1);

    m_qtde = new QLabel(QStringLiteral("QTDE REGISTRO(S):"), this);
    m_qtde->setObjectName(QStringLiteral("lblQtde"));
    corpo->addWidget(m_qtde);
    lay->addLayout(corpo, 1);

    connect(baixar, &QPushButton::clicked, this, [this] { executaAcao([this] { btnBaixarClick(); }); });
    connect(importar, &QPushButton::clicked, this, [this] { executaAcao([this] { btnImportarArquivoClick(); }); });
    connect(novo, &QPushButton::clicked, this, [this] { executaAcao([this] { btnNovoClick(); }); });
    connect(salvar, &QPushButton::clicked, this, [this] { executaAcao([this] { btnSalvarClick(); }); });
    connect(excluir, &QPushButton::clicked, this, [this] { executaAcao([this] { btnExcluirClick(); }); });
    connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &, const QModelIndex &) { gradeSelecao(); });
    connect(m_taxa, &QLineEdit::returnPressed, salvar, &QPushButton::click);

    setTabOrder(baixar, importar);
    setTabOrder(importar, m_mes);
    setTabOrder(m_mes, m_taxa);
    setTabOrder(m_taxa, m_grade);
    setTabOrder(m_grade, novo);
    setTabOrder(novo, salvar);
    setTabOrder(salvar, excluir);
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
    {
        const QSignalBlocker bloqueio(m_grade->selectionModel());
        m_modelo->define(std::move(linhas));
        m_grade->setCurrentIndex(QModelIndex());
    }
    m_qtde->setText(n > 0 ? QStringLiteral("REGISTRO(S): %1  -  último mês: %2").arg(n).arg(ultimo)
                          : QStringLiteral("REGISTRO(S): 0"));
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
        caixaMensagem(selic::mensagem(r), selic::CAPTION, Estilo::Informacao);
        (r == selic::Resultado::TaxaInvalida ? m_taxa : m_mes)->setFocus();
        return;
    }
    carregaCampos();
    caixaMensagem(selic::mensagem(r), selic::CAPTION, Estilo::Informacao);
}

void TFrmSelic::btnExcluirClick()
{
    if (m_id == 0) {
        caixaMensagem(QStringLiteral("Selecione na grade o mês a excluir."), selic::CAPTION, Estilo::Informacao);
        return;
    }
    selic::exclui(m_id);
    m_id = 0;
    carregaCampos();
    caixaMensagem(QStringLiteral("Registro excluído com sucesso."), selic::CAPTION, Estilo::Informacao);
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
                      selic::CAPTION, Estilo::Erro);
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
        caixaMensagem(selic::MSG_ARQUIVO_RECUSADO + u'\n' + e.texto(), selic::CAPTION,
                      Estilo::Erro);
        return;
    }
    importa(linhas, QFileInfo(caminho).fileName());
}
