#pragma once
#include "app/projeto_atual.h"
#include "janelas/janelas_ui.h"
#include "reports/pecas_relatorio.h"

class QComboBox;

// The mirror of the PGDAS-D retification over a range of periods, optionally
// updated by SELIC up to the claim month, previewed for print, PDF and
// spreadsheet.
class TFrmEspelho : public JanelaFilha {
    Q_OBJECT
public:
    explicit TFrmEspelho(const ProjetoAtual &projeto, QWidget *parent = nullptr);

    void SpeedButton1Click();
    const relatorio::TextosPerito &textosPerito() const { return m_perito; }

private:
    const ProjetoAtual &m_projeto;
    QComboBox *m_mesDe = nullptr;
    QComboBox *m_anoDe = nullptr;
    QComboBox *m_mesAte = nullptr;
    QComboBox *m_anoAte = nullptr;
    QComboBox *m_mesSelic = nullptr;
    QComboBox *m_anoSelic = nullptr;
    // kept between presses: with no professional row they stay as they were
    relatorio::TextosPerito m_perito;
};
