#pragma once
#include "app/projeto_atual.h"
#include "reports/resultado.h"
#include "janelas/janelas_ui.h"

class QComboBox;

// The result by period of one month, and the consolidated claim over a range
// of months, each previewed for print, PDF and spreadsheet.
class TFrmResultado : public JanelaFilha {
    Q_OBJECT
public:
    explicit TFrmResultado(const ProjetoAtual &projeto, QWidget *parent = nullptr);

    void SpeedButton1Click();
    void btnConsolidadoClick();
    const relatorio::TextosPerito &textosPerito() const { return m_perito; }

private:
    const ProjetoAtual &m_projeto;
    QComboBox *m_mes = nullptr;
    QComboBox *m_ano = nullptr;
    QComboBox *m_mesDe = nullptr;
    QComboBox *m_anoDe = nullptr;
    QComboBox *m_mesAte = nullptr;
    QComboBox *m_anoAte = nullptr;
    QComboBox *m_mesSelic = nullptr;
    QComboBox *m_anoSelic = nullptr;
    // kept between presses: with no professional row they stay as they were
    relatorio::TextosPerito m_perito;
};
