#pragma once
#include "janelas/janelas_ui.h"

class QComboBox;
class QLineEdit;

// The professional's record, which the results are signed with.
class TFrmPerito : public JanelaFilha {
    Q_OBJECT
public:
    explicit TFrmPerito(QWidget *parent = nullptr);

    void aoMostrar() override;
    void CarregaCampos();
    void btnSalvarClick();
    // Number of the row the next save updates; 0 inserts.
    qint64 registroLembrado() const { return m_id; }

private:
    QLineEdit *m_nome = nullptr;
    QComboBox *m_categoria = nullptr;
    QComboBox *m_conselho = nullptr;
    QLineEdit *m_registro = nullptr;
    QComboBox *m_uf = nullptr;
    qint64 m_id = 0;
};
