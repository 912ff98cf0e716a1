#pragma once
#include "janelas/janelas_ui.h"

class QLabel;
class QLineEdit;
class QTableWidget;

// The sales CFOP codes: the defaults are ensured on creation, and codes can be
// added and deleted.
class TfrmCFOP : public JanelaFilha {
    Q_OBJECT
public:
    explicit TfrmCFOP(QWidget *parent = nullptr);

    void aoMostrar() override;
    void carregaCampos();
    void btnNovoClick();
    void btnIncluirClick();
    void btnExcluirClick();
    void StringGrid1Selection();

private:
    void aviso(const QString &texto);

    QLineEdit *m_cfop = nullptr;
    QTableWidget *m_grade = nullptr;
    QLabel *m_qtde = nullptr;
};
