#pragma once
#include "import/classificacao.h"
#include "import/descricao_importacao.h"
#include "app/projeto_atual.h"

#include <array>
#include "janelas/janelas_ui.h"

class QCheckBox;
class QColor;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QToolButton;

namespace textosJanelaItens {
inline const QString DESCARTAR = QStringLiteral("Há itens importados que não foram salvos. Descartar?");
// SALVAR with a list shorter than what is saved.
QString perdeSalvos(int naLista, int salvos);
}

// Background of a row for its mark; an invalid colour for a mark without one
// (a reloaded S or N has none).
QColor corDaMarca(Marca marca);

// Item list with the row colours of the classification marks.
class ModeloItensCores : public ModeloItens {
    Q_OBJECT
public:
    using ModeloItens::ModeloItens;
    QVariant data(const QModelIndex &indice, int papel = Qt::DisplayRole) const override;
};

// "Importar XML (NFE)": loads a folder of invoice files, lists those of the
// description's model and imports their sales items into the item list. The
// NFC-e window is this class built from another description.
class TFrmNFE : public JanelaFilha {
    Q_OBJECT
public:
    // The window saves, deletes and reloads the items of `projeto`'s current
    // project, read at each action.
    explicit TFrmNFE(const ProjetoAtual &projeto, QWidget *parent = nullptr);
    TFrmNFE(DescricaoImportacao descricao, const ProjetoAtual &projeto, QWidget *parent);

    // Handlers, named after the controls.
    void DirectoryEdit1Escolhe();   // the picker's button
    void SpeedButton1Click();       // "CARREGAR XML"
    void SpeedButton3Click();       // "IMPORTAR"
    void SpeedButton4Click();       // "PRÉVIA"
    void SpeedButton5Click();       // "NOVA"
    void SpeedButton6Click();       // "SALVAR"
    void SpeedButton7Click();       // "EXCLUIR"
    void SpeedButton2Click();       // "EX-TIPI": every EX-TIPI row becomes monophasic
    void ListView1DblClick();       // confirms the selected row
    // Reloads the project's saved items of the window's type.
    void carregar();

    // Asks before unsaved items or decisions go with the window.
    bool podeFechar() override;
    void aoMostrar() override;
    ModeloArquivos &arquivos() { return *m_arquivos; }
    ModeloItens &itens() { return *m_itens; }

    const DescricaoImportacao &descricao() const { return m_descricao; }

private:
    bool temProjeto() const;
    // True when nothing unsaved would be lost, or the user agrees to lose it.
    bool podeDescartar();
    QString tituloPerguntas() const;
    // Classifies the list and writes the totals and counters; the pass's
    // closing message only when asked.
    void mostraPrevia(bool comMensagem);
    // After a confirmation or a conversion: unsaved, and the totals refreshed.
    void decisaoManual();
    void limpaTotais();
    void zeraContadores();

    // Runs a long action with the window's buttons held and the window painted.
    // Progress goes to `barra` (the load's bar when none is given).
    void executaLonga(const std::function<void(const Execucao &)> &acao, QProgressBar *barra = nullptr);

    DescricaoImportacao m_descricao;
    const ProjetoAtual &m_projeto;
    QLineEdit *m_pasta = nullptr;
    QToolButton *m_escolhe = nullptr;
    QCheckBox *m_subpastas = nullptr;   // "INCLUIR SUBPASTAS"
    QCheckBox *m_zip = nullptr;         // "LER ARQUIVOS ZIP"
    QPushButton *m_carregar = nullptr;
    QPushButton *m_importar = nullptr;
    QProgressBar *m_pba = nullptr;
    QProgressBar *m_pBAR = nullptr;
    QTableView *m_lvValido = nullptr;
    QTableView *m_listView1 = nullptr;
    ModeloArquivos *m_arquivos = nullptr;
    ModeloItensCores *m_itens = nullptr;
    std::array<QLineEdit *, 5> m_totais{};   // Edit2, Edit3, Edit1, Edit4, Edit6
    std::array<QLabel *, 4> m_contadores{};  // tip01 .. tip04
    QList<QWidget *> m_comandos;             // held while a long action runs
    bool m_recarregada = false;
    bool m_ocupada = false;
    bool m_naoSalvos = false;
    bool m_previada = false;    // the totals shown are a preview's   // the list holds imported items or decisions not saved yet
};
