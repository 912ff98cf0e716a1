#include "reports/janelas/u_rptresultado.h"

#include "reports/consolidado.h"
#include "reports/janelas/campos_relatorio_ui.h"
#include "base/dialogos.h"
#include "janelas/botoes_ui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using camposRelatorio::combo;
using camposRelatorio::mostraOuAvisa;
using camposRelatorio::rotulo;

TFrmResultado::TFrmResultado(const ProjetoAtual &projeto, QWidget *parent) : JanelaFilha(parent), m_projeto(projeto)
{
    setObjectName(QStringLiteral("FrmResultado"));
    setWindowTitle(QStringLiteral("Resultado Final"));

    auto *lay = criaLayoutComFaixa(this, QStringLiteral("RESULTADO FINAL"));

    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(16, 16, 16, 16);
    corpo->setSpacing(16);
    lay->addLayout(corpo);

    auto *mensal = new QGroupBox(QStringLiteral("Resultado do mês"), this);
    auto *gm = new QHBoxLayout(mensal);
    m_mes = combo("cmbMes", 1, 12, 2, mensal);
    m_ano = combo("cmbAno", 2020, 2030, 4, mensal);
    auto *imprimir = criaBotao(mensal, QStringLiteral("SpeedButton1"), QStringLiteral("IMPRIMIR"));
    gm->addWidget(rotulo(QStringLiteral("&MÊS"), m_mes, mensal));
    gm->addWidget(m_mes);
    gm->addSpacing(12);
    gm->addWidget(rotulo(QStringLiteral("&ANO"), m_ano, mensal));
    gm->addWidget(m_ano);
    gm->addSpacing(12);
    gm->addWidget(imprimir);
    gm->addStretch(1);
    corpo->addWidget(mensal);

    auto *cons = new QGroupBox(QStringLiteral("Consolidado de vários meses"), this);
    auto *gc = new QGridLayout(cons);
    m_mesDe = combo("cmbMesDe", 1, 12, 2, cons);
    m_anoDe = combo("cmbAnoDe", 2015, 2035, 4, cons);
    m_mesAte = combo("cmbMesAte", 1, 12, 2, cons);
    m_anoAte = combo("cmbAnoAte", 2015, 2035, 4, cons);
    auto *consolidado = criaBotao(cons, QStringLiteral("btnConsolidado"), QStringLiteral("CONSOLIDADO"));
    gc->addWidget(rotulo(QStringLiteral("&DE"), m_mesDe, cons), 0, 0);
    gc->addWidget(m_mesDe, 0, 1);
    gc->addWidget(new QLabel(QStringLiteral("/"), cons), 0, 2);
    gc->addWidget(m_anoDe, 0, 3);
    gc->addWidget(rotulo(QStringLiteral("A&TÉ"), m_mesAte, cons), 0, 4);
    gc->addWidget(m_mesAte, 0, 5);
    gc->addWidget(new QLabel(QStringLiteral("/"), cons), 0, 6);
    gc->addWidget(m_anoAte, 0, 7);
    gc->addWidget(consolidado, 0, 8);
    gc->setColumnStretch(9, 1);
    m_anoDe->setAccessibleName(QStringLiteral("Ano inicial"));
    m_anoAte->setAccessibleName(QStringLiteral("Ano final"));
    // the claim month: empty leaves the report as it always was
    m_mesSelic = combo("cmbMesSelic", 1, 12, 2, cons);
    m_anoSelic = combo("cmbAnoSelic", 2015, 2035, 4, cons);
    m_anoSelic->setAccessibleName(QStringLiteral("Ano da atualização pela SELIC"));
    auto *linhaSelic = new QHBoxLayout;
    linhaSelic->addWidget(rotulo(QStringLiteral("ATUALIZAR PELA &SELIC ATÉ"), m_mesSelic, cons));
    linhaSelic->addWidget(m_mesSelic);
    linhaSelic->addWidget(new QLabel(QStringLiteral("/"), cons));
    linhaSelic->addWidget(m_anoSelic);
    linhaSelic->addStretch(1);
    gc->addLayout(linhaSelic, 1, 0, 1, 10);
    auto *nota = new QLabel(QStringLiteral("Um relatório com todos os meses do período que têm itens monofásicos salvos. "
                                           "Com ATUALIZAR PELA SELIC ATÉ (o mês do pedido), cada mês recebe a SELIC % "
                                           "desde o pagamento e o valor atualizado; os meses pagos mais de 60 meses "
                                           "antes saem como PRESCRITO, fora dos totais. Em branco, sem atualização."),
                            cons);
    nota->setWordWrap(true);
    gc->addWidget(nota, 2, 0, 1, 10);
    corpo->addWidget(cons);
    corpo->addStretch(1);

    connect(imprimir, &QPushButton::clicked, this, [this] { executaAcao([this] { SpeedButton1Click(); }); });
    connect(consolidado, &QPushButton::clicked, this, [this] { executaAcao([this] { btnConsolidadoClick(); }); });
    setTabOrder(m_mes, m_ano);
    setTabOrder(m_ano, imprimir);
    setTabOrder(imprimir, m_mesDe);
    setTabOrder(m_mesDe, m_anoDe);
    setTabOrder(m_anoDe, m_mesAte);
    setTabOrder(m_mesAte, m_anoAte);
    setTabOrder(m_anoAte, m_mesSelic);
    setTabOrder(m_mesSelic, m_anoSelic);
    setTabOrder(m_anoSelic, consolidado);
}

void TFrmResultado::SpeedButton1Click()
{
    relatorio::setaPerito(m_perito);
    const QString ano = m_ano->currentText(), mes = m_mes->currentText();
    const int projeto = m_projeto.projeto();
    mostraOuAvisa([&] { return resultado::prepara(projeto, ano, mes, m_perito); }, this);
}

void TFrmResultado::btnConsolidadoClick()
{
    relatorio::setaPerito(m_perito);
    const int projeto = m_projeto.projeto();
    mostraOuAvisa(
        [&] {
            return consolidado::prepara(projeto, m_anoDe->currentText(), m_mesDe->currentText(), m_anoAte->currentText(),
                                        m_mesAte->currentText(),
                                        consolidado::AtualizacaoSelic{m_anoSelic->currentText(), m_mesSelic->currentText()},
                                        m_perito);
        },
        this);
}
