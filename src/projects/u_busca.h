#pragma once
#include "projects/projetos.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTableWidget;

// Finds a project by any part of its title, parties or creation date and makes
// the chosen one current. The main window reads tituloEscolhido afterwards:
// empty means nothing was chosen.
class TFrmBusca : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString tituloEscolhido READ tituloEscolhido)
public:
    explicit TFrmBusca(QWidget *parent = nullptr);

    QString tituloEscolhido() const { return m_tituloEscolhido; }

    void btnBuscarClick();
    void btnSelecionaClick();

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    QLineEdit *m_titulo = nullptr;
    QTableWidget *m_grade = nullptr;
    QLabel *m_registros = nullptr;
    // the rows of the last search; nothing to choose before one has run
    QList<projetos::Projeto> m_linhas;
    bool m_buscou = false;
    QString m_tituloEscolhido;
};
