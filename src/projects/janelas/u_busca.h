#pragma once
#include "app/projeto_atual.h"
#include "projects/projetos.h"
#include "janelas/dialogo_modal_ui.h"

class QLabel;
class QLineEdit;
class QTableWidget;

// What the search hands back: whether a project was chosen, and which.
struct ResultadoBusca {
    bool escolheu = false;
    int projeto = 0;
    QString titulo;
};

// Finds a project by any part of its title, parties or creation date and makes
// the chosen one current.
class TFrmBusca : public DialogoModal<ResultadoBusca> {
    Q_OBJECT
public:
    // The chosen project becomes `projeto`'s current one.
    explicit TFrmBusca(ProjetoAtual &projeto, QWidget *parent = nullptr);

    void btnBuscarClick();
    void btnSelecionaClick();

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    ProjetoAtual &m_atual;
    QLineEdit *m_titulo = nullptr;
    QTableWidget *m_grade = nullptr;
    QLabel *m_registros = nullptr;
    // the rows of the last search; nothing to choose before one has run
    QList<projetos::Projeto> m_linhas;
    bool m_buscou = false;
};
