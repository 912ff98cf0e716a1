#include "reports/janelas/u_espelho.h"

#include "base/dialogos.h"
#include "janelas/botoes_ui.h"
#include "reports/espelho_relatorio.h"
#include "reports/janelas/campos_relatorio_ui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using camposRelatorio::combo;
using camposRelatorio::rotulo;

TFrmEspelho::TFrmEspelho(const ProjetoAtual &projeto, QWidget *parent) : JanelaFilha(parent), m_projeto(projeto)
{
    setObjectName(QStringLiteral("FrmEspelho"));
    setWindowTitle(QStringLiteral("Espelho da Retificação"));

    auto *lay = criaLayoutComFaixa(this, QStringLiteral("ESPELHO DA RETIFICAÇÃO DO PGDAS-D"));
    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(16, 16, 16, 16);
    corpo->setSpacing(16);
    lay->addLayout(corpo);

    auto *grupo = new QGroupBox(QStringLiteral("Períodos a retificar"), this);
    auto *g = new QGridLayout(grupo);
    m_mesDe = combo("cmbMesDe", 1, 12, 2, grupo);
    m_anoDe = combo("cmbAnoDe", 2015, 2035, 4, grupo);
    m_mesAte = combo("cmbMesAte", 1, 12, 2, grupo);
    m_anoAte = combo("cmbAnoAte", 2015, 2035, 4, grupo);
    m_mesSelic = combo("cmbMesSelic", 1, 12, 2, grupo);
    m_anoSelic = combo("cmbAnoSelic", 2015, 2035, 4, grupo);
    // the labels name the month boxes; each box says which month and year it is
    m_mesDe->setAccessibleName(QStringLiteral("Mês inicial"));
    m_anoDe->setAccessibleName(QStringLiteral("Ano inicial"));
    m_mesAte->setAccessibleName(QStringLiteral("Mês final"));
    m_anoAte->setAccessibleName(QStringLiteral("Ano final"));
    m_mesSelic->setAccessibleName(QStringLiteral("Mês da atualização pela SELIC"));
    m_anoSelic->setAccessibleName(QStringLiteral("Ano da atualização pela SELIC"));
    auto *imprimir = criaBotao(grupo, QStringLiteral("SpeedButton1"), QStringLiteral("IMPRIMIR"));
    imprimir->setAccessibleDescription(QStringLiteral("Monta o espelho e abre a visualização, de onde se imprime ou "
                                                      "se salva em PDF ou Excel"));

    g->addWidget(rotulo(QStringLiteral("&DE"), m_mesDe, grupo), 0, 0);
    g->addWidget(m_mesDe, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("/"), grupo), 0, 2);
    g->addWidget(m_anoDe, 0, 3);
    g->addWidget(rotulo(QStringLiteral("A&TÉ"), m_mesAte, grupo), 0, 4);
    g->addWidget(m_mesAte, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("/"), grupo), 0, 6);
    g->addWidget(m_anoAte, 0, 7);
    g->setColumnStretch(8, 1);
    auto *linhaSelic = new QHBoxLayout;
    linhaSelic->addWidget(rotulo(QStringLiteral("ATUALIZAR PELA &SELIC ATÉ"), m_mesSelic, grupo));
    linhaSelic->addWidget(m_mesSelic);
    linhaSelic->addWidget(new QLabel(QStringLiteral("/"), grupo));
    linhaSelic->addWidget(m_anoSelic);
    linhaSelic->addSpacing(24);
    linhaSelic->addWidget(imprimir);
    linhaSelic->addStretch(1);
    g->addLayout(linhaSelic, 1, 0, 1, 9);
    auto *nota = new QLabel(
        QStringLiteral("Para cada período com extrato do PGDAS-D importado: o que digitar em cada tela da retificação "
                       "(por estabelecimento, atividade e parcela, com as qualificações a marcar), os tributos "
                       "declarados e recalculados e o crédito de PIS e COFINS a pedir na restituição; o crédito de ICMS "
                       "sai à parte. Os meses em que as notas ficam abaixo do declarado são marcados: faltam arquivos XML. "
                       "Com ATUALIZAR PELA SELIC ATÉ (o mês do pedido), o crédito federal recebe a SELIC % desde o "
                       "pagamento; os períodos pagos mais de 60 meses antes saem como PRESCRITO. Em branco, sem "
                       "atualização."),
        grupo);
    nota->setObjectName(QStringLiteral("lblNota"));
    nota->setWordWrap(true);
    g->addWidget(nota, 2, 0, 1, 9);
    corpo->addWidget(grupo);
    corpo->addStretch(1);

    connect(imprimir, &QPushButton::clicked, this, [this] { executaAcao([this] { SpeedButton1Click(); }); });
    setTabOrder(m_mesDe, m_anoDe);
    setTabOrder(m_anoDe, m_mesAte);
    setTabOrder(m_mesAte, m_anoAte);
    setTabOrder(m_anoAte, m_mesSelic);
    setTabOrder(m_mesSelic, m_anoSelic);
    setTabOrder(m_anoSelic, imprimir);
}

void TFrmEspelho::SpeedButton1Click()
{
    relatorio::setaPerito(m_perito);
    const int projeto = m_projeto.projeto();
    camposRelatorio::mostraOuAvisa(
        [&] {
            return espelhoRelatorio::prepara(projeto, m_anoDe->currentText(), m_mesDe->currentText(),
                                             m_anoAte->currentText(), m_mesAte->currentText(),
                                             consolidado::AtualizacaoSelic{m_anoSelic->currentText(),
                                                                           m_mesSelic->currentText()},
                                             m_perito);
        },
        this);
}
