#pragma once
#include "import/classificacao.h"
#include "import/descricao_importacao.h"
#include "import/janelas/ocupacao_ui.h"
#include "app/projeto_atual.h"

#include <array>
#include "janelas/janelas_ui.h"

class QCheckBox;
class QColor;
class QLabel;
class QLayout;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QToolButton;
class QVBoxLayout;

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
    // The counters under the colour legend, in the legend's order (tip01 .. tip04).
    enum Legenda { LegendaMono, LegendaExTipi, LegendaExcluso, LegendaForaVigencia, N_LEGENDAS };
    // The edits of the totals band, as the preview fills them.
    struct CamposTotais {
        QLineEdit *itens = nullptr;        // Edit2
        QLineEdit *bruto = nullptr;        // Edit3
        QLineEdit *mono = nullptr;         // Edit1
        QLineEdit *percentual = nullptr;   // Edit4
        QLineEdit *economia = nullptr;     // Edit6
    };

    // The window's parts, top to bottom, each created in tab order.
    QLayout *montaLinhaPasta();
    QLayout *montaArquivosEComandos();
    QLayout *montaLegenda();
    void montaListaItens(QVBoxLayout *corpo);
    QLayout *montaTotais();
    void ligaComandos();
    // Everything a long action holds.
    QList<QWidget *> comandos() const;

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

    DescricaoImportacao m_descricao;
    const ProjetoAtual &m_projeto;
    ModeloArquivos *m_arquivos = nullptr;
    ModeloItensCores *m_itens = nullptr;
    OcupacaoJanela m_ocupacao;

    QLineEdit *m_pasta = nullptr;
    QToolButton *m_escolhePasta = nullptr;
    QCheckBox *m_subpastas = nullptr;   // "INCLUIR SUBPASTAS"
    QCheckBox *m_lerZip = nullptr;      // "LER ARQUIVOS ZIP"
    QProgressBar *m_progressoCarga = nullptr;   // pba
    QTableView *m_lvValido = nullptr;
    QPushButton *m_carregar = nullptr;
    QPushButton *m_importar = nullptr;
    QPushButton *m_previa = nullptr;
    QToolButton *m_exTipi = nullptr;
    QPushButton *m_nova = nullptr;
    QPushButton *m_salvar = nullptr;
    QPushButton *m_excluir = nullptr;
    QProgressBar *m_pBAR = nullptr;   // the save's, and the NFC-e import's items
    QTableView *m_listView1 = nullptr;
    std::array<QLabel *, N_LEGENDAS> m_contadores{};
    CamposTotais m_totais;

    bool m_recarregada = false;   // the saved items were reloaded on the first show
    bool m_naoSalvos = false;     // the list holds imported items or decisions not saved yet
    bool m_previada = false;      // the totals shown are a preview's
};
