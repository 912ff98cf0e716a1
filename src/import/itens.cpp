#include "import/itens.h"

ModeloItens::ModeloItens(QObject *parent, QStringList titulos)
    : QAbstractTableModel(parent), m_titulos(std::move(titulos))
{
}

QStringList ModeloItens::titulosNfe()
{
    return {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("NCM"),
            QStringLiteral("VALOR C/DESCONTO"), QStringLiteral("Mono"), QStringLiteral("MESANO"),
            QStringLiteral("CHAVE"), QStringLiteral("nNFE")};
}

int ModeloItens::rowCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : int(m_linhas.size());
}

int ModeloItens::columnCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : N_COLUNAS_ITEM;
}

QVariant ModeloItens::data(const QModelIndex &indice, int papel) const
{
    if (!indice.isValid() || size_t(indice.row()) >= m_linhas.size()) return {};
    if (papel == Qt::DisplayRole || papel == Qt::EditRole)
        return m_linhas[size_t(indice.row())][indice.column()];
    if (papel == Qt::TextAlignmentRole && indice.column() == VALOR)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ModeloItens::headerData(int secao, Qt::Orientation o, int papel) const
{
    if (o == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < m_titulos.size())
        return m_titulos[secao];
    return QAbstractTableModel::headerData(secao, o, papel);
}

void ModeloItens::acrescenta(std::vector<LinhaItem> &novas)
{
    if (novas.empty()) return;
    const int inicio = int(m_linhas.size());
    beginInsertRows({}, inicio, inicio + int(novas.size()) - 1);
    if (m_linhas.empty()) {
        m_linhas.swap(novas);
    } else {
        m_linhas.insert(m_linhas.end(), std::make_move_iterator(novas.begin()),
                        std::make_move_iterator(novas.end()));
    }
    endInsertRows();
    novas.clear();
}

void ModeloItens::defineTexto(int linha, int coluna, const QString &texto)
{
    m_linhas[size_t(linha)][coluna] = texto;
    // The whole row: its colour follows the mark.
    Q_EMIT dataChanged(index(linha, 0), index(linha, N_COLUNAS_ITEM - 1));
}

void ModeloItens::limpa()
{
    beginResetModel();
    std::vector<LinhaItem>().swap(m_linhas);
    endResetModel();
}

void ModeloItens::substitui(std::vector<LinhaItem> &novas)
{
    beginResetModel();
    m_linhas.swap(novas);
    std::vector<LinhaItem>().swap(novas);
    endResetModel();
}

void ModeloItens::colunaAlterada(int coluna)
{
    if (m_linhas.empty()) return;
    // Every column when the marks change: the row colours follow them.
    const int primeira = coluna == MONO ? 0 : coluna, ultima = coluna == MONO ? N_COLUNAS_ITEM - 1 : coluna;
    Q_EMIT dataChanged(index(0, primeira), index(int(m_linhas.size()) - 1, ultima));
}

// --- accepted files ---

ModeloArquivos::ModeloArquivos(QObject *parent) : QAbstractTableModel(parent) {}

int ModeloArquivos::rowCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : int(m_carga.aceitos.size());
}

int ModeloArquivos::columnCount(const QModelIndex &pai) const { return pai.isValid() ? 0 : 3; }

QVariant ModeloArquivos::data(const QModelIndex &indice, int papel) const
{
    if (!indice.isValid() || size_t(indice.row()) >= m_carga.aceitos.size()) return {};
    // The name is elided in the list: its tip gives it whole.
    const bool dica = papel == Qt::ToolTipRole && indice.column() == 0;
    if (papel != Qt::DisplayRole && papel != Qt::EditRole && !dica) return {};
    const ArquivoAceito &a = m_carga.aceitos[size_t(indice.row())];
    switch (indice.column()) {
    case 0: return a.arquivo;
    case 1: return a.situacao;
    case 2: return a.competencia;
    default: return {};
    }
}

QVariant ModeloArquivos::headerData(int secao, Qt::Orientation o, int papel) const
{
    if (o == Qt::Horizontal && papel == Qt::DisplayRole) {
        switch (secao) {
        case 0: return QStringLiteral("arquivo");
        case 1: return QStringLiteral("situação");
        case 2: return QStringLiteral("competência");
        default: break;
        }
    }
    return QAbstractTableModel::headerData(secao, o, papel);
}

void ModeloArquivos::inicia(const QString &pasta, const OpcoesPasta &opcoes, int listados)
{
    beginResetModel();
    m_carga = CargaPasta{pasta, opcoes, listados, {}};
    endResetModel();
}

void ModeloArquivos::acrescenta(std::vector<ArquivoAceito> &novas)
{
    if (novas.empty()) return;
    std::vector<ArquivoAceito> &linhas = m_carga.aceitos;
    const int inicio = int(linhas.size());
    beginInsertRows({}, inicio, inicio + int(novas.size()) - 1);
    linhas.insert(linhas.end(), std::make_move_iterator(novas.begin()), std::make_move_iterator(novas.end()));
    endInsertRows();
    novas.clear();
}

void ModeloArquivos::substitui(std::vector<ArquivoAceito> &novas)
{
    beginResetModel();
    m_carga.aceitos.swap(novas);
    std::vector<ArquivoAceito>().swap(novas);
    endResetModel();
}

void ModeloArquivos::limpa()
{
    beginResetModel();
    m_carga = CargaPasta{};
    endResetModel();
}
