/*
 * Lays out one form with a period range, an optional SELIC month and a print button, and turns a
 * press into a previewed report. The constructor takes the boxes from camposRelatorio and keeps
 * their pointers; SpeedButton1Click reads them afresh each time, so nothing typed is stored
 * elsewhere. The project is held by reference and must outlive the window.
 */
#include "reports/janelas/u_espelho.h"

#include "base/dialogos.h"
#include "janelas/botoes_ui.h"
#include "janelas/ordem_tab_ui.h"
#include "reports/espelho_relatorio.h"
#include "reports/janelas/campos_relatorio_ui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>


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
    // Fills columns 0 to 7 of row 0, which leaves column 8 and the rows below free for this
    // window.
    const camposRelatorio::Intervalo intervalo = camposRelatorio::intervalo(g, grupo);
    m_mesDe = intervalo.mesDe;
    m_anoDe = intervalo.anoDe;
    m_mesAte = intervalo.mesAte;
    m_anoAte = intervalo.anoAte;
    const camposRelatorio::MesSelic selic = camposRelatorio::mesSelic(grupo);
    m_mesSelic = selic.mes;
    m_anoSelic = selic.ano;
    auto *imprimir = criaBotao(grupo, QStringLiteral("SpeedButton1"), QStringLiteral("IMPRIMIR"));
    imprimir->setAccessibleDescription(QStringLiteral("Monta o espelho e abre a visualização, de onde se imprime ou "
                                                      "se salva em PDF ou Excel"));

    // The empty column 8 takes the spare width, so the period boxes stay together at the left when
    // the window grows.
    g->setColumnStretch(8, 1);
    auto *linhaSelic = selic.linha;
    linhaSelic->addSpacing(24);
    linhaSelic->addWidget(imprimir);
    linhaSelic->addStretch(1);
    // The row spans columns 0 to 8, including the stretching one, so the SELIC boxes and the
    // button do not widen the narrow columns of the period boxes. Adding it also gives the grid
    // ownership of the layout.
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
    // Without wrapping, the long note would ask for its full width on a single line and push the
    // window's minimum width out.
    nota->setWordWrap(true);
    g->addWidget(nota, 2, 0, 1, 9);
    corpo->addWidget(grupo);
    corpo->addStretch(1);

    connect(imprimir, &QPushButton::clicked, this, [this] { executaAcao([this] { SpeedButton1Click(); }); });
    defineOrdemTab({m_mesDe, m_anoDe, m_mesAte, m_anoAte, m_mesSelic, m_anoSelic, imprimir});
}

void TFrmEspelho::SpeedButton1Click()
{
    // Must come before the report is built, since the builder receives m_perito as it stands after
    // this call.
    relatorio::setaPerito(m_perito);
    const int projeto = m_projeto.projeto();
    camposRelatorio::mostraOuAvisa(
        [&] {
            // Each pair goes year first, the reverse of the screen: 03 / 2021 is passed as 2021,
            // 03. All are strings, so the compiler would not notice a swap. Capturing by reference
            // works because mostraOuAvisa runs the builder before it returns.
            return espelhoRelatorio::prepara(projeto, m_anoDe->currentText(), m_mesDe->currentText(),
                                             m_anoAte->currentText(), m_mesAte->currentText(),
                                             consolidado::AtualizacaoSelic{m_anoSelic->currentText(),
                                                                           m_mesSelic->currentText()},
                                             m_perito);
        },
        this);
}
