#include "tables/janelas/u_cfop.h"

#include "base/erro.h"
#include "base/dialogos.h"
#include "janelas/botoes_ui.h"
#include "base/texto.h"
#include "tables/cfop.h"
#include "tables/textos_tabelas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QString CAPTION = QStringLiteral("Quirantor 1.0");
}

TfrmCFOP::TfrmCFOP(QWidget *parent) : JanelaFilha(parent)
{
    setObjectName(QStringLiteral("frmCFOP"));
    setWindowTitle(QStringLiteral("CFOP"));

    auto *lay = criaLayoutComFaixa(this, QStringLiteral("CFOP - VENDA - MANUTENÇÃO"));

    auto *corpo = new QGridLayout;
    corpo->setContentsMargins(12, 10, 12, 12);
    corpo->setHorizontalSpacing(12);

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
    corpo->addLayout(topo, 0, 0, 1, 2);

    m_grade = new QTableWidget(0, 1, this);
    m_grade->setObjectName(QStringLiteral("StringGrid1"));
    m_grade->setAccessibleName(QStringLiteral("Códigos CFOP de venda"));
    m_grade->setHorizontalHeaderLabels({QStringLiteral("CFOP")});
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->horizontalHeader()->setStretchLastSection(true);
    m_grade->verticalHeader()->setDefaultSectionSize(22);
    m_grade->setMinimumWidth(220);
    corpo->addWidget(m_grade, 1, 0);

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
    corpo->addLayout(botoes, 1, 1);

    m_qtde = new QLabel(QStringLiteral("QTDE REGISTRO(S):"), this);
    m_qtde->setObjectName(QStringLiteral("lblQtde"));
    corpo->addWidget(m_qtde, 2, 0, 1, 2);
    corpo->setColumnStretch(0, 1);
    corpo->setRowStretch(1, 1);
    lay->addLayout(corpo, 1);

    connect(novo, &QPushButton::clicked, this, [this] { executaAcao([this] { btnNovoClick(); }); });
    connect(incluir, &QPushButton::clicked, this, [this] { executaAcao([this] { btnIncluirClick(); }); });
    connect(excluir, &QPushButton::clicked, this, [this] { executaAcao([this] { btnExcluirClick(); }); });
    connect(m_grade, &QTableWidget::itemSelectionChanged, this, [this] { StringGrid1Selection(); });
    connect(m_grade, &QTableWidget::cellClicked, this, [this](int, int) { StringGrid1Selection(); });

    setTabOrder(m_cfop, m_grade);
    setTabOrder(m_grade, novo);
    setTabOrder(novo, incluir);
    setTabOrder(incluir, excluir);

    // FormCreate: a window opened on a table without its defaults puts them back
    cfop::garantePadroes();
}

void TfrmCFOP::aviso(const QString &texto)
{
    caixaMensagem(texto, CAPTION, Estilo::Informacao);
}

void TfrmCFOP::aoMostrar()
{
    executaAcao([this] { carregaCampos(); });
}

void TfrmCFOP::carregaCampos()
{
    const QStringList codigos = cfop::lista();
    {
        // reloading must not copy a row into the edit: it keeps what was typed
        const QSignalBlocker bloqueio(m_grade);
        m_grade->clearContents();
        m_grade->setRowCount(int(codigos.size()));
        for (int i = 0; i < codigos.size(); ++i) m_grade->setItem(i, 0, new QTableWidgetItem(codigos[i]));
        m_grade->clearSelection();
        m_grade->setCurrentCell(-1, -1);
    }
    m_qtde->setText(QStringLiteral("REGISTRO(S): ") + QString::number(codigos.size()));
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
