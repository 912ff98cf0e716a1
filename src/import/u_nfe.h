#pragma once
#include "import/importacao_nfe.h"
#include "shell/janelas_ui.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QToolButton;

// Item list with the row colours of the classification marks.
class ModeloItensCores : public ModeloItens {
    Q_OBJECT
public:
    using ModeloItens::ModeloItens;
    QVariant data(const QModelIndex &indice, int papel = Qt::DisplayRole) const override;
};

// "Importar XML (NFE)": loads a folder of NF-e files, lists the model-55 ones
// and imports their sales items into the item list.
class TFrmNFE : public JanelaFilha {
    Q_OBJECT
public:
    explicit TFrmNFE(QWidget *parent = nullptr);

    // Handlers, named after the controls.
    void DirectoryEdit1Escolhe();   // the picker's button
    void SpeedButton1Click();       // "CARREGAR XML"
    void SpeedButton3Click();       // "IMPORTAR"

    bool podeFechar() override { return !m_ocupada; }
    ModeloArquivos &arquivos() { return *m_arquivos; }
    ModeloItens &itens() { return *m_itens; }

protected:
    virtual RegraModelo regra() const { return regraNfe(); }

private:
    // Runs a long action with the window's buttons held and the window painted.
    void executaLonga(const std::function<void(const Execucao &)> &acao);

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
