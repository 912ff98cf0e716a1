#pragma once
#include "janelas/janelas_ui.h"

class QLineEdit;

// The current project's basic data: title and parties can be edited.
class TFrmBasico : public JanelaFilha {
    Q_OBJECT
public:
    explicit TFrmBasico(QWidget *parent = nullptr);

    void aoMostrar() override;
    void carregaCampos();
    void btnSalvarClick();

private:
    QLineEdit *m_projeto = nullptr;
    QLineEdit *m_data = nullptr;
    QLineEdit *m_titulo = nullptr;
    QLineEdit *m_requerente = nullptr;
    QLineEdit *m_requerido = nullptr;
    QLineEdit *m_tipo = nullptr;
};
