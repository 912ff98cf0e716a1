#pragma once
#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

class JanelaFilha;
class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QVBoxLayout;
class QWidget;

// The pieces the table windows (MONO, SELIC, CFOP, the monthly rates) are built
// of: the download strip, the grid with its record buttons, the record count,
// and the grid's model over the rows a table reads.
namespace janelaTabela {

// The window's object name and caption, its title strip, and under it the body
// the caller fills, with the margins every table window keeps.
QVBoxLayout *criaCorpo(JanelaFilha *janela, const QString &nome, const QString &titulo, const QString &faixa);

// The commands of a download (their own row), and under them the progress bar
// (ProgressBar1) and the status text (lblStatus, "STATUS" at first), wide
// enough for the download monitor's text and wrapped beyond it.
struct FaixaDownload {
    QProgressBar *progresso = nullptr;
    QLabel *status = nullptr;
};
FaixaDownload criaFaixaDownload(QWidget *pai, QVBoxLayout *corpo, std::initializer_list<QPushButton *> comandos);

// A grid of whole rows, read-only, one row selected at a time.
void configuraGrade(QTableView *grade, const QString &nome, const QString &nomeAcessivel);

// "NOVO", the save command ("INCLUIR" or "SALVAR": btnIncluir or btnSalvar) and "EXCLUIR".
struct BotoesRegistro {
    QPushButton *novo = nullptr;
    QPushButton *salvar = nullptr;
    QPushButton *excluir = nullptr;
};
BotoesRegistro criaBotoesRegistro(QWidget *pai, const QString &textoSalvar);
// The grid, and at its right the record buttons one under the other; `aoLado`,
// when given, takes the room beside them and the grid keeps its own width.
QHBoxLayout *gradeComBotoes(QTableView *grade, const BotoesRegistro &botoes, QWidget *aoLado = nullptr);

// The record count under the grid (lblQtde), "QTDE REGISTRO(S):" until a load.
QLabel *criaContagem(QWidget *pai);
QString textoContagem(int registros);

// One column of a grid: its title, the text of a row's cell, its alignment (none: the view's).
template <class Registro>
struct Coluna {
    QString titulo;
    std::function<QString(const Registro &)> texto;
    Qt::Alignment alinhamento = {};
};

// The rows of a table as its grid shows them, one column per entry. Each cell's
// text is also its tooltip and what assistive technology reads.
template <class Registro>
class ModeloRegistros : public QAbstractTableModel {
public:
    ModeloRegistros(QList<Coluna<Registro>> colunas, QObject *pai)
        : QAbstractTableModel(pai), m_colunas(std::move(colunas)) {}

    void define(QList<Registro> linhas)
    {
        beginResetModel();
        m_linhas = std::move(linhas);
        endResetModel();
    }
    const Registro &linha(int i) const { return m_linhas[i]; }

    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(m_linhas.size()); }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(m_colunas.size()); }

    QVariant data(const QModelIndex &i, int papel) const override
    {
        if (!i.isValid() || i.row() >= rowCount() || i.column() >= columnCount()) return {};
        const Coluna<Registro> &c = m_colunas[i.column()];
        if (papel == Qt::TextAlignmentRole) return c.alinhamento ? QVariant(c.alinhamento) : QVariant();
        if (papel == Qt::DisplayRole || papel == Qt::ToolTipRole || papel == Qt::AccessibleTextRole)
            return c.texto(m_linhas[i.row()]);
        return {};
    }

    QVariant headerData(int secao, Qt::Orientation o, int papel) const override
    {
        if (o == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < columnCount())
            return m_colunas[secao].titulo;
        return QAbstractTableModel::headerData(secao, o, papel);
    }

private:
    QList<Coluna<Registro>> m_colunas;
    QList<Registro> m_linhas;
};

// Puts `linhas` in the grid. A reload selects nothing: the edits and the
// selected row's key stay as they were.
template <class Registro>
void recarrega(QTableView *grade, ModeloRegistros<Registro> *modelo, QList<Registro> linhas);
void semSelecao(QTableView *grade, const std::function<void()> &carrega);

template <class Registro>
void recarrega(QTableView *grade, ModeloRegistros<Registro> *modelo, QList<Registro> linhas)
{
    semSelecao(grade, [&] { modelo->define(std::move(linhas)); });
}

}
