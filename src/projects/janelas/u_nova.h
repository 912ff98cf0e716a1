#pragma once
#include "app/projeto_atual.h"
#include "janelas/dialogo_modal_ui.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// What the new-project dialog hands back: the project it created, if any.
struct ResultadoNova {
    bool criado = false;
    int projeto = 0;
};

// New project: names it, stores it and makes it the current project.
class TFrmNova : public DialogoModal<ResultadoNova> {
    Q_OBJECT
public:
    // The project it creates becomes `projeto`'s current one.
    explicit TFrmNova(ProjetoAtual &projeto, QWidget *parent = nullptr);

    void btnCriarClick();

private:
    ProjetoAtual &m_atual;
    QLineEdit *m_titulo = nullptr;
    QLineEdit *m_requerente = nullptr;
    QLineEdit *m_requerido = nullptr;
    QLineEdit *m_cnpj = nullptr;
    QComboBox *m_tipo = nullptr;
};
