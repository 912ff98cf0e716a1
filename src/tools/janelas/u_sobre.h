#pragma once
#include <QDialog>

// The about box: modal, fixed border, no title-bar buttons; "Fechar" is the only
// way to close it.
class TFSobre : public QDialog {
    Q_OBJECT
public:
    // pastaPrograma: the folder whose executable gives the version shown.
    explicit TFSobre(QWidget *parent = nullptr, const QString &pastaPrograma = QString());

    void btnFecharClick();
    void reject() override;

protected:
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    bool m_fechando = false;
};
