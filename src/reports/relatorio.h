#pragma once
#include "reports/tabela_relatorio.h"
#include "base/decimal.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QFont;
class QPainter;

// A small banded report: page header, an optional group (header, detail,
// summary keyed on fields), report summary and page footer over the rows of one
// TabelaRelatorio. Positions are in the units of an A4 page 794 x 1123 wide
// (96 dpi); bands start at the left margin and span 718.
namespace relatorio {

constexpr double LARGURA_PAGINA = 794;
constexpr double ALTURA_PAGINA = 1123;
constexpr double MARGEM = 37.8;   // 10 mm
constexpr double LARGURA_FAIXA = 718;

enum class Alinha { Esquerda, Centro, Direita };

struct Fonte {
    bool mono = true;   // DejaVu Sans Mono; otherwise DejaVu Sans
    int pixels = 11;
    bool negrito = false;
    bool italico = false;
};
QFont fonteQt(const Fonte &f);

// A value an aggregate or a field shows: a number or a text.
struct Valor {
    bool numero = false;
    bool nulo = false;
    Decimal d;
    QString t;
    static Valor deNumero(Decimal v) { Valor r; r.numero = true; r.d = v; return r; }
    static Valor deTexto(const QString &s) { Valor r; r.t = s; return r; }
};

// How a value is shown: with a mask ("##,##0.00", "#,##0.00"...) through the
// shared number formats, without one numbers in general format (as few
// decimals as they need, decimal comma).
QString mostra(const Valor &v, const QString &mascara);

// Desenho: a picture the control paints itself in its box (a chart).
enum class Tipo { Texto, Campo, Agregado, NumeroPagina, Linha, Desenho };
enum class Info { Soma, Contagem, Simples };

// Current values of the aggregates already taken in the same band, by name.
using Valores = QHash<QString, Valor>;
using Calculo = std::function<Valor(const Valores &)>;
// Paints a Desenho control in its box (page units), on the painter of the page.
using Pintura = std::function<void(QPainter &, const QRectF &)>;

struct Controle {
    Tipo tipo = Tipo::Texto;
    QRectF caixa;        // in band coordinates; for a line, its width and y
    QString texto;       // static text; for a field or aggregate the column
    QString mascara;
    Alinha alinha = Alinha::Esquerda;
    Fonte fonte;
    QColor cor = Qt::black;
    Info info = Info::Simples;
    QString nome;        // aggregate's name, seen by later compute hooks
    Calculo calculo;     // replaces the aggregate's value
    QString seNulo;      // a field's text for a null number
    QString colunaSeNulo;   // a text column whose value, when not empty, shows instead of a null number
    QString tituloPlanilha;   // a detail field's column title in the spreadsheet
    Pintura pintura;     // what a Desenho control paints
};

// Control builders, so layouts read as tables.
Controle rotulo(double x, double y, double w, double h, const QString &t, Fonte f = {}, Alinha a = Alinha::Esquerda);
Controle campo(double x, double y, double w, double h, const QString &coluna, Fonte f = {},
               Alinha a = Alinha::Esquerda, const QString &mascara = {});
Controle agregado(double x, double y, double w, double h, const QString &coluna, Info info, Fonte f = {},
                  Alinha a = Alinha::Esquerda, const QString &mascara = {});
Controle numeroPagina(double x, double y, double w, double h, Fonte f = {});
Controle linha(double x, double y, double w);
Controle desenho(double x, double y, double w, double h, Pintura pintura);

struct Banda {
    double altura = 0;
    QList<Controle> controles;
    bool existe() const { return altura > 0; }
};

struct Layout {
    QString titulo;            // the document's name (PDF title, sheet)
    // The name a saved file is offered under, without extension: what the
    // report is of ("resultado_03_2021"); empty: made from the title.
    QString nomeArquivo;
    Banda cabecalhoPagina;
    QStringList chaveGrupo;    // empty: no group bands
    Banda cabecalhoGrupo;
    Banda detalhe;
    Banda resumoGrupo;
    Banda resumo;
    Banda rodapePagina;
    // Rows of several kinds: a row's detail band is detalhes[its text in
    // colunaFaixa], the plain detalhe for a kind not listed.
    QString colunaFaixa;
    QHash<QString, Banda> detalhes;
    // A row whose text in this column is not empty opens a new page (unless
    // the page has only its header so far).
    QString colunaNovaPagina;
    // A number column: so many page units past the row's own band must fit on
    // its page too, or the row opens the next one (a title stays with what
    // follows it).
    QString colunaJunto;
    // Writes the report's spreadsheet when it is not the one sheet of detail
    // lines salvaExcel makes: a report of several tables writes its own.
    std::function<void(const QString &caminho)> planilha;
};

// The report built once from its rows: the pages are computed here, and each
// one is drawn on demand by paintPage, the same path for the preview, the
// printer and the PDF.
class Documento {
public:
    Documento(Layout layout, TabelaRelatorio dados);

    int paginas() const { return int(m_inicioPagina.size()); }
    const Layout &layout() const { return m_layout; }
    const TabelaRelatorio &dados() const { return m_dados; }

    // Draws one page (0-based) in page units; the caller scales the painter so
    // that 794 x 1123 fills its page.
    void paintPage(int pagina, QPainter &painter) const;

    // What a page holds, for checks and exports: band kind and row of every
    // band placed on it, top to bottom.
    enum class Faixa : quint8 { CabecalhoPagina, CabecalhoGrupo, Detalhe, ResumoGrupo, Resumo, RodapePagina };
    struct Colocacao {
        Faixa faixa;
        qint32 linha;     // current row (-1 where there is none)
        float y;
        qint32 valores;   // index of the aggregate values of a summary band, -1 none
    };
    std::vector<Colocacao> colocacoes(int pagina) const;

    // The shown text of every control of a band placement, in control order
    // (lines give an empty text).
    QStringList textos(const Colocacao &c, int pagina) const;
    // The value of a control of a placed band (aggregates as taken).
    Valor valor(const Colocacao &c, int controle, int pagina) const;

private:
    Layout m_layout;
    TabelaRelatorio m_dados;
    std::vector<int> m_chave;
    std::vector<Colocacao> m_colocacoes;
    std::vector<qint32> m_inicioPagina;
    std::vector<std::vector<Valor>> m_agregados;
    // with colunaFaixa: the detail bands by kind and each row's (-1: detalhe)
    QList<Banda> m_detalhes;
    std::vector<qint32> m_detalheDaLinha;

    struct Paginacao;
    void pagina();
    const Banda &banda(Faixa f, int linha = -1) const;
};

}
