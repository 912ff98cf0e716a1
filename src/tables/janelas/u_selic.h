#pragma once
#include "janelas/janelas_ui.h"
#include "janelas/janela_tabela_ui.h"
#include "tables/csv_selic.h"
#include "tables/selic.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QTableView;
class QVBoxLayout;

using ModeloSelic = janelaTabela::ModeloRegistros<selic::Registro>;

// Table SELIC: the monthly rates that update the consolidated claim, loaded
// from the Banco Central's series or a file, with typed corrections.
class TFrmSelic : public JanelaFilha {
    Q_OBJECT
public:
    explicit TFrmSelic(QWidget *parent = nullptr);

    void aoMostrar() override;
    void carregaCampos();
    void gradeSelecao();
    void btnNovoClick();
    void btnSalvarClick();
    void btnExcluirClick();
    void btnBaixarClick();
    void btnImportarArquivoClick();

    qint64 idSelecionado() const { return m_id; }

private:
    void montaEdits(QVBoxLayout *corpo);
    // Imports checked rows and reloads; the status says what came in.
    void importa(const QList<LinhaSelic> &linhas, const QString &origem);

    qint64 m_id = 0;
    ModeloSelic *m_modelo = nullptr;
    QTableView *m_grade = nullptr;
    QLineEdit *m_mes = nullptr;
    QLineEdit *m_taxa = nullptr;
    QProgressBar *m_progresso = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_qtde = nullptr;
};
