#pragma once
#include "janelas/dialogo_modal_ui.h"
#include "tables/pgdas.h"

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

struct ResultadoColarRbt12 {
    bool gravou = false;
    QString resumo;
};

// "COLAR RBT12": months' RBT12 pasted as "MM/AAAA;RBT12" lines (or two
// spreadsheet columns), previewed with the rates they give, then saved.
class TFrmColarRbt12 : public DialogoModal<ResultadoColarRbt12> {
    Q_OBJECT
public:
    explicit TFrmColarRbt12(int projeto, QWidget *pai = nullptr);

    void btnPreviaClick();
    void btnGravarClick();

private:
    int m_projeto;
    QPlainTextEdit *m_texto = nullptr;
    QTableWidget *m_previa = nullptr;
    QLabel *m_situacao = nullptr;
    QPushButton *m_gravar = nullptr;
    std::optional<pgdas::Plano> m_plano;
};
