#pragma once
#include "base/decimal.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

// An item's classification mark. The pass sets 0 to 4; a double-click sets
// MONO or clears it; a reloaded item carries the S or N it was saved with.
enum class Marca : quint8 {
    Vazia,            // ""
    NaoClassificado,  // "0"
    Mono,             // "1"
    ExTipi,           // "2"
    Excluso,          // "3"
    ForaVigencia,     // "4"
    SalvaSim,         // "S"
    SalvaNao,         // "N"
};
// The mark's text as the list, the command line and the saved table show it.
const QString &textoDaMarca(Marca m);
// A mark as text: the saved S or N (blanks around it ignored), or one of the
// pass's own; any other text reads as the saved N.
Marca marcaDoTexto(QStringView texto);

// Whether an item's ICMS was charged before by substitution (import/icms_st.h);
// unknown for an item saved before the program kept it.
enum class IcmsSt : quint8 { Desconhecido, Nao, Sim };
// "", "N", "S": as the list shows it and ICMSST stores it (unknown is NULL there).
const QString &textoIcmsSt(IcmsSt st);
IcmsSt icmsStDoTexto(QStringView texto);

// "####0.00" of a value, without going through the general formatter: a save
// or a reload writes a million of them. The bytes form takes the separator.
QString textoValorItem(Decimal valor);
std::string bytesValorItem(Decimal valor, char separador);

// Columns of the item list, in the order the list and the command line show them:
// the eight texts of the item row, then the establishment and ICMS-ST.
enum ColunaItem {
    CODIGO, DESCRICAO, NCM, VALOR, MONO, MESANO, CHAVE, NNFE, N_COLUNAS_ITEM,
    ESTABELECIMENTO = N_COLUNAS_ITEM, ICMSST, N_COLUNAS_LISTA
};

// One imported item, the only copy of it until it is saved: the value and the
// year-month held as numbers, turned into text only where they are shown.
struct LinhaItem {
    QString codigo;
    QString descricao;
    QString ncm;
    Decimal valor;        // rounded to cents when read
    Marca marca = Marca::NaoClassificado;
    bool manual = false;  // the mark was decided by the user (confirmation, EX-TIPI conversion)
    IcmsSt icmsSt = IcmsSt::Desconhecido;
    int anoMes = 0;       // yyyymm
    QString chave;        // the file (or archive entry) it came from
    QString numero;       // the document's number
    QString documento;    // the document's access key; empty when it has none (or was saved without it)
    // The CNPJ of the company's establishment the document is of (14 characters,
    // no mask); empty when the document names none, or when the item was saved
    // before it was kept (then icmsSt is unknown too).
    QString estabelecimento;

    // A column as the list shows it: the value as "####0.00" with a comma,
    // the year-month as yyyymm, the mark as its text, the establishment's CNPJ
    // with its mask, ICMS-ST as S or N (empty when unknown).
    QString texto(int coluna) const;
    // The eight texts of the item row so, in order.
    QStringList textos() const;
};

// Whose document it is, against the company's CNPJ root (import/tipo_documento.h).
// Without a CNPJ every document is a sale.
enum class TipoDocumento : quint8 {
    Venda,              // issued by the company, an exit
    DevolucaoPropria,   // the company's entry document returning a sale
    DevolucaoCliente,   // a customer's document returning a purchase to the company
    Compra,             // to the company, from another root, not a return
    OutroEmitente,      // neither issued by nor addressed to the company
    Entrada,            // an entry the company issued that is not a return
};

// One accepted invoice file of a loaded folder.
struct ArquivoAceito {
    QString arquivo;       // file name, without folder
    QString situacao;      // "ok"
    QString competencia;   // yyyy/mm
    QString chave;         // the document's access key; empty when it has none
    TipoDocumento tipo = TipoDocumento::Venda;
};

// How far a load looks: subfolders (files listed by their path relative to the
// chosen folder) and the "*.xml" entries of ZIP archives, listed as
// "<arquivo.zip>/<entrada>" and read in memory. Both off by default: the plain
// load lists the folder's own files only.
struct OpcoesPasta {
    bool subpastas = false;
    bool zip = false;
};

struct LidosDaCarga;   // importacao_nfe.h

// What a load read: its folder and options, how many files it listed and the
// ones it accepted, with what it read of each. The import works on this, never
// on a folder box the user may have edited since.
struct CargaPasta {
    QString pasta;
    OpcoesPasta opcoes;
    int listados = 0;   // files of the model or not, accepted or not
    std::vector<ArquivoAceito> aceitos;
    QString cnpj;       // the company's CNPJ the documents were told apart by; empty: none
    // One entry per accepted file, or none; the import takes from it (importacao_nfe.h).
    std::shared_ptr<LidosDaCarga> lidos;
};

// Item list: a table model over a contiguous vector, so hundreds of thousands of
// rows cost one allocation per text, not one widget per row. Colours are added by
// the window's subclass.
class ModeloItens : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloItens(QObject *parent = nullptr, QStringList titulos = titulosNfe());
    static QStringList titulosNfe();

    int rowCount(const QModelIndex &pai = QModelIndex()) const override;
    int columnCount(const QModelIndex &pai = QModelIndex()) const override;
    QVariant data(const QModelIndex &indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation o, int papel = Qt::DisplayRole) const override;

    const std::vector<LinhaItem> &linhas() const { return m_linhas; }
    const LinhaItem &linha(int i) const { return m_linhas[size_t(i)]; }
    int quantidade() const { return int(m_linhas.size()); }
    // Moves the given rows to the end of the list and leaves `novas` empty.
    void acrescenta(std::vector<LinhaItem> &novas);
    void defineMarca(int linha, Marca marca);
    // The user's own decision on a row: a preview keeps it.
    void defineMarcaManual(int linha, Marca marca);
    void limpa();
    // Puts `novas` in place of every row and leaves `novas` empty.
    void substitui(std::vector<LinhaItem> &novas);
    // A pass that rewrites the marks of many rows works on the vector itself and
    // tells the views once, at the end.
    std::vector<LinhaItem> &linhasParaAlterar() { return m_linhas; }
    void marcasAlteradas();

private:
    QStringList m_titulos;
    std::vector<LinhaItem> m_linhas;
};

// Accepted-file list of a loaded folder, holding the load it shows.
class ModeloArquivos : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloArquivos(QObject *parent = nullptr);

    int rowCount(const QModelIndex &pai = QModelIndex()) const override;
    int columnCount(const QModelIndex &pai = QModelIndex()) const override;
    QVariant data(const QModelIndex &indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation o, int papel = Qt::DisplayRole) const override;

    const CargaPasta &carga() const { return m_carga; }
    const std::vector<ArquivoAceito> &linhas() const { return m_carga.aceitos; }
    int quantidade() const { return int(m_carga.aceitos.size()); }
    // Starts a new load of `pasta`: no file accepted yet.
    void inicia(const QString &pasta, const OpcoesPasta &opcoes, int listados, const QString &cnpj = {});
    void acrescenta(std::vector<ArquivoAceito> &novas);
    // What the load read of the accepted files, in their order.
    void guardaLidos(std::shared_ptr<LidosDaCarga> lidos) { m_carga.lidos = std::move(lidos); }
    // Puts `novas` in place of the accepted files and leaves `novas` empty.
    void substitui(std::vector<ArquivoAceito> &novas);
    void limpa();

private:
    CargaPasta m_carga;
};
