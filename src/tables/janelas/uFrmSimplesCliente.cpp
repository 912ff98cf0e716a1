#include "tables/janelas/uFrmSimplesCliente.h"

#include "base/dialogos.h"
#include "base/erro.h"
#include "janelas/botoes_ui.h"
#include "janelas/janela_tabela_ui.h"
#include "janelas/ordem_tab_ui.h"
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
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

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
    QVBoxLayout *corpo = janelaTabela::criaCorpo(this, QStringLiteral("FrmSimplesCliente"),
                                                 QStringLiteral("Alíquotas PIS/COFINS"),
                                                 QStringLiteral("ALÍQUOTAS PIS/COFINS MENSAL"));
    corpo->addLayout(montaEntrada());
    montaComandos(corpo);
    corpo->addLayout(montaProgresso());
    montaLista(corpo);
    ligaComandos();
}

// Month, year, the two rates and the calculator, left to right.
QLayout *TFrmSimplesCliente::montaEntrada()
{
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
    m_calculadora = new QToolButton(this);
    m_calculadora->setObjectName(QStringLiteral("btnCalculadora"));
    m_calculadora->setIcon(iconeCalculadora());
    m_calculadora->setIconSize(QSize(28, 28));
    m_calculadora->setToolTip(QStringLiteral("Calculadora do Simples"));
    m_calculadora->setAccessibleName(QStringLiteral("Calculadora do Simples"));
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
    entrada->addWidget(m_calculadora, 1, 4, Qt::AlignVCenter);
    entrada->setColumnStretch(5, 1);
    return entrada;
}

// NOVO, SALVAR, EXCLUIR; under them, on a row of their own so their captions show
// whole in the main window's default size, the imports of RBT12.
void TFrmSimplesCliente::montaComandos(QVBoxLayout *corpo)
{
    m_botoes = janelaTabela::criaBotoesRegistro(this, QStringLiteral("SALVAR"));
    m_extratos = criaBotao(this, QStringLiteral("btnImportarExtratos"), QStringLiteral("IMPORTAR EXTRATOS PGDAS-D"));
    auto *menu = new QMenu(m_extratos);
    m_arquivosPdf = menu->addAction(QStringLiteral("Arquivos PDF..."));
    m_arquivosPdf->setObjectName(QStringLiteral("actArquivosPdf"));
    m_pastaExtratos = menu->addAction(QStringLiteral("Pasta de extratos..."));
    m_pastaExtratos->setObjectName(QStringLiteral("actPastaExtratos"));
    m_extratos->setMenu(menu);
    m_colarRbt12 = criaBotao(this, QStringLiteral("btnColarRbt12"), QStringLiteral("COLAR RBT12"));
    auto *registro = new QHBoxLayout;
    for (QPushButton *b : {m_botoes.novo, m_botoes.salvar, m_botoes.excluir}) registro->addWidget(b);
    registro->addStretch();
    corpo->addLayout(registro);
    auto *importacoes = new QHBoxLayout;
    importacoes->addWidget(m_extratos);
    importacoes->addWidget(m_colarRbt12);
    importacoes->addStretch();
    corpo->addLayout(importacoes);
}

// Progress of an import of extracts, shown only while one runs.
QLayout *TFrmSimplesCliente::montaProgresso()
{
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
    return progresso;
}

// The list, every column in view at the main window's default size, and its notes.
void TFrmSimplesCliente::montaLista(QVBoxLayout *corpo)
{
    m_lista = new QTableWidget(0, 8, this);
    janelaTabela::configuraGrade(m_lista, QStringLiteral("ListView1"), QStringLiteral("Alíquotas mensais do projeto"));
    m_lista->setHorizontalHeaderLabels({QStringLiteral("MÊS"), QStringLiteral("ANO"), QStringLiteral("COFINS%"),
                                        QStringLiteral("PIS%"), QStringLiteral("TOTAL%"), QStringLiteral("ID"),
                                        QStringLiteral("RBT12"), QStringLiteral("ORIGEM")});
    m_lista->setColumnHidden(ID, true);
    for (int c : {COFINS, PIS, TOTAL, RBT12})
        m_lista->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int larguras[] = {50, 60, 85, 85, 85, 0, 130, 120};
    for (int c = 0; c < 8; ++c)
        if (c != ID) m_lista->setColumnWidth(c, larguras[c]);
    corpo->addWidget(m_lista, 1);

    for (const QString &nota : {QStringLiteral("*Obs: Cálculos para empresas que estão enquadradas no ANEXO I DO SIMPLES NACIONAL"),
                                QStringLiteral("*Consulte o extrato do simples nacional do mês de referência - Faturamento Bruto "
                                               "Variável {RBT12}")}) {
        auto *n = new QLabel(nota, this);
        n->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
        n->setWordWrap(true);
        corpo->addWidget(n);
    }
}

void TFrmSimplesCliente::ligaComandos()
{
    aoClicar(m_botoes.novo, [this] { btnNovoClick(); });
    aoClicar(m_botoes.salvar, [this] { btnSalvarClick(); });
    aoClicar(m_botoes.excluir, [this] { btnExcluirClick(); });
    aoClicar(m_calculadora, [this] { btnCalculadoraClick(); });
    connect(m_arquivosPdf, &QAction::triggered, this, [this] { executaAcao([this] { actArquivosPdfClick(); }); });
    connect(m_pastaExtratos, &QAction::triggered, this, [this] { executaAcao([this] { actPastaExtratosClick(); }); });
    aoClicar(m_colarRbt12, [this] { btnColarRbt12Click(); });
    connect(m_lista, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) { ListView1SelectItem(); });
    defineOrdemTab({m_mes, m_ano, m_cofins, m_pis, m_calculadora, m_botoes.novo, m_botoes.salvar, m_botoes.excluir,
                    m_extratos, m_colarRbt12, m_lista});
}

void TFrmSimplesCliente::aoMostrar()
{
    executaAcao([this] { carregaCampos(); });
}

void TFrmSimplesCliente::carregaCampos()
{
    const QList<aliquotas::Linha> linhas = aliquotas::lista(m_projeto.projeto());
    // a reload selects nothing: the entry controls and the selected row ID stay
    janelaTabela::semSelecao(m_lista, [&] { poeLinhas(linhas); });
}

void TFrmSimplesCliente::poeLinhas(const QList<aliquotas::Linha> &linhas)
{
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
        caixaMensagem(aliquotas::mensagem(r), textosTabelas::CAPTION_PERIODO, Estilo::Informacao);
        m_mes->setFocus();
        return;
    case aliquotas::Resultado::SemAno:
    case aliquotas::Resultado::AnoInvalido:
    case aliquotas::Resultado::PeriodoExiste:
        caixaMensagem(aliquotas::mensagem(r), textosTabelas::CAPTION_PERIODO, Estilo::Informacao);
        m_ano->setFocus();
        return;
    case aliquotas::Resultado::NadaAlterado:
        // the row went away meanwhile: the entries stay, and the next SALVAR inserts them
        m_id = 0;
        carregaCampos();
        caixaMensagem(aliquotas::mensagem(r) + QStringLiteral(" Clique em SALVAR para gravá-lo como novo."),
                      textosTabelas::CAPTION_PERIODO, Estilo::Aviso);
        return;
    case aliquotas::Resultado::Salvo:
        break;
    }
    carregaCampos();
    caixaMensagem(QStringLiteral("Registro salvo com sucesso."), textosTabelas::CAPTION, Estilo::Informacao);
}

void TFrmSimplesCliente::btnExcluirClick()
{
    if (m_id == 0) {
        caixaMensagem(QStringLiteral("Selecione na lista o registro a excluir."), textosTabelas::CAPTION_PERIODO, Estilo::Aviso);
        return;
    }
    const bool excluiu = aliquotas::exclui(m_id);
    carregaCampos();
    m_id = 0;
    if (!excluiu) {
        caixaMensagem(textosTabelas::SELECIONADO_NAO_EXISTE, textosTabelas::CAPTION_PERIODO, Estilo::Aviso);
        return;
    }
    caixaMensagem(QStringLiteral("Registro excluído com sucesso."), textosTabelas::CAPTION, Estilo::Informacao);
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
