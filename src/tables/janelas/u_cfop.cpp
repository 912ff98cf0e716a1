#include "tables/janelas/u_cfop.h"

#include "base/erro.h"
#include "base/dialogos.h"
#include "janelas/botoes_ui.h"
#include "janelas/janela_tabela_ui.h"
#include "janelas/ordem_tab_ui.h"
#include "base/texto.h"
#include "tables/cfop.h"
#include "tables/textos_tabelas.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmCFOP::TfrmCFOP(QWidget *parent) : JanelaFilha(parent)
{
    QVBoxLayout *corpo = janelaTabela::criaCorpo(this, QStringLiteral("frmCFOP"), QStringLiteral("CFOP"),
                                                 QStringLiteral("CFOP - VENDA - MANUTENÇÃO"));

    auto *topo = new QHBoxLayout;
    auto *campo = new QVBoxLayout;
    auto *rotulo = new QLabel(QStringLiteral("&CFOP"), this);
    m_cfop = new QLineEdit(this);
    m_cfop->setObjectName(QStringLiteral("edtCFOP"));
    m_cfop->setFixedWidth(120);
    rotulo->setBuddy(m_cfop);
    campo->addWidget(rotulo);
    campo->addWidget(m_cfop);
    campo->addStretch();
    topo->addLayout(campo);
    topo->addSpacing(16);
    auto *aviso = new QLabel(QStringLiteral("Atenção os CFOP padrão nunca serão exclusos, \n"
                                            "você poderá incluir novos, caso\n"
                                            "insira um novo CFOP certfique se este CFOP seja de venda."),
                             this);
    aviso->setObjectName(QStringLiteral("lblAviso"));
    aviso->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    topo->addWidget(aviso, 1);
    corpo->addLayout(topo);

    m_grade = new QTableWidget(0, 1, this);
    janelaTabela::configuraGrade(m_grade, QStringLiteral("StringGrid1"), QStringLiteral("Códigos CFOP de venda"));
    m_grade->setHorizontalHeaderLabels({QStringLiteral("CFOP")});
    m_grade->horizontalHeader()->setStretchLastSection(true);
    m_grade->setMinimumWidth(220);
    const janelaTabela::BotoesRegistro botoes = janelaTabela::criaBotoesRegistro(this, QStringLiteral("INCLUIR"));
    corpo->addLayout(janelaTabela::gradeComBotoes(m_grade, botoes), 1);

    m_qtde = janelaTabela::criaContagem(this);
    corpo->addWidget(m_qtde);

    aoClicar(botoes.novo, [this] { btnNovoClick(); });
    aoClicar(botoes.salvar, [this] { btnIncluirClick(); });
    aoClicar(botoes.excluir, [this] { btnExcluirClick(); });
    connect(m_grade, &QTableWidget::itemSelectionChanged, this, [this] { StringGrid1Selection(); });
    connect(m_grade, &QTableWidget::cellClicked, this, [this](int, int) { StringGrid1Selection(); });

    defineOrdemTab({m_cfop, m_grade, botoes.novo, botoes.salvar, botoes.excluir});

    // FormCreate: a window opened on a table without its defaults puts them back
    cfop::garantePadroes();
}

void TfrmCFOP::aviso(const QString &texto)
{
    caixaMensagem(texto, textosTabelas::CAPTION, Estilo::Informacao);
}

void TfrmCFOP::aoMostrar()
{
    executaAcao([this] { carregaCampos(); });
}

void TfrmCFOP::carregaCampos()
{
    const QStringList codigos = cfop::lista();
    // reloading must not copy a row into the edit: it keeps what was typed
    janelaTabela::semSelecao(m_grade, [&] {
        m_grade->clearContents();
        m_grade->setRowCount(int(codigos.size()));
        for (int i = 0; i < codigos.size(); ++i) m_grade->setItem(i, 0, new QTableWidgetItem(codigos[i]));
    });
    m_qtde->setText(janelaTabela::textoContagem(int(codigos.size())));
    m_cfop->setFocus();
}

void TfrmCFOP::StringGrid1Selection()
{
    const int linha = m_grade->currentRow();
    if (linha < 0) return;
    if (const QTableWidgetItem *item = m_grade->item(linha, 0)) m_cfop->setText(item->text());
}

void TfrmCFOP::btnNovoClick()
{
    m_cfop->clear();
    m_cfop->setFocus();
}

void TfrmCFOP::btnIncluirClick()
{
    switch (cfop::inclui(m_cfop->text())) {
    case cfop::Inclusao::Vazio:
        aviso(QStringLiteral("Informe o CFOP."));
        m_cfop->setFocus();
        return;
    case cfop::Inclusao::JaExiste:
        aviso(QStringLiteral("Já existe este CFOP."));
        m_cfop->setFocus();
        return;
    case cfop::Inclusao::Incluido:
        break;
    }
    carregaCampos();
    aviso(QStringLiteral("Registro salvo com sucesso."));
}

void TfrmCFOP::btnExcluirClick()
{
    const QString codigo = m_cfop->text();
    if (texto::vazio(codigo)) {
        aviso(QStringLiteral("Informe o CFOP para excuir ou selecione na grade abaixo."));
        m_cfop->setFocus();
        return;
    }
    bool excluiu = false;
    try {
        excluiu = cfop::exclui(codigo);
        carregaCampos();
    } catch (const Erro &) {
        aviso(QStringLiteral("Não foi possível excluir este registro."));
        return;
    }
    if (!excluiu) {
        aviso(textosTabelas::NADA_ALTERADO + QStringLiteral(" Este CFOP não está na tabela."));
        m_cfop->setFocus();
        return;
    }
    aviso(QStringLiteral("Registro excluído com sucesso."));
}
