#include "reports/janelas/u_rptresultado.h"

#include "reports/consolidado.h"
#include "reports/janelas/campos_relatorio_ui.h"
#include "base/dialogos.h"
#include "janelas/botoes_ui.h"
#include "janelas/ordem_tab_ui.h"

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
    const camposRelatorio::Intervalo intervalo = camposRelatorio::intervalo(gc, cons);
    m_mesDe = intervalo.mesDe;
    m_anoDe = intervalo.anoDe;
    m_mesAte = intervalo.mesAte;
    m_anoAte = intervalo.anoAte;
    auto *consolidado = criaBotao(cons, QStringLiteral("btnConsolidado"), QStringLiteral("CONSOLIDADO"));
    gc->addWidget(consolidado, 0, 8);
    gc->setColumnStretch(9, 1);
    // the claim month: empty leaves the report as it always was
    const camposRelatorio::MesSelic selic = camposRelatorio::mesSelic(cons);
    m_mesSelic = selic.mes;
    m_anoSelic = selic.ano;
    auto *linhaSelic = selic.linha;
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
    defineOrdemTab({m_mes, m_ano, imprimir, m_mesDe, m_anoDe, m_mesAte, m_anoAte, m_mesSelic, m_anoSelic, consolidado});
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
