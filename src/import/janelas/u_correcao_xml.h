#pragma once
#include "app/projeto_atual.h"
#include "import/janelas/ocupacao_ui.h"
#include "import/verificacao_xml.h"
#include "janelas/janelas_ui.h"

#include <QAbstractTableModel>
#include <array>

class QCheckBox;
class QLabel;
class QLayout;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QToolButton;
class QVBoxLayout;

// Background of a row for its problem; an invalid colour for "ok".
QColor corDoProblema(ProblemaXml p);

// The rows of a check: a table model over the result's vector.
class ModeloVerificacao : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &pai = QModelIndex()) const override;
    int columnCount(const QModelIndex &pai = QModelIndex()) const override;
    QVariant data(const QModelIndex &indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation o, int papel = Qt::DisplayRole) const override;

    const std::vector<LinhaVerificacao> &linhas() const { return m_linhas; }
    // Puts `novas` in place of every row and leaves `novas` empty.
    void substitui(std::vector<LinhaVerificacao> &novas);

private:
    std::vector<LinhaVerificacao> m_linhas;
};

// "Correção XML": checks every XML file of a folder, lists the problem of each,
// exports the list to CSV and moves cancelled, denied and duplicate files into
// the folder's `descartados` subfolder.
class TFrmCorrecaoXml : public JanelaFilha {
    Q_OBJECT
public:
    // Without a project the documents' kinds are not told.
    explicit TFrmCorrecaoXml(QWidget *parent = nullptr);
    // Each check tells the kinds against `projeto`'s current project's CNPJ.
    TFrmCorrecaoXml(const ProjetoAtual &projeto, QWidget *parent);

    // Handlers, named after the controls.
    void DirectoryEdit1Escolhe();   // the picker's button
    void btnVerificarClick();       // "VERIFICAR"
    void btnExportarClick();        // "EXPORTAR"
    void btnMoverClick();           // "MOVER PARA DESCARTADOS"

    bool podeFechar() override { return !m_ocupacao.ocupada(); }
    const ModeloVerificacao &modelo() const { return *m_modelo; }
    // The folder of the rows shown (the box and the check box may have changed since).
    QString pastaVerificada() const { return m_pastaVerificada; }

private:
    // The window's parts, top to bottom, each created in tab order.
    QLayout *montaLinhaPasta();
    void montaLista(QVBoxLayout *corpo);
    QLayout *montaContagens();
    QLayout *montaRodape();
    void ligaComandos();

    void verifica(const QString &pasta, bool subpastas);
    void mostraContagem(const ContagemProblemas &c);
    void atualizaBotoes();
    int descartaveis() const;

    QLineEdit *m_pasta = nullptr;
    QToolButton *m_escolhePasta = nullptr;
    QCheckBox *m_subpastas = nullptr;
    QPushButton *m_verificar = nullptr;
    QPushButton *m_exportar = nullptr;
    QPushButton *m_mover = nullptr;
    QProgressBar *m_progresso = nullptr;   // pba
    QTableView *m_lista = nullptr;
    QLabel *m_resumo = nullptr;
    std::array<QLabel *, N_PROBLEMAS> m_contagem{};   // one per problem, in its colour
    ModeloVerificacao *m_modelo = nullptr;
    ContagemProblemas m_contados{};   // the counts shown
    QString m_pastaVerificada;
    bool m_subpastasVerificadas = false;
    OcupacaoJanela m_ocupacao{[this](bool) { atualizaBotoes(); }};
    const ProjetoAtual *m_projeto = nullptr;
};
