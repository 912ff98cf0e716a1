#include "tables/janelas/uFrmSimplesCliente.h"

#include "base/dialogos.h"
#include "base/erro.h"
#include "janelas/botoes_ui.h"
#include "base/formatos.h"
#include "tables/aliquotas.h"
#include "tables/textos_tabelas.h"
#include "janelas/edit_numerico_ui.h"
#include "tables/janelas/u_calculadora.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString CAPTION_AVISO = QStringLiteral("Quirantor 0.1");
const QString CAPTION = QStringLiteral("Quirantor 1.0");

enum Coluna { MES, ANO, COFINS, PIS, TOTAL, ID, RBT12, ORIGEM };

// A small calculator drawn in code for the picture button.
QIcon iconeCalculadora()
{
    QPixmap p(28, 28);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0x1e, 0x3a, 0x5e), 1.5));
    g.setBrush(QColor(0x3b, 0x7d, 0xc4));
    g.drawRoundedRect(QRectF(4.5, 1.5, 19, 25), 3, 3);
    g.setBrush(QColor(0xd8, 0xf0, 0xd0));
    g.drawRect(QRectF(7.5, 4.5, 13, 6));
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::white);
    for (int l = 0; l < 3; ++l)
        for (int c = 0; c < 3; ++c) g.drawRect(QRectF(7.5 + c * 4.5, 13 + l * 4.2, 3.2, 3));
    return QIcon(p);
}

QComboBox *combo(const char *nome, const QStringList &itens, QWidget *pai)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(itens);
    c->setCurrentIndex(-1);
    c->setEditText(QString());
    return c;
}

}

TFrmSimplesCliente::TFrmSimplesCliente(const ProjetoAtual &projeto, QWidget *parent)
    : JanelaFilha(parent), m_projeto(projeto)
{
    setObjectName(QStringLiteral("FrmSimplesCliente"));
    setWindowTitle(QStringLiteral("Alíquotas PIS/COFINS"));

    auto *lay = criaLayoutComFaixa(this, QStringLiteral("ALÍQUOTAS PIS/COFINS MENSAL"));
    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(12, 10, 12, 12);
    corpo->setSpacing(8);

    // entry row
    QStringList meses, anos;
    for (int m = 1; m <= 12; ++m) meses << QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    for (int a = 2020; a <= 2030; ++a) anos << QString::number(a);
    anos << QString();
    auto *entrada = new QGridLayout;
    entrada->setHorizontalSpacing(12);
    entrada->setVerticalSpacing(2);
    m_mes = combo("cmbMes", meses, this);
    m_mes->setFixedWidth(80);
    m_ano = combo("cmbAno", anos, this);
    m_ano->setFixedWidth(100);
    m_cofins = new EditNumerico(this);
    m_cofins->setObjectName(QStringLiteral("edtCofins"));
    m_cofins->setFixedWidth(110);
    m_pis = new EditNumerico(this);
    m_pis->setObjectName(QStringLiteral("edtPis"));
    m_pis->setFixedWidth(110);
    auto *calc = new QToolButton(this);
    calc->setObjectName(QStringLiteral("btnCalculadora"));
    calc->setIcon(iconeCalculadora());
    calc->setIconSize(QSize(28, 28));
    calc->setToolTip(QStringLiteral("Calculadora do Simples"));
    calc->setAccessibleName(QStringLiteral("Calculadora do Simples"));
    const QList<QPair<QString, QWidget *>> campos = {{QStringLiteral("&MÊS"), m_mes},
                                                     {QStringLiteral("&ANO"), m_ano},
                                                     {QStringLiteral("&COFINS%"), m_cofins},
                                                     {QStringLiteral("&PIS%"), m_pis}};
    for (int i = 0; i < campos.size(); ++i) {
        auto *r = new QLabel(campos[i].first, this);
        r->setBuddy(campos[i].second);
        entrada->addWidget(r, 0, i);
        entrada->addWidget(campos[i].second, 1, i);
    }
    entrada->addWidget(calc, 1, 4, Qt::AlignVCenter);
    entrada->setColumnStretch(5, 1);
    corpo->addLayout(entrada);

    // button row
    auto *botoes = new QHBoxLayout;
    auto botao = [&](const char *nome, const QString &texto) {
        return criaBotao(this, QString::fromLatin1(nome), texto);
    };
    auto *novo = botao("btnNovo", QStringLiteral("NOVO"));
    auto *salvar = botao("btnSalvar", QStringLiteral("SALVAR"));
    auto *excluir = botao("btnExcluir", QStringLiteral("EXCLUIR"));
    auto *extratos = botao("btnImportarExtratos", QStringLiteral("IMPORTAR EXTRATOS PGDAS-D"));
    auto *menu = new QMenu(extratos);
    QAction *arquivos = menu->addAction(QStringLiteral("Arquivos PDF..."));
    arquivos->setObjectName(QStringLiteral("actArquivosPdf"));
    QAction *pasta = menu->addAction(QStringLiteral("Pasta de extratos..."));
    pasta->setObjectName(QStringLiteral("actPastaExtratos"));
    extratos->setMenu(menu);
    auto *colar = botao("btnColarRbt12", QStringLiteral("COLAR RBT12"));
    botoes->addWidget(novo);
    botoes->addWidget(salvar);
    botoes->addWidget(excluir);
    botoes->addStretch();
    corpo->addLayout(botoes);
    // the imports of RBT12 on a row of their own, so their captions show whole
    // in the main window's default size
    auto *importacoes = new QHBoxLayout;
    importacoes->addWidget(extratos);
    importacoes->addWidget(colar);
    importacoes->addStretch();
    corpo->addLayout(importacoes);

    // progress of an import of extracts, shown only while one runs
    auto *progresso = new QHBoxLayout;
    m_progresso = new QProgressBar(this);
    m_progresso->setObjectName(QStringLiteral("pbExtratos"));
    m_progresso->setAccessibleName(QStringLiteral("Progresso da leitura dos extratos"));
    m_progresso->setFixedHeight(14);
    m_progresso->setTextVisible(false);
    m_lidos = new QLabel(this);
    m_lidos->setObjectName(QStringLiteral("lblExtratosLidos"));
    progresso->addWidget(m_progresso, 1);
    progresso->addWidget(m_lidos);
    m_progresso->hide();
    m_lidos->hide();
    corpo->addLayout(progresso);

    // the list
    m_lista = new QTableWidget(0, 8, this);
    m_lista->setObjectName(QStringLiteral("ListView1"));
    m_lista->setAccessibleName(QStringLiteral("Alíquotas mensais do projeto"));
    m_lista->setHorizontalHeaderLabels({QStringLiteral("MÊS"), QStringLiteral("ANO"), QStringLiteral("COFINS%"),
                                        QStringLiteral("PIS%"), QStringLiteral("TOTAL%"), QStringLiteral("ID"),
                                        QStringLiteral("RBT12"), QStringLiteral("ORIGEM")});
    m_lista->setColumnHidden(ID, true);
    m_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lista->setShowGrid(true);
    m_lista->verticalHeader()->hide();
    m_lista->verticalHeader()->setDefaultSectionSize(22);
    for (int c : {COFINS, PIS, TOTAL, RBT12})
        m_lista->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // every column in view at the main window's default size
    const int larguras[] = {50, 60, 85, 85, 85, 0, 130, 120};
    for (int c = 0; c < 8; ++c)
        if (c != ID) m_lista->setColumnWidth(c, larguras[c]);
    m_lista->horizontalHeader()->setStretchLastSection(false);
    corpo->addWidget(m_lista, 1);

    for (const QString &nota : {QStringLiteral("*Obs: Cálculos para empresas que estão enquadradas no ANEXO I DO SIMPLES NACIONAL"),
                                QStringLiteral("*Consulte o extrato do simples nacional do mês de referência - Faturamento Bruto "
                                               "Variável {RBT12}")}) {
        auto *n = new QLabel(nota, this);
        n->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
        n->setWordWrap(true);
        corpo->addWidget(n);
    }
    lay->addLayout(corpo, 1);

    connect(novo, &QPushButton::clicked, this, [this] { executaAcao([this] { btnNovoClick(); }); });
    connect(salvar, &QPushButton::clicked, this, [this] { executaAcao([this] { btnSalvarClick(); }); });
    connect(excluir, &QPushButton::clicked, this, [this] { executaAcao([this] { btnExcluirClick(); }); });
    connect(calc, &QToolButton::clicked, this, [this] { executaAcao([this] { btnCalculadoraClick(); }); });
    connect(arquivos, &QAction::triggered, this, [this] { executaAcao([this] { actArquivosPdfClick(); }); });
    connect(pasta, &QAction::triggered, this, [this] { executaAcao([this] { actPastaExtratosClick(); }); });
    connect(colar, &QPushButton::clicked, this, [this] { executaAcao([this] { btnColarRbt12Click(); }); });
    connect(m_lista, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) { ListView1SelectItem(); });

    setTabOrder(m_mes, m_ano);
    setTabOrder(m_ano, m_cofins);
    setTabOrder(m_cofins, m_pis);
    setTabOrder(m_pis, calc);
    setTabOrder(calc, novo);
    setTabOrder(novo, salvar);
    setTabOrder(salvar, excluir);
    setTabOrder(excluir, extratos);
    setTabOrder(extratos, colar);
    setTabOrder(colar, m_lista);
}

void TFrmSimplesCliente::aoMostrar()
{
    executaAcao([this] { carregaCampos(); });
}

void TFrmSimplesCliente::carregaCampos()
{
    const QList<aliquotas::Linha> linhas = aliquotas::lista(m_projeto.projeto());
    // a reload selects nothing: the entry controls and the selected row ID stay
    const QSignalBlocker bloqueio(m_lista);
    m_lista->clearContents();
    m_lista->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        const aliquotas::Linha &l = linhas[i];
        const QStringList textos = {l.mes, l.ano, l.cofins, l.pis, l.total, QString::number(l.id), l.rbt12, l.origem};
        for (int c = 0; c < textos.size(); ++c) {
            auto *item = new QTableWidgetItem(textos[c]);
            if (c == COFINS || c == PIS || c == TOTAL || c == RBT12)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_lista->setItem(i, c, item);
        }
    }
    m_lista->setCurrentCell(-1, -1);
    m_lista->clearSelection();
}

void TFrmSimplesCliente::ListView1SelectItem()
{
    const int linha = m_lista->currentRow();
    if (linha < 0 || !m_lista->item(linha, ID)) return;
    m_mes->setEditText(m_lista->item(linha, MES)->text());
    m_ano->setEditText(m_lista->item(linha, ANO)->text());
    m_cofins->setText(m_lista->item(linha, COFINS)->text());
    m_pis->setText(m_lista->item(linha, PIS)->text());
    m_id = m_lista->item(linha, ID)->text().toLongLong();
}

void TFrmSimplesCliente::btnNovoClick()
{
    m_mes->setCurrentIndex(-1);
    m_mes->setEditText(QString());
    m_ano->setCurrentIndex(-1);
    m_ano->setEditText(QString());
    m_cofins->clear();
    m_pis->clear();
    m_id = 0;
    m_mes->setFocus();
}

void TFrmSimplesCliente::btnSalvarClick()
{
    if (!m_projeto.temProjeto()) {
        mensagemSimples(QStringLiteral("Não existe projeto selecionado"));
        return;
    }
    const auto pis = m_pis->valor();
    const auto cofins = m_cofins->valor();
    if (!pis) throw ErroConversao(QStringLiteral("\"%1\" não é um PIS% válido").arg(m_pis->text()));
    if (!cofins) throw ErroConversao(QStringLiteral("\"%1\" não é um COFINS% válido").arg(m_cofins->text()));
    const aliquotas::Resultado r = aliquotas::salva(m_projeto.projeto(), m_id, m_mes->currentText(),
                                                    m_ano->currentText(), *pis, *cofins);
    switch (r) {
    case aliquotas::Resultado::SemMes:
    case aliquotas::Resultado::MesInvalido:
        caixaMensagem(aliquotas::mensagem(r), CAPTION_AVISO, Estilo::Informacao);
        m_mes->setFocus();
        return;
    case aliquotas::Resultado::SemAno:
    case aliquotas::Resultado::AnoInvalido:
    case aliquotas::Resultado::PeriodoExiste:
        caixaMensagem(aliquotas::mensagem(r), CAPTION_AVISO, Estilo::Informacao);
        m_ano->setFocus();
        return;
    case aliquotas::Resultado::NadaAlterado:
        // the row went away meanwhile: the entries stay, and the next SALVAR inserts them
        m_id = 0;
        carregaCampos();
        caixaMensagem(aliquotas::mensagem(r) + QStringLiteral(" Clique em SALVAR para gravá-lo como novo."),
                      CAPTION_AVISO, Estilo::Aviso);
        return;
    case aliquotas::Resultado::Salvo:
        break;
    }
    carregaCampos();
    caixaMensagem(QStringLiteral("Registro salvo com sucesso."), CAPTION, Estilo::Informacao);
}

void TFrmSimplesCliente::btnExcluirClick()
{
    if (m_id == 0) {
        caixaMensagem(QStringLiteral("Selecione na lista o registro a excluir."), CAPTION_AVISO, Estilo::Aviso);
        return;
    }
    const bool excluiu = aliquotas::exclui(m_id);
    carregaCampos();
    m_id = 0;
    if (!excluiu) {
        caixaMensagem(textosTabelas::SELECIONADO_NAO_EXISTE, CAPTION_AVISO, Estilo::Aviso);
        return;
    }
    caixaMensagem(QStringLiteral("Registro excluído com sucesso."), CAPTION, Estilo::Informacao);
}

void TFrmSimplesCliente::btnCalculadoraClick()
{
    const ResultadoCalculadora r = abreCalculadora(this);
    // nothing is saved: the user saves with SALVAR
    auto poe = [](EditNumerico *edit, Decimal v) { edit->setText(formatos::formata(QStringLiteral("###0.00"), v)); };
    if (r.colou2018) {
        poe(m_pis, r.pis2018);
        poe(m_cofins, r.cofins2018);
    }
    if (r.colou2012) {
        poe(m_pis, r.pis2012);
        poe(m_cofins, r.cofins2012);
    }
}
