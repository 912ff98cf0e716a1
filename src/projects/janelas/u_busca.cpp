#include "projects/janelas/u_busca.h"

#include "base/dialogos.h"
#include "janelas/estilo_janelas_ui.h"
#include "base/formatos.h"
#include "janelas/maiusculas_ui.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

TFrmBusca::TFrmBusca(ProjetoAtual &projeto, QWidget *parent) : DialogoModal(parent), m_atual(projeto)
{
    setObjectName(QStringLiteral("FrmBusca"));
    setWindowTitle(QStringLiteral("Buscar Projeto"));

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(6);

    auto *linha = new QHBoxLayout;
    linha->setContentsMargins(10, 10, 10, 0);
    auto *rotulo = new QLabel(QStringLiteral("&TÍTULO"), this);
    m_titulo = new QLineEdit(this);
    m_titulo->setObjectName(QStringLiteral("edtTitulo"));
    m_titulo->setPlaceholderText(QStringLiteral("[DIGITE AQUI!]"));
    ligaMaiusculas(m_titulo);
    rotulo->setBuddy(m_titulo);
    auto *buscar = new QPushButton(QStringLiteral("BUSCAR"), this);
    buscar->setObjectName(QStringLiteral("btnBuscar"));
    buscar->setDefault(true);
    linha->addWidget(rotulo);
    linha->addWidget(m_titulo, 1);
    linha->addWidget(buscar);
    lay->addLayout(linha);

    m_grade = new QTableWidget(0, 4, this);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->setAccessibleName(QStringLiteral("Projetos encontrados"));
    m_grade->setHorizontalHeaderLabels({QStringLiteral("PROJ"), QStringLiteral("TITULO"),
                                        QStringLiteral("REQUERIDO"), QStringLiteral("DATA/HORA")});
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->verticalHeader()->setVisible(false);
    m_grade->setAlternatingRowColors(true);
    m_grade->setWordWrap(false);
    auto *cab = m_grade->horizontalHeader();
    cab->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    cab->setSectionResizeMode(1, QHeaderView::Stretch);
    cab->setSectionResizeMode(2, QHeaderView::Interactive);
    cab->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    m_grade->setColumnWidth(2, 200);
    auto *margemGrade = new QVBoxLayout;
    margemGrade->setContentsMargins(10, 0, 10, 0);
    margemGrade->addWidget(m_grade, 1);
    lay->addLayout(margemGrade, 1);

    auto *rodape = new QHBoxLayout;
    rodape->setContentsMargins(10, 0, 10, 0);
    rodape->addStretch();
    auto *seleciona = new QPushButton(QStringLiteral("SELECIONA"), this);
    seleciona->setObjectName(QStringLiteral("btnSeleciona"));
    seleciona->setAutoDefault(false);
    rodape->addWidget(seleciona);
    lay->addLayout(rodape);

    auto *barra = new QStatusBar(this);
    barra->setObjectName(QStringLiteral("StatusBar1"));
    barra->setSizeGripEnabled(false);
    m_registros = new QLabel(QStringLiteral("Registro(s):"), barra);
    m_registros->setObjectName(QStringLiteral("stRegistros"));
    barra->addWidget(m_registros, 1);
    lay->addWidget(barra);

    connect(buscar, &QPushButton::clicked, this, [this] { executaAcao([this] { btnBuscarClick(); }); });
    connect(seleciona, &QPushButton::clicked, this, [this] { executaAcao([this] { btnSelecionaClick(); }); });
    // a double click anywhere on the grid chooses, as "SELECIONA" does, also on
    // an empty grid
    m_grade->viewport()->installEventFilter(this);

    setTabOrder(m_titulo, buscar);
    setTabOrder(buscar, m_grade);
    setTabOrder(m_grade, seleciona);
    m_titulo->setFocus();
    resize(720, 420);
}

bool TFrmBusca::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == m_grade->viewport() && e->type() == QEvent::MouseButtonDblClick)
        executaAcao([this] { btnSelecionaClick(); });
    return QDialog::eventFilter(obj, e);
}

void TFrmBusca::btnBuscarClick()
{
    m_buscou = false;
    m_linhas = projetos::busca(m_titulo->text());
    m_buscou = true;

    m_grade->clearContents();
    m_grade->setRowCount(int(m_linhas.size()));
    for (int i = 0; i < m_linhas.size(); ++i) {
        const projetos::Projeto &p = m_linhas[i];
        auto *id = new QTableWidgetItem(QString::number(p.id));
        id->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grade->setItem(i, 0, id);
        m_grade->setItem(i, 1, new QTableWidgetItem(p.titulo));
        m_grade->setItem(i, 2, new QTableWidgetItem(p.requerido));
        m_grade->setItem(i, 3, new QTableWidgetItem(formatos::dataHoraBanco(p.dataInc)));
    }
    // as in a freshly opened result, the cursor stands on the first row
    if (!m_linhas.isEmpty()) m_grade->selectRow(0);
    m_registros->setText(QStringLiteral("Registro(s):") + QString::number(m_linhas.size()));
}

void TFrmBusca::btnSelecionaClick()
{
    if (!m_buscou) return;
    if (m_linhas.isEmpty()) {
        mensagemSimples(QStringLiteral("Nenhum registro selecionado, caso não tenha: Cadastre uma nova perícia"));
        return;
    }
    int linha = m_grade->currentRow();
    if (linha < 0 || linha >= m_linhas.size()) linha = 0;
    const projetos::Projeto &p = m_linhas[linha];
    m_resultado = {true, p.id, p.titulo};
    m_atual.tornaCorrente(p.id, p.tipoCalculo);
    m_buscou = false;
    m_linhas.clear();
    accept();
}
