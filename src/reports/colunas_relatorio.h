#pragma once
#include "reports/pecas_relatorio.h"
#include "reports/relatorio.h"
#include "base/decimal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <span>

// The columns of a tabular report, each described once, from which its three
// outputs are made: the page (the title over the column in the page header,
// the field in the detail band, the total in the summary band), the
// spreadsheet (a detail field's title and cells; the summary's totals) and the
// command line's tab-separated lines. A value and its total are computed by
// the column's own functions, so a line can never be out of step with its
// header and a total is never written twice.
//
// A report describes its rows as a list of `Coluna<Linha>`, `Linha` being the
// record one line of the report is made of (a month, a period, an item):
//
//     const QList<Coluna<Mes>> colunas{
//         {.campo = "MESANO", .titulo = "MÊS/ANO", .x = 9, .largura = 58, .alinha = Alinha::Esquerda,
//          .texto = true, .valor = [](const Mes &m) { return Valor::deTexto(m.mesAno()); }},
//         {.campo = "VALOR", .titulo = "VALOR A\nDESONERAR", .largura = 100, .mascara = MASCARA_VALOR,
//          .seNulo = "SEM ALÍQUOTA", .valor = [](const Mes &m) { return numeroOuNulo(m.temTaxa, m.valor); },
//          .total = [](const Mes &m) { return m.temTaxa ? m.valor : Decimal(); }, .totalVermelho = true},
//     };
//     const Colunas<Mes> c(colunas);
//     c.titulos(layout.cabecalhoPagina, {.umaLinha = 96, .primeira = 83, .segunda = 96});
//     c.campos(layout.detalhe);
//     c.totais(layout.resumo, 10);
//     Documento doc(layout, c.tabela(meses));
//     for (const Mes &m : meses) saida(c.linha(m));
//     saida(c.linhaTotal(QStringLiteral("TOTAL"), meses));
//
// Rules the outputs follow:
// - Page: a title's "\n" splits it in two lines (ignored by the spreadsheet,
//   which joins them with a space, unless `planilha` names it); the title takes
//   the column's alignment; the field sits in the detail band at `Campos::y`.
//   A column with no `x` follows the previous one at `Colunas::espaco`.
// - A null number shows the column's `seNulo` text, or the row's own
//   `seNuloDaLinha` text where that is given and not empty (PRESCRITO, say).
// - Total: a column with a `total` function has a total, the sum over the rows
//   of what the function gives for each (zero for rows that do not count), in
//   the summary band under the column, with the column's mask; the command
//   line's total line lists these sums in column order after its label.
// - Command line: the text the page shows (same mask, same null texts), or the
//   column's `linhaDeComando` text where given; empty cells at the end of a
//   line are left out.
namespace relatorio {

template <class Linha>
struct Coluna {
    QString campo;            // the column's name in the report's table; its total is campo + "_T"
    QString titulo;           // page title; "\n" breaks it in two lines
    QString planilha;         // the spreadsheet's title; empty: the title on one line
    double x = -1;            // left edge in band units; below zero: after the previous column
    double largura = 0;
    Alinha alinha = Alinha::Direita;
    bool texto = false;       // a text column; otherwise a number (a null one shows seNulo)
    QString mascara;          // e.g. MASCARA_VALOR; empty: numbers in general format
    QString seNulo;
    std::function<Valor(const Linha &)> valor;
    std::function<QString(const Linha &)> seNuloDaLinha;
    // the row's part of the column's total; empty: the column has no total
    std::function<Decimal(const Linha &)> total;
    bool totalVermelho = false;
    // the command line's text where it differs from the page's
    std::function<QString(const Linha &)> linhaDeComando;
};

// A number, or null when the row has none (shown as the column's seNulo).
inline Valor numeroOuNulo(bool tem, Decimal v)
{
    Valor r = Valor::deNumero(tem ? v : Decimal());
    r.nulo = !tem;
    return r;
}

// Heights of the column titles in the page header.
struct Titulos {
    double umaLinha = 0;    // a one-line title
    double primeira = 0;    // the two lines of a broken title
    double segunda = 0;
    double altura = 14;
    Fonte fonte = f8(true);
};

// Where the fields sit in the detail band and the totals in the summary band.
struct Campos {
    double y = 3;
    double altura = 14;
    Fonte fonte = f8();
};

// What the non-template part needs of a column: its looks, not its functions.
struct FormaColuna {
    QString campo, titulo, planilha, mascara, seNulo;
    double x = 0, largura = 0;
    Alinha alinha = Alinha::Direita;
    bool texto = false, temTotal = false, totalVermelho = false, temSeNuloDaLinha = false;
};

namespace colunas {
// The shared work behind Colunas<Linha>, over the columns' looks.
void titulos(std::span<const FormaColuna> formas, Banda &cabecalho, const Titulos &t);
void campos(std::span<const FormaColuna> formas, Banda &detalhe, const Campos &c);
void totais(std::span<const FormaColuna> formas, Banda &resumo, double y, double altura, const Fonte &fonte);
TabelaRelatorio tabelaVazia(std::span<const FormaColuna> formas);
// The cell as the page shows it.
QString textoDaCelula(const FormaColuna &f, const Valor &v, const QString &seNuloDaLinha);
// The cells joined by tabs, empty ones at the end left out.
QString juntaLinha(QStringList celulas);
QVariant celulaDaTabela(const Valor &v);
QString nomeTotal(const QString &campo);
QString nomeSeNulo(const QString &campo);
}

template <class Linha>
class Colunas {
public:
    // `espaco`: the gap before a column placed after the previous one.
    explicit Colunas(QList<Coluna<Linha>> colunas, double espaco = 4) : m_colunas(std::move(colunas))
    {
        double fim = 0;
        for (const Coluna<Linha> &c : m_colunas) {
            FormaColuna f{c.campo, c.titulo, c.planilha, c.mascara, c.seNulo};
            f.x = c.x >= 0 ? c.x : fim + espaco;
            f.largura = c.largura;
            f.alinha = c.alinha;
            f.texto = c.texto;
            f.temTotal = bool(c.total);
            f.totalVermelho = c.totalVermelho;
            f.temSeNuloDaLinha = bool(c.seNuloDaLinha);
            fim = f.x + f.largura;
            m_formas.push_back(f);
        }
    }

    const QList<Coluna<Linha>> &colunas() const { return m_colunas; }
    const QList<FormaColuna> &formas() const { return m_formas; }

    // The column titles into the page header.
    void titulos(Banda &cabecalho, const Titulos &t) const { colunas::titulos(m_formas, cabecalho, t); }
    // One field per column into the detail band.
    void campos(Banda &detalhe, const Campos &c = {}) const { colunas::campos(m_formas, detalhe, c); }
    // The totals, under their columns, into the summary band at height y.
    void totais(Banda &resumo, double y, double altura = 16, const Fonte &fonte = f8(true)) const
    {
        colunas::totais(m_formas, resumo, y, altura, fonte);
    }

    // The report's table: one row per record, with each column's total part
    // and row's null text beside it.
    TabelaRelatorio tabela(std::span<const Linha> linhas) const
    {
        TabelaRelatorio t = colunas::tabelaVazia(m_formas);
        for (const Linha &l : linhas) {
            QVariantList v;
            for (const Coluna<Linha> &c : m_colunas) {
                v << colunas::celulaDaTabela(c.valor(l));
                if (c.total) v << QVariant(c.total(l).textoPonto(Decimal::CASAS));
                if (c.seNuloDaLinha) v << QVariant(c.seNuloDaLinha(l));
            }
            t.adiciona(v);
        }
        return t;
    }
    TabelaRelatorio tabela(const QList<Linha> &linhas) const { return tabela(std::span<const Linha>(linhas)); }

    // A record's line for the command line.
    QString linha(const Linha &l) const
    {
        QStringList r;
        for (qsizetype i = 0; i < m_colunas.size(); ++i) {
            const Coluna<Linha> &c = m_colunas[i];
            r << (c.linhaDeComando ? c.linhaDeComando(l)
                                   : colunas::textoDaCelula(m_formas[i], c.valor(l),
                                                            c.seNuloDaLinha ? c.seNuloDaLinha(l) : QString()));
        }
        return colunas::juntaLinha(r);
    }

    // The total line: the label, then each column's total in column order.
    QString linhaTotal(const QString &rotulo, std::span<const Linha> linhas) const
    {
        QStringList r{rotulo};
        for (qsizetype i = 0; i < m_colunas.size(); ++i) {
            const Coluna<Linha> &c = m_colunas[i];
            if (!c.total) continue;
            Decimal soma;
            for (const Linha &l : linhas) soma += c.total(l);
            r << colunas::textoDaCelula(m_formas[i], Valor::deNumero(soma), QString());
        }
        return colunas::juntaLinha(r);
    }
    QString linhaTotal(const QString &rotulo, const QList<Linha> &linhas) const
    {
        return linhaTotal(rotulo, std::span<const Linha>(linhas));
    }

private:
    QList<Coluna<Linha>> m_colunas;
    QList<FormaColuna> m_formas;
};

}
