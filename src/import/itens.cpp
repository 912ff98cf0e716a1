#include "import/itens.h"

#include "base/cnpj.h"

const QString &textoDaMarca(Marca m)
{
    static const QString textos[] = {QString(),          QStringLiteral("0"), QStringLiteral("1"),
                                     QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                     QStringLiteral("S"), QStringLiteral("N")};
    return textos[size_t(m)];
}

Marca marcaDoTexto(QStringView texto)
{
    const QStringView t = texto.trimmed();
    if (t == u"S") return Marca::SalvaSim;
    if (t.isEmpty()) return Marca::Vazia;
    if (t.size() == 1 && t[0] >= u'0' && t[0] <= u'4')
        return Marca(int(Marca::NaoClassificado) + (t[0].unicode() - u'0'));
    return Marca::SalvaNao;
}

const QString &textoIcmsSt(IcmsSt st)
{
    static const QString textos[] = {QString(), QStringLiteral("N"), QStringLiteral("S")};
    return textos[size_t(st)];
}

IcmsSt icmsStDoTexto(QStringView texto)
{
    const QStringView t = texto.trimmed();
    if (t == u"S") return IcmsSt::Sim;
    if (t == u"N") return IcmsSt::Nao;
    return IcmsSt::Desconhecido;
}

namespace {

// Writes the value to the end of `buf` and returns where it starts.
char *escreveValor(Decimal valor, char separador, char (&buf)[64])
{
    using Bruto = Decimal::Bruto;
    const Bruto v = valor.arredondado(2).bruto() / 10000000;   // cents
    const bool negativo = v < 0;
    Bruto centavos = negativo ? -v : v;
    char *p = buf + sizeof buf;
    const int fracao = int(centavos % 100);
    centavos /= 100;
    *--p = char('0' + fracao % 10);
    *--p = char('0' + fracao / 10);
    *--p = separador;
    do {
        *--p = char('0' + int(centavos % 10));
        centavos /= 10;
    } while (centavos > 0);
    if (negativo) *--p = '-';
    return p;
}

}

QString textoValorItem(Decimal valor)
{
    char buf[64];
    const char *p = escreveValor(valor, ',', buf);
    return QString::fromLatin1(p, qsizetype(buf + sizeof buf - p));
}

std::string bytesValorItem(Decimal valor, char separador)
{
    char buf[64];
    const char *p = escreveValor(valor, separador, buf);
    return std::string(p, size_t(buf + sizeof buf - p));
}

QString LinhaItem::texto(int coluna) const
{
    switch (coluna) {
    case CODIGO: return codigo;
    case DESCRICAO: return descricao;
    case NCM: return ncm;
    case VALOR: return textoValorItem(valor);
    case MONO: return textoDaMarca(marca);
    case MESANO: return QString::number(anoMes);
    case CHAVE: return chave;
    case NNFE: return numero;
    case ESTABELECIMENTO: return cnpj::formata(estabelecimento);
    case ICMSST: return textoIcmsSt(icmsSt);
    default: return {};
    }
}

QStringList LinhaItem::textos() const
{
    QStringList r;
    r.reserve(N_COLUNAS_ITEM);
    for (int c = 0; c < N_COLUNAS_ITEM; ++c) r << texto(c);
    return r;
}

ModeloItens::ModeloItens(QObject *parent, QStringList titulos)
    : QAbstractTableModel(parent), m_titulos(std::move(titulos))
{
}

QStringList ModeloItens::titulosNfe()
{
    return {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("NCM"),
            QStringLiteral("VALOR C/DESCONTO"), QStringLiteral("Mono"), QStringLiteral("MESANO"),
            QStringLiteral("CHAVE"), QStringLiteral("nNFE"), QStringLiteral("ESTABELECIMENTO"),
            QStringLiteral("ICMS-ST")};
}

int ModeloItens::rowCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : int(m_linhas.size());
}

int ModeloItens::columnCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : N_COLUNAS_LISTA;
}

QVariant ModeloItens::data(const QModelIndex &indice, int papel) const
{
    if (!indice.isValid() || size_t(indice.row()) >= m_linhas.size()) return {};
    if (papel == Qt::DisplayRole || papel == Qt::EditRole)
        return m_linhas[size_t(indice.row())].texto(indice.column());
    if (papel == Qt::TextAlignmentRole && indice.column() == VALOR)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (papel == Qt::TextAlignmentRole && indice.column() == ICMSST) return int(Qt::AlignCenter);
    return {};
}

QVariant ModeloItens::headerData(int secao, Qt::Orientation o, int papel) const
{
    if (o == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < m_titulos.size())
        return m_titulos[secao];
    if (o == Qt::Horizontal && papel == Qt::ToolTipRole && secao == ESTABELECIMENTO)
        return QStringLiteral("CNPJ do estabelecimento da empresa no documento (na devolução emitida pelo cliente, o "
                              "destinatário); vazio nos itens salvos antes de o programa guardá-lo");
    if (o == Qt::Horizontal && papel == Qt::ToolTipRole && secao == ICMSST)
        return QStringLiteral("S: ICMS já cobrado por substituição tributária (CSOSN 500 ou CST 60); N: não; vazio: "
                              "item salvo antes de o programa guardá-lo, importe de novo o mês");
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

void ModeloItens::defineMarca(int linha, Marca marca)
{
    m_linhas[size_t(linha)].marca = marca;
    // The whole row: its colour follows the mark.
    Q_EMIT dataChanged(index(linha, 0), index(linha, N_COLUNAS_LISTA - 1));
}

void ModeloItens::defineMarcaManual(int linha, Marca marca)
{
    m_linhas[size_t(linha)].manual = true;
    defineMarca(linha, marca);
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

void ModeloItens::marcasAlteradas()
{
    if (m_linhas.empty()) return;
    // Every column: the row colours follow the marks.
    Q_EMIT dataChanged(index(0, 0), index(int(m_linhas.size()) - 1, N_COLUNAS_LISTA - 1));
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

void ModeloArquivos::inicia(const QString &pasta, const OpcoesPasta &opcoes, int listados, const QString &cnpj)
{
    beginResetModel();
    m_carga = CargaPasta{pasta, opcoes, listados, {}, cnpj, {}};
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
