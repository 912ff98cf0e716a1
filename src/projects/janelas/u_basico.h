#pragma once
#include "app/projeto_atual.h"
#include "janelas/janelas_ui.h"

class QLineEdit;

// The current project's basic data: title and parties can be edited.
class TFrmBasico : public JanelaFilha {
    Q_OBJECT
public:
    explicit TFrmBasico(const ProjetoAtual &projeto, QWidget *parent = nullptr);

    void aoMostrar() override;
    void carregaCampos();
    void btnSalvarClick();

private:
    const ProjetoAtual &m_atual;
    QLineEdit *m_projeto = nullptr;
    QLineEdit *m_data = nullptr;
    QLineEdit *m_titulo = nullptr;
    QLineEdit *m_requerente = nullptr;
    QLineEdit *m_requerido = nullptr;
    QLineEdit *m_cnpj = nullptr;
    QLineEdit *m_tipo = nullptr;
};
