#include "tables/janelas/u_mono.h"

#include "base/dialogos.h"
#include "janelas/botoes_ui.h"
#include "janelas/seletor_arquivo_ui.h"
#include "base/texto.h"
#include "base/download.h"
#include "janelas/edit_data_ui.h"
#include "tables/mono.h"
#include "tables/textos_tabelas.h"
#include "janelas/janela_tabela_ui.h"
#include "janelas/ordem_tab_ui.h"
#include "janelas/progresso_download_ui.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <exception>

using janelaTabela::Coluna;

namespace {
const QString NOME_ARQUIVO = QStringLiteral("tab_monofasico.csv");

// The grid: the rows of MONO as stored, in table order.
QList<Coluna<mono::Registro>> colunasMono()
{
    using R = mono::Registro;
    return {{QStringLiteral("NCM"), [](const R &r) { return r.ncm; }},
            {QStringLiteral("GRUPO"), [](const R &r) { return r.grupo; }},
            {QStringLiteral("INICIO"), [](const R &r) { return r.inicio; }},
            {QStringLiteral("TERMINO"), [](const R &r) { return r.termino; }},
            {QStringLiteral("EX"), [](const R &r) { return r.ex; }},
            {QStringLiteral("EXCLUSO"), [](const R &r) { return r.excluso; }},
            {QStringLiteral("id"), [](const R &r) { return QString::number(r.id); }}};
}
}

TFrmMONO::TFrmMONO(QWidget *parent) : JanelaFilha(parent)
{
    QVBoxLayout *corpo = janelaTabela::criaCorpo(this, QStringLiteral("FrmMONO"), QStringLiteral("NCM Monofásicos"),
                                                 QStringLiteral("NCM - MONOFÁSICO"));

    auto *baixar = criaBotao(this, QStringLiteral("btnBaixar"), QStringLiteral("BAIXAR TABELA DE MONOFÁSICOS"));
    auto *importar = criaBotao(this, QStringLiteral("btnImportarArquivo"), QStringLiteral("IMPORTAR ARQUIVO"));
    importar->setToolTip(QStringLiteral("Importa uma tabela de monofásicos (CSV separado por ;) escolhida no computador"));
    const janelaTabela::FaixaDownload faixa = janelaTabela::criaFaixaDownload(this, corpo, {baixar, importar});
    m_progresso = faixa.progresso;
    m_status = faixa.status;

    auto *buscar = montaEdits(corpo);

    m_modelo = new ModeloMono(colunasMono(), this);
    m_grade = new QTableView(this);
    janelaTabela::configuraGrade(m_grade, QStringLiteral("StringGrid1"), QStringLiteral("Tabela de NCM monofásicos"));
    m_grade->setModel(m_modelo);
    const int larguras[] = {90, LARGURA_GRUPO, 85, 85, 50, 75, 60};
    for (int c = 0; c < 7; ++c) m_grade->setColumnWidth(c, larguras[c]);
    m_grade->viewport()->installEventFilter(this);
    const janelaTabela::BotoesRegistro botoes = janelaTabela::criaBotoesRegistro(this, QStringLiteral("INCLUIR"));
    corpo->addLayout(janelaTabela::gradeComBotoes(m_grade, botoes), 1);

    m_qtde = janelaTabela::criaContagem(this);
    corpo->addWidget(m_qtde);

    aoClicar(buscar, [this] { btnBuscarClick(); });
    aoClicar(botoes.novo, [this] { btnNovoClick(); });
    aoClicar(botoes.salvar, [this] { btnIncluirClick(); });
    aoClicar(botoes.excluir, [this] { btnExcluirClick(); });
    aoClicar(baixar, [this] { btnBaixarClick(); });
    aoClicar(importar, [this] { btnImportarArquivoClick(); });
    connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &, const QModelIndex &) { StringGrid1Selection(); });
    connect(m_ncm, &QLineEdit::returnPressed, buscar, &QPushButton::click);

    defineOrdemTab({baixar, importar, m_ncm, buscar, m_ex, m_grupo, m_excluso, m_inicio->edit(), m_termino->edit(),
                    m_grade, botoes.novo, botoes.salvar, botoes.excluir});
}

// Code (with its search), EX and group; then the exclusion mark and the validity.
QPushButton *TFrmMONO::montaEdits(QVBoxLayout *corpo)
{
    auto *edits = new QGridLayout;
    edits->setHorizontalSpacing(10);
    edits->setVerticalSpacing(2);
    auto rotulo = [&](const QString &t, QWidget *buddy, int linha, int col) {
        auto *l = new QLabel(t, this);
        l->setBuddy(buddy);
        edits->addWidget(l, linha, col);
    };
    m_ncm = new QLineEdit(this);
    m_ncm->setObjectName(QStringLiteral("edtNCM"));
    m_ncm->setMaxLength(20);
    m_ncm->setFixedWidth(130);
    auto *buscar = new QPushButton(QStringLiteral("BUSCAR"), this);
    buscar->setObjectName(QStringLiteral("btnBuscar"));
    auto *ncmBusca = new QHBoxLayout;
    ncmBusca->setSpacing(4);
    ncmBusca->addWidget(m_ncm);
    ncmBusca->addWidget(buscar);
    rotulo(QStringLiteral("Código &NCM"), m_ncm, 0, 0);
    edits->addLayout(ncmBusca, 1, 0);
    m_ex = new QLineEdit(this);
    m_ex->setObjectName(QStringLiteral("edtEX"));
    m_ex->setMaxLength(10);
    m_ex->setFixedWidth(70);
    rotulo(QStringLiteral("E&X"), m_ex, 0, 1);
    edits->addWidget(m_ex, 1, 1);
    m_grupo = new QLineEdit(this);
    m_grupo->setObjectName(QStringLiteral("edtGrupo"));
    m_grupo->setMaxLength(200);
    m_grupo->setMinimumWidth(200);
    rotulo(QStringLiteral("&Grupo"), m_grupo, 0, 2);
    edits->addWidget(m_grupo, 1, 2, 1, 2);
    m_excluso = new QCheckBox(QStringLiteral("E&xcluso"), this);
    m_excluso->setObjectName(QStringLiteral("chkExcluso"));
    edits->addWidget(m_excluso, 3, 0, Qt::AlignVCenter);
    m_inicio = new EditData(QStringLiteral("Início"), this);
    m_inicio->setObjectName(QStringLiteral("edtInicio"));
    rotulo(QStringLiteral("&Início "), m_inicio->edit(), 2, 1);
    edits->addWidget(m_inicio, 3, 1);
    m_termino = new EditData(QStringLiteral("Término"), this);
    m_termino->setObjectName(QStringLiteral("edtTermino"));
    rotulo(QStringLiteral("&Término"), m_termino->edit(), 2, 2);
    edits->addWidget(m_termino, 3, 2, Qt::AlignLeft);
    edits->setColumnStretch(3, 1);
    corpo->addLayout(edits);
    return buscar;
}

bool TFrmMONO::eventFilter(QObject *obj, QEvent *e)
{
    // GRUPO takes the width the other columns leave, never less than its own
    if (obj == m_grade->viewport() && e->type() == QEvent::Resize) {
        int outras = 0;
        for (int c = 0; c < 7; ++c)
            if (c != 1) outras += m_grade->columnWidth(c);
        m_grade->setColumnWidth(1, qMax(LARGURA_GRUPO, m_grade->viewport()->width() - outras));
    }
    return JanelaFilha::eventFilter(obj, e);
}

void TFrmMONO::aoMostrar()
{
    executaAcao([this] { carregaCampos(); });
}

void TFrmMONO::carregaCampos()
{
    QList<mono::Registro> linhas = mono::lista();
    const int n = int(linhas.size());
    janelaTabela::recarrega(m_grade, m_modelo, std::move(linhas));
    m_qtde->setText(janelaTabela::textoContagem(n));
    m_ncm->setFocus();
}

void TFrmMONO::StringGrid1Selection()
{
    const QModelIndex atual = m_grade->currentIndex();
    if (!atual.isValid()) return;
    const mono::Registro &r = m_modelo->linha(atual.row());
    m_id = r.id;
    m_ncm->setText(r.ncm);
    m_grupo->setText(r.grupo);
    m_inicio->setText(r.inicio);
    m_termino->setText(r.termino);
    m_ex->setText(r.ex);
    m_excluso->setChecked(texto::apara(r.excluso) == QLatin1String("S"));
}

void TFrmMONO::btnBuscarClick()
{
    const QString procura = texto::apara(m_ncm->text());
    if (procura.isEmpty()) {
        caixaMensagem(QStringLiteral("Informe o NCM."), textosTabelas::CAPTION_NCM_VAZIO, Estilo::Erro);
        return;
    }
    for (int i = 0; i < m_modelo->rowCount(); ++i) {
        if (m_modelo->linha(i).ncm == procura) {
            // making it the current row selects it (a row already current stays as it is)
            m_grade->setCurrentIndex(m_modelo->index(i, 0));
            m_grade->scrollTo(m_modelo->index(i, 0));
            return;
        }
    }
    caixaMensagem(QStringLiteral("NCM não encontrado."), textosTabelas::CAPTION, Estilo::Erro);
}

void TFrmMONO::btnNovoClick()
{
    m_ncm->clear();
    m_grupo->clear();
    m_inicio->clear();
    m_termino->clear();
    m_ex->clear();
    // a new row starts as monophasic, not with the last row's exclusion
    m_excluso->setChecked(false);
    m_id = 0;
    m_ncm->setFocus();
}

void TFrmMONO::btnIncluirClick()
{
    const mono::Campos campos{m_ncm->text(), m_grupo->text(), m_inicio->text(), m_termino->text(), m_ex->text(),
                              m_excluso->isChecked()};
    // a row the classification cannot read would stop every later preview that reaches it
    const mono::Problema p = mono::confere(campos);
    if (p.campo != mono::CampoMono::Nenhum) {
        caixaMensagem(p.texto, textosTabelas::CAPTION, Estilo::Aviso);
        if (p.campo == mono::CampoMono::Ncm) m_ncm->setFocus();
        else (p.campo == mono::CampoMono::Inicio ? m_inicio : m_termino)->setFocus();
        return;
    }
    const bool gravou = mono::salva(m_id, campos);
    carregaCampos();
    if (!gravou) {
        // the row went away meanwhile: the edits stay, and the next INCLUIR inserts them
        m_id = 0;
        caixaMensagem(textosTabelas::SELECIONADO_NAO_EXISTE + QStringLiteral(" Clique em INCLUIR para gravá-lo como novo."),
                      textosTabelas::CAPTION, Estilo::Aviso);
        return;
    }
    caixaMensagem(QStringLiteral("Registro salvo com sucesso."), textosTabelas::CAPTION, Estilo::Informacao);
}

void TFrmMONO::btnExcluirClick()
{
    if (m_id == 0) {
        caixaMensagem(QStringLiteral("Selecione na grade o registro a excluir."), textosTabelas::CAPTION, Estilo::Aviso);
        return;
    }
    const bool excluiu = mono::exclui(m_id);
    // the edits keep the deleted row's values; saving them again inserts a new row
    m_id = 0;
    carregaCampos();
    if (!excluiu) {
        caixaMensagem(textosTabelas::SELECIONADO_NAO_EXISTE, textosTabelas::CAPTION, Estilo::Aviso);
        return;
    }
    caixaMensagem(QStringLiteral("Registro excluído com sucesso."), textosTabelas::CAPTION, Estilo::Informacao);
}

void TFrmMONO::erro(const QString &texto) { mensagemSimples(QStringLiteral("erro") + texto); }

bool TFrmMONO::importa(const QString &caminho)
{
    try {
        const QList<LinhaArquivoMono> linhas = leArquivoMono(caminho);
        m_progresso->setRange(0, int(linhas.size()));
        m_progresso->setValue(0);
        m_progresso->setTextVisible(true);
        mono::importa(linhas, [this](int feitas, int) { m_progresso->setValue(feitas); });
        carregaCampos();
        return true;
    } catch (const Erro &e) {
        erro(e.texto());
    } catch (const std::exception &e) {
        erro(QString::fromUtf8(e.what()));
    }
    return false;
}

void TFrmMONO::btnBaixarClick()
{
    // one blocking action: the window takes no input until it ends
    AcaoLonga acao;
    Download d;
    d.pastaDestino = pastaTabs();
    d.nomeArquivo = NOME_ARQUIVO;
    d.url = site::url(QStringLiteral("/download/") + NOME_ARQUIVO);
    ligaProgresso(d, m_progresso, m_status);
    try {
        d.baixa();
    } catch (const Erro &e) {
        erro(e.texto());
        return;
    }
    importa(d.arquivoFinal());
}

void TFrmMONO::btnImportarArquivoClick()
{
    const QString caminho = escolheArquivo(this, QStringLiteral("Selecione a tabela de monofásicos"), pastaTabs(),
                                           QStringLiteral("Tabela CSV (*.csv);;Todos os arquivos (*)"));
    if (caminho.isEmpty()) return;
    AcaoLonga acao;
    if (importa(caminho)) {
        m_status->setText(QStringLiteral("Importação Finalizada com Sucesso: %1 registro(s) de %2")
                              .arg(m_progresso->maximum())
                              .arg(QFileInfo(caminho).fileName()));
    }
}
