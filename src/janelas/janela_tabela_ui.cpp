#include "janelas/janela_tabela_ui.h"

#include "janelas/botoes_ui.h"
#include "janelas/janela_filha_ui.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace janelaTabela {

QVBoxLayout *criaCorpo(JanelaFilha *janela, const QString &nome, const QString &titulo, const QString &faixa)
{
    janela->setObjectName(nome);
    janela->setWindowTitle(titulo);
    QVBoxLayout *lay = criaLayoutComFaixa(janela, faixa);
    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(12, 10, 12, 12);
    corpo->setSpacing(8);
    lay->addLayout(corpo, 1);
    return corpo;
}

FaixaDownload criaFaixaDownload(QWidget *pai, QVBoxLayout *corpo, std::initializer_list<QPushButton *> comandos)
{
    auto *linhaComandos = new QHBoxLayout;
    for (QPushButton *b : comandos) linhaComandos->addWidget(b);
    linhaComandos->addStretch();
    corpo->addLayout(linhaComandos);

    FaixaDownload f;
    f.progresso = new QProgressBar(pai);
    f.progresso->setObjectName(QStringLiteral("ProgressBar1"));
    f.progresso->setAccessibleName(QStringLiteral("Progresso"));
    f.progresso->setRange(0, 1);
    f.progresso->setValue(0);
    f.progresso->setTextVisible(false);
    f.progresso->setMinimumWidth(160);
    f.status = new QLabel(QStringLiteral("STATUS"), pai);
    f.status->setObjectName(QStringLiteral("lblStatus"));
    f.status->setWordWrap(true);
    f.status->setMinimumWidth(
        f.status->fontMetrics().horizontalAdvance(QStringLiteral("99.999 / 99.999 KB  -  9999,99 KB/s  -  00:00:00")));
    auto *linhaProgresso = new QHBoxLayout;
    linhaProgresso->addWidget(f.progresso, 1);
    linhaProgresso->addWidget(f.status, 2);
    corpo->addLayout(linhaProgresso);
    return f;
}

void configuraGrade(QTableView *grade, const QString &nome, const QString &nomeAcessivel)
{
    grade->setObjectName(nome);
    grade->setAccessibleName(nomeAcessivel);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setAlternatingRowColors(true);
    grade->setWordWrap(false);
    grade->verticalHeader()->hide();
    grade->verticalHeader()->setDefaultSectionSize(22);
}

BotoesRegistro criaBotoesRegistro(QWidget *pai, const QString &textoSalvar)
{
    BotoesRegistro b;
    b.novo = criaBotao(pai, QStringLiteral("btnNovo"), QStringLiteral("NOVO"));
    const QString nomeSalvar = QStringLiteral("btn") + textoSalvar.left(1) + textoSalvar.mid(1).toLower();
    b.salvar = criaBotao(pai, nomeSalvar, textoSalvar);
    b.excluir = criaBotao(pai, QStringLiteral("btnExcluir"), QStringLiteral("EXCLUIR"));
    return b;
}

QHBoxLayout *gradeComBotoes(QTableView *grade, const BotoesRegistro &botoes, QWidget *aoLado)
{
    auto *meio = new QHBoxLayout;
    meio->addWidget(grade, aoLado ? 0 : 1);
    auto *coluna = new QVBoxLayout;
    for (QPushButton *b : {botoes.novo, botoes.salvar, botoes.excluir}) coluna->addWidget(b);
    coluna->addStretch();
    meio->addLayout(coluna);
    if (aoLado) meio->addWidget(aoLado, 1);
    return meio;
}

QLabel *criaContagem(QWidget *pai)
{
    auto *l = new QLabel(QStringLiteral("QTDE REGISTRO(S):"), pai);
    l->setObjectName(QStringLiteral("lblQtde"));
    return l;
}

QString textoContagem(int registros) { return QStringLiteral("REGISTRO(S): ") + QString::number(registros); }

void semSelecao(QTableView *grade, const std::function<void()> &carrega)
{
    const QSignalBlocker bloqueio(grade->selectionModel());
    carrega();
    grade->setCurrentIndex(QModelIndex());
}

}
