#include "tables/janelas/u_mono.h"

#include "base/dialogos.h"
#include "janelas/botoes_ui.h"
#include "janelas/seletor_arquivo_ui.h"
#include "base/texto.h"
#include "base/download.h"
#include "janelas/edit_data_ui.h"
#include "tables/mono.h"
#include "tables/textos_tabelas.h"
#include "janelas/progresso_download_ui.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QEvent>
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
#include <QVBoxLayout>
#include <exception>

// The grid: the rows of MONO as stored, in table order.
class ModeloMono : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void define(QList<mono::Registro> linhas)
    {
        beginResetModel();
        m_linhas = std::move(linhas);
        endResetModel();
    }
    const mono::Registro &linha(int i) const { return m_linhas[i]; }

    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(m_linhas.size()); }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : 7; }

    QVariant data(const QModelIndex &i, int papel) const override
    {
        if (!i.isValid() || (papel != Qt::DisplayRole && papel != Qt::ToolTipRole)) return {};
        const mono::Registro &r = m_linhas[i.row()];
        switch (i.column()) {
        case 0: return r.ncm;
        case 1: return r.grupo;
        case 2: return r.inicio;
        case 3: return r.termino;
        case 4: return r.ex;
        case 5: return r.excluso;
        case 6: return QString::number(r.id);
        }
        return {};
    }

    QVariant headerData(int secao, Qt::Orientation o, int papel) const override
    {
        static const QStringList titulos = {QStringLiteral("NCM"), QStringLiteral("GRUPO"), QStringLiteral("INICIO"),
                                            QStringLiteral("TERMINO"), QStringLiteral("EX"), QStringLiteral("EXCLUSO"),
                                            QStringLiteral("id")};
        if (o == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < titulos.size()) return titulos[secao];
        return QAbstractTableModel::headerData(secao, o, papel);
    }

private:
    QList<mono::Registro> m_linhas;
};

namespace {
const QString CAPTION = QStringLiteral("Quirantor 1.0");
const QString NOME_ARQUIVO = QStringLiteral("tab_monofasico.csv");
}

TFrmMONO::TFrmMONO(QWidget *parent) : JanelaFilha(parent)
{
    setObjectName(QStringLiteral("FrmMONO"));
    setWindowTitle(QStringLiteral("NCM Monofásicos"));

    auto *lay = criaLayoutComFaixa(this, QStringLiteral("NCM - MONOFÁSICO"));

    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(12, 10, 12, 12);
    corpo->setSpacing(8);

    // download strip: the two commands, then the progress bar and the status text
    auto *comandos = new QHBoxLayout;
    auto *baixar = criaBotao(this, QStringLiteral("btnBaixar"), QStringLiteral("BAIXAR TABELA DE MONOFÁSICOS"));
    auto *importar = criaBotao(this, QStringLiteral("btnImportarArquivo"), QStringLiteral("IMPORTAR ARQUIVO"));
    importar->setToolTip(QStringLiteral("Importa uma tabela de monofásicos (CSV separado por ;) escolhida no computador"));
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
    m_status->setMinimumWidth(m_status->fontMetrics().horizontalAdvance(
        QStringLiteral("99.999 / 99.999 KB  -  9999,99 KB/s  -  00:00:00")));
    faixa->addWidget(m_progresso, 1);
    faixa->addWidget(m_status, 1);
    corpo->addLayout(faixa);

    // edits: code, EX and group; then the exclusion mark and the validity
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

    // grid and its buttons
    auto *meio = new QHBoxLayout;
    m_modelo = new ModeloMono(this);
    m_grade = new QTableView(this);
    m_grade->setObjectName(QStringLiteral("StringGrid1"));
    m_grade->setAccessibleName(QStringLiteral("Tabela de NCM monofásicos"));
    m_grade->setModel(m_modelo);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setAlternatingRowColors(true);
    m_grade->verticalHeader()->setDefaultSectionSize(22);
    m_grade->verticalHeader()->hide();
    m_grade->setWordWrap(false);
    const int larguras[] = {90, 240, 85, 85, 50, 75, 60};
    for (int c = 0; c < 7; ++c) m_grade->setColumnWidth(c, larguras[c]);
    m_grade->horizontalHeader()->setStretchLastSection(false);
    m_grade->viewport()->installEventFilter(this);
    meio->addWidget(m_grade, 1);
    auto *botoes = new QVBoxLayout;
    auto botao = [&](const char *nome, const QString &texto) {
        auto *b = criaBotao(this, QString::fromLatin1(nome), texto);
        botoes->addWidget(b);
        return b;
    };
    auto *novo = botao("btnNovo", QStringLiteral("NOVO"));
    auto *incluir = botao("btnIncluir", QStringLiteral("INCLUIR"));
    auto *excluir = botao("btnExcluir", QStringLiteral("EXCLUIR"));
    botoes->addStretch();
    meio->addLayout(botoes);
    corpo->addLayout(meio, 1);

    m_qtde = new QLabel(QStringLiteral("QTDE REGISTRO(S):"), this);
    m_qtde->setObjectName(QStringLiteral("lblQtde"));
    corpo->addWidget(m_qtde);
    lay->addLayout(corpo, 1);

    connect(buscar, &QPushButton::clicked, this, [this] { executaAcao([this] { btnBuscarClick(); }); });
    connect(novo, &QPushButton::clicked, this, [this] { executaAcao([this] { btnNovoClick(); }); });
    connect(incluir, &QPushButton::clicked, this, [this] { executaAcao([this] { btnIncluirClick(); }); });
    connect(excluir, &QPushButton::clicked, this, [this] { executaAcao([this] { btnExcluirClick(); }); });
    connect(baixar, &QPushButton::clicked, this, [this] { executaAcao([this] { btnBaixarClick(); }); });
    connect(importar, &QPushButton::clicked, this, [this] { executaAcao([this] { btnImportarArquivoClick(); }); });
    connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &, const QModelIndex &) { StringGrid1Selection(); });
    connect(m_ncm, &QLineEdit::returnPressed, buscar, &QPushButton::click);

    setTabOrder(baixar, importar);
    setTabOrder(importar, m_ncm);
    setTabOrder(m_ncm, buscar);
    setTabOrder(buscar, m_ex);
    setTabOrder(m_ex, m_grupo);
    setTabOrder(m_grupo, m_excluso);
    setTabOrder(m_excluso, m_inicio->edit());
    setTabOrder(m_inicio->edit(), m_termino->edit());
    setTabOrder(m_termino->edit(), m_grade);
    setTabOrder(m_grade, novo);
    setTabOrder(novo, incluir);
    setTabOrder(incluir, excluir);
}

bool TFrmMONO::eventFilter(QObject *obj, QEvent *e)
{
    // GRUPO takes the width the other columns leave, never less than its own
    if (obj == m_grade->viewport() && e->type() == QEvent::Resize) {
        int outras = 0;
        for (int c = 0; c < 7; ++c)
            if (c != 1) outras += m_grade->columnWidth(c);
        m_grade->setColumnWidth(1, qMax(240, m_grade->viewport()->width() - outras));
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
    {
        // a reload selects nothing and keeps the edits and the selected row ID
        const QSignalBlocker bloqueio(m_grade->selectionModel());
        m_modelo->define(std::move(linhas));
        m_grade->setCurrentIndex(QModelIndex());
    }
    m_qtde->setText(QStringLiteral("REGISTRO(S): ") + QString::number(n));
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
        caixaMensagem(QStringLiteral("Informe o NCM."), QStringLiteral("Quiranto 1.0"), Estilo::Erro);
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
    caixaMensagem(QStringLiteral("NCM não encontrado."), CAPTION, Estilo::Erro);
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
        caixaMensagem(p.texto, CAPTION, Estilo::Aviso);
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
                      CAPTION, Estilo::Aviso);
        return;
    }
    caixaMensagem(QStringLiteral("Registro salvo com sucesso."), CAPTION, Estilo::Informacao);
}

void TFrmMONO::btnExcluirClick()
{
    if (m_id == 0) {
        caixaMensagem(QStringLiteral("Selecione na grade o registro a excluir."), CAPTION, Estilo::Aviso);
        return;
    }
    const bool excluiu = mono::exclui(m_id);
    // the edits keep the deleted row's values; saving them again inserts a new row
    m_id = 0;
    carregaCampos();
    if (!excluiu) {
        caixaMensagem(textosTabelas::SELECIONADO_NAO_EXISTE, CAPTION, Estilo::Aviso);
        return;
    }
    caixaMensagem(QStringLiteral("Registro excluído com sucesso."), CAPTION, Estilo::Informacao);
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
