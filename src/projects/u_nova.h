#pragma once
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// New project: names it, stores it and makes it the current project.
class TFrmNova : public QDialog {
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
