#pragma once
#include "app/projeto_atual.h"
#include "janelas/janela_tabela_ui.h"
#include "janelas/janelas_ui.h"
#include "tables/aliquotas.h"

class EditNumerico;
class QAction;
class QComboBox;
class QLabel;
class QLayout;
class QPushButton;
class QProgressBar;
class QTableWidget;
class QToolButton;
class QVBoxLayout;

// The monthly PIS and COFINS percentages of the current project, typed from the
// Simples Nacional statements or taken over from the calculator.
class TFrmSimplesCliente : public JanelaFilha {
    Q_OBJECT
public:
    explicit TFrmSimplesCliente(const ProjetoAtual &projeto, QWidget *parent = nullptr);

    void aoMostrar() override;
    void carregaCampos();
    void ListView1SelectItem();
    void btnNovoClick();
    void btnSalvarClick();
    void btnExcluirClick();
    void btnCalculadoraClick();
    // "IMPORTAR EXTRATOS PGDAS-D": PDF files or folders of them (extratos_ui.cpp)
    void actArquivosPdfClick();
    void actPastaExtratosClick();
    void importaExtratos(const QStringList &caminhos);
    // "COLAR RBT12"
    void btnColarRbt12Click();

    qint64 idSelecionado() const { return m_id; }

private:
    // The window's parts, top to bottom, each created in tab order.
    QLayout *montaEntrada();
    void montaComandos(QVBoxLayout *corpo);
    QLayout *montaProgresso();
    void montaLista(QVBoxLayout *corpo);
    void ligaComandos();
    void poeLinhas(const QList<aliquotas::Linha> &linhas);

    const ProjetoAtual &m_projeto;
    qint64 m_id = 0;
    QComboBox *m_mes = nullptr;
    QComboBox *m_ano = nullptr;
    EditNumerico *m_cofins = nullptr;
    EditNumerico *m_pis = nullptr;
    QToolButton *m_calculadora = nullptr;
    janelaTabela::BotoesRegistro m_botoes;
    QPushButton *m_extratos = nullptr;      // "IMPORTAR EXTRATOS PGDAS-D", with its menu
    QAction *m_arquivosPdf = nullptr;
    QAction *m_pastaExtratos = nullptr;
    QPushButton *m_colarRbt12 = nullptr;
    QTableWidget *m_lista = nullptr;
    QProgressBar *m_progresso = nullptr;
    QLabel *m_lidos = nullptr;
};
