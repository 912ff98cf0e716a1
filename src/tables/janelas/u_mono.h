#pragma once
#include "janelas/janelas_ui.h"

#include "janelas/janela_tabela_ui.h"
#include "tables/mono.h"

class EditData;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QVBoxLayout;

using ModeloMono = janelaTabela::ModeloRegistros<mono::Registro>;

// Table MONO: the monophasic NCM codes, typed here or imported from the
// reference file (downloaded from the site or picked on disk).
class TFrmMONO : public JanelaFilha {
    Q_OBJECT
public:
    explicit TFrmMONO(QWidget *parent = nullptr);

    void aoMostrar() override;
    void carregaCampos();
    void StringGrid1Selection();
    void btnBuscarClick();
    void btnNovoClick();
    void btnIncluirClick();
    void btnExcluirClick();
    void btnBaixarClick();
    void btnImportarArquivoClick();

    qint64 idSelecionado() const { return m_id; }

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    // GRUPO never narrower than this; it takes the width the other columns leave.
    static constexpr int LARGURA_GRUPO = 240;

    // The edits' rows; returns the search button beside the NCM.
    QPushButton *montaEdits(QVBoxLayout *corpo);
    // Reads, checks and imports a reference file; true when it went through.
    bool importa(const QString &caminho);
    void erro(const QString &texto);

    qint64 m_id = 0;
    ModeloMono *m_modelo = nullptr;
    QTableView *m_grade = nullptr;
    QLineEdit *m_ncm = nullptr;
    QLineEdit *m_ex = nullptr;
    QLineEdit *m_grupo = nullptr;
    QCheckBox *m_excluso = nullptr;
    EditData *m_inicio = nullptr;
    EditData *m_termino = nullptr;
    QProgressBar *m_progresso = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_qtde = nullptr;
};
