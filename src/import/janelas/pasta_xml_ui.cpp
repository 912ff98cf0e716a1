#include "import/janelas/pasta_xml_ui.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

CaixaPasta criaCaixaPasta(QWidget *pai, const QString &nomeProgresso)
{
    CaixaPasta c;
    c.rotulo = new QLabel(QStringLiteral("LOCALIZAÇÃO DA PASTA"), pai);
    c.rotulo->setStyleSheet(QStringLiteral("font-weight: bold;"));
    c.pasta = new QLineEdit(pai);
    c.pasta->setObjectName(QStringLiteral("DirectoryEdit1"));
    c.pasta->setMinimumWidth(180);
    c.rotulo->setBuddy(c.pasta);
    c.escolhe = new QToolButton(pai);
    c.escolhe->setObjectName(QStringLiteral("DirectoryEdit1Botao"));
    c.escolhe->setText(QStringLiteral("..."));
    c.escolhe->setToolTip(QStringLiteral("Escolher pasta"));
    c.escolhe->setAccessibleName(QStringLiteral("Escolher pasta"));
    c.progresso = new QProgressBar(pai);
    c.progresso->setObjectName(QStringLiteral("pba"));
    c.progresso->setAccessibleName(nomeProgresso);
    c.progresso->setTextVisible(false);
    c.progresso->setRange(0, 100);
    c.progresso->setValue(0);
    c.progresso->setFixedSize(90, 14);
    return c;
}

QCheckBox *criaOpcao(QWidget *pai, const QString &nome, const QString &texto, const QString &dica)
{
    auto *c = new QCheckBox(texto, pai);
    c->setObjectName(nome);
    c->setToolTip(dica);
    return c;
}

QGridLayout *CaixaPasta::dispoe(QWidget *comando, std::initializer_list<QWidget *> opcoes) const
{
    auto *grade = new QGridLayout;
    grade->setHorizontalSpacing(6);
    grade->setVerticalSpacing(2);
    grade->addWidget(rotulo, 0, 0);
    grade->addWidget(pasta, 0, 1);
    grade->addWidget(escolhe, 0, 2);
    grade->addWidget(comando, 0, 3);
    grade->addWidget(progresso, 0, 4);
    auto *linha = new QHBoxLayout;
    linha->setSpacing(16);
    for (QWidget *o : opcoes) linha->addWidget(o);
    linha->addStretch(1);
    grade->addLayout(linha, 1, 1, 1, 4);
    grade->setColumnStretch(1, 1);
    return grade;
}

void configuraListaLonga(QTableView *v)
{
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setShowGrid(true);
    v->setWordWrap(false);
    v->verticalHeader()->hide();
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->verticalHeader()->setDefaultSectionSize(v->fontMetrics().height() + 6);
    v->horizontalHeader()->setHighlightSections(false);
}

QTableView *criaListaRotulada(QWidget *pai, QVBoxLayout *corpo, const QString &rotulo, const QString &nome,
                              QAbstractItemModel *modelo, bool negrito)
{
    auto *r = new QLabel(rotulo, pai);
    r->setStyleSheet(QStringLiteral("font-weight: bold;"));
    corpo->addWidget(r);
    auto *v = new QTableView(pai);
    v->setObjectName(nome);
    r->setBuddy(v);
    if (negrito) {
        QFont f = v->font();
        f.setBold(true);
        v->setFont(f);
    }
    v->setModel(modelo);
    configuraListaLonga(v);
    return v;
}
