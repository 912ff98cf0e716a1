#pragma once
#include <QDialog>

class QLineEdit;

// Backup of the database into a ZIP archive in a folder the user picks.
class TFBackup : public QDialog {
    Q_OBJECT
public:
    explicit TFBackup(QWidget *parent = nullptr);

    void btnCrediClick();
    void eDIRButtonClick();
    // Path of the last archive written, empty before one is.
    QString arquivoGravado() const { return m_gravado; }

private:
    QLineEdit *m_eDIR = nullptr;
    QString m_gravado;
};
