#pragma once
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
    explicit TFrmNova(QWidget *parent = nullptr);

    void btnCriarClick();

private:
    QLineEdit *m_titulo = nullptr;
    QLineEdit *m_requerente = nullptr;
    QLineEdit *m_requerido = nullptr;
    QComboBox *m_tipo = nullptr;
};
