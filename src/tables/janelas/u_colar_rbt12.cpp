#include "tables/janelas/u_colar_rbt12.h"

#include "base/competencia.h"
#include "base/dialogos.h"
#include "base/formatos.h"
#include "janelas/botoes_ui.h"
#include "tables/textos_tabelas.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString numero(Decimal d) { return formatos::formata(QStringLiteral("#,##0.00"), d); }

QString situacao(const pgdas::Acao &a)
{
    if (a.tipo == pgdas::Acao::MantemExtrato) return QStringLiteral("tem extrato importado: fica o RBT12 do extrato");
    if (!a.partilha) return QStringLiteral("RBT12 fora das faixas do Anexo I: sem alíquotas");
    if (!a.temAliquota) return QStringLiteral("alíquotas novas");
    if (a.aliquotaDifere)
        return QStringLiteral("difere das gravadas (COFINS% %1, PIS% %2)")
            .arg(formatos::geral(a.cofinsAtual), formatos::geral(a.pisAtual));
    return QStringLiteral("igual às gravadas");
}

}

TFrmColarRbt12::TFrmColarRbt12(int projeto, QWidget *pai) : DialogoModal(pai), m_projeto(projeto)
{
    setObjectName(QStringLiteral("FrmColarRbt12"));
    setWindowTitle(QStringLiteral("Colar RBT12"));
    resize(720, 560);
    auto *lay = new QVBoxLayout(this);

    auto *rotulo = new QLabel(QStringLiteral("&Linhas MM/AAAA;RBT12 (ou duas colunas coladas da planilha):"), this);
    m_texto = new QPlainTextEdit(this);
    m_texto->setObjectName(QStringLiteral("edtLista"));
    m_texto->setPlaceholderText(QStringLiteral("01/2025;528.600,95\n02/2025;531.210,40"));
    rotulo->setBuddy(m_texto);
    lay->addWidget(rotulo);
    lay->addWidget(m_texto, 1);

    auto *botoes = new QHBoxLayout;
    auto *previa = criaBotao(this, QStringLiteral("btnPrevia"), QStringLiteral("PRÉVIA"));
    m_gravar = criaBotao(this, QStringLiteral("btnGravar"), QStringLiteral("GRAVAR"));
    m_gravar->setEnabled(false);
    auto *fechar = criaBotao(this, QStringLiteral("btnFechar"), QStringLiteral("FECHAR"));
    botoes->addWidget(previa);
    botoes->addWidget(m_gravar);
    botoes->addStretch();
    botoes->addWidget(fechar);
    lay->addLayout(botoes);

    m_situacao = new QLabel(this);
    m_situacao->setObjectName(QStringLiteral("lblSituacao"));
    m_situacao->setWordWrap(true);
    lay->addWidget(m_situacao);

    m_previa = new QTableWidget(0, 5, this);
    m_previa->setObjectName(QStringLiteral("gridPrevia"));
    m_previa->setAccessibleName(QStringLiteral("Prévia das alíquotas pelo RBT12"));
    m_previa->setHorizontalHeaderLabels({QStringLiteral("MÊS/ANO"), QStringLiteral("RBT12"), QStringLiteral("COFINS%"),
                                         QStringLiteral("PIS%"), QStringLiteral("SITUAÇÃO")});
    m_previa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_previa->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_previa->verticalHeader()->hide();
    m_previa->horizontalHeader()->setStretchLastSection(true);
    const int larguras[] = {80, 120, 80, 80};
    for (int c = 0; c < 4; ++c) m_previa->setColumnWidth(c, larguras[c]);
    lay->addWidget(m_previa, 2);

    connect(previa, &QPushButton::clicked, this, [this] { executaAcao([this] { btnPreviaClick(); }); });
    connect(m_gravar, &QPushButton::clicked, this, [this] { executaAcao([this] { btnGravarClick(); }); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    // a changed list must be previewed again before it is saved
    connect(m_texto, &QPlainTextEdit::textChanged, this, [this] {
        m_plano.reset();
        m_gravar->setEnabled(false);
    });
}

void TFrmColarRbt12::btnPreviaClick()
{
    m_plano.reset();
    m_gravar->setEnabled(false);
    m_previa->setRowCount(0);
    const rbt12::Lista l = rbt12::leLista(m_texto->toPlainText());
    if (!l.erro.isEmpty()) {
        m_situacao->setText(l.erro);
        caixaMensagem(QStringLiteral("Lista recusada, nada foi gravado.\n%1").arg(l.erro), textosTabelas::CAPTION, Estilo::Erro);
        return;
    }
    if (l.linhas.isEmpty()) {
        m_situacao->setText(QString());
        caixaMensagem(QStringLiteral("Cole ao menos uma linha MM/AAAA;RBT12."), textosTabelas::CAPTION, Estilo::Informacao);
        return;
    }
    m_plano = pgdas::planeja(m_projeto, pgdas::daLista(l.linhas), true);
    m_previa->setRowCount(int(m_plano->acoes.size()));
    for (int i = 0; i < m_plano->acoes.size(); ++i) {
        const pgdas::Acao &a = m_plano->acoes[i];
        const bool taxa = a.partilha && a.tipo != pgdas::Acao::MantemExtrato;
        const QStringList t = {Competencia::mesAnoDe(a.registro.anomes()), numero(a.registro.rbt12),
                               taxa ? numero(a.partilha->cofins()) : QString(), taxa ? numero(a.partilha->pis()) : QString(),
                               situacao(a)};
        for (int c = 0; c < t.size(); ++c) {
            auto *item = new QTableWidgetItem(t[c]);
            if (c >= 1 && c <= 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_previa->setItem(i, c, item);
        }
    }
    m_situacao->setText(QStringLiteral("%1 período(s) na prévia. Confira e clique em GRAVAR.").arg(m_plano->acoes.size()));
    m_gravar->setEnabled(true);
}

void TFrmColarRbt12::btnGravarClick()
{
    if (!m_plano) return;
    bool substituir = false;
    const QStringList d = m_plano->divergencias();
    if (!d.isEmpty())
        substituir = caixaMensagem(QStringLiteral("Estes meses já têm alíquotas diferentes das calculadas pelo RBT12:\n%1\n\n"
                                                  "Substituir pelas do RBT12? (Não: ficam as gravadas)")
                                       .arg(d.join(u'\n')),
                                   textosTabelas::CAPTION, Estilo::Pergunta)
                     == Resposta::Sim;
    const pgdas::Resumo s = pgdas::executa(*m_plano, substituir);
    m_resultado = {true, s.texto(true)};
    accept();
}
