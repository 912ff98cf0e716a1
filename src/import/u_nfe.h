#pragma once
#include "import/descricao_importacao.h"
#include "shell/janelas_ui.h"

class QColor;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QToolButton;

// Background of a row for its mark, compared without the blanks around it;
// an invalid colour for a mark without one.
QColor corDaMarca(QStringView marca);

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
    explicit TFrmNFE(QWidget *parent = nullptr);
    TFrmNFE(DescricaoImportacao descricao, QWidget *parent);

    // Handlers, named after the controls.
    void DirectoryEdit1Escolhe();   // the picker's button
    void SpeedButton1Click();       // "CARREGAR XML"
    void SpeedButton3Click();       // "IMPORTAR"

    bool podeFechar() override { return !m_ocupada; }
    ModeloArquivos &arquivos() { return *m_arquivos; }
    ModeloItens &itens() { return *m_itens; }

    const DescricaoImportacao &descricao() const { return m_descricao; }

private:
    // Runs a long action with the window's buttons held and the window painted.
    void executaLonga(const std::function<void(const Execucao &)> &acao);

    DescricaoImportacao m_descricao;
    QLineEdit *m_pasta = nullptr;
    QToolButton *m_escolhe = nullptr;
    QPushButton *m_carregar = nullptr;
    QPushButton *m_importar = nullptr;
    QProgressBar *m_pba = nullptr;
    QProgressBar *m_pBAR = nullptr;
    QTableView *m_lvValido = nullptr;
    QTableView *m_listView1 = nullptr;
    ModeloArquivos *m_arquivos = nullptr;
    ModeloItensCores *m_itens = nullptr;
    bool m_ocupada = false;
};
