// Report columns described once: the page, the spreadsheet's titles and the
// command line made from the same entries agree cell by cell and total by total.
#include "reports/colunas_relatorio.h"

#include <QTest>

using namespace relatorio;
using Faixa = Documento::Faixa;

namespace {

// One row of sample data, with just enough state to reach each kind of cell: present, null, null
// with its own text, and empty.
struct Periodo {
    QString nome;
    // When false, valor is ignored and the row stays out of both sums.
    bool temValor = false;
    Decimal valor;
    bool vencido = false;
    qint64 itens = 0;
};

// Describes four columns that cover the optional settings between them. NOME prints an asterisk on
// the page for an overdue period but not on the command line. VALOR, when null, shows the row's
// own text if there is one and SEM VALOR otherwise. ITENS adds up only rows that have a value, so
// its total can be less than the sum of the visible cells. The closing 6 is the gap between
// columns.
Colunas<Periodo> descricao()
{
    return Colunas<Periodo>(
        {{.campo = QStringLiteral("NOME"), .titulo = QStringLiteral("PERÍODO"), .x = 9, .largura = 60,
          .alinha = Alinha::Esquerda, .texto = true,
          .valor = [](const Periodo &p) { return Valor::deTexto(p.nome + (p.vencido ? QStringLiteral("*") : QString())); },
          .linhaDeComando = [](const Periodo &p) { return p.nome; }},
         {.campo = QStringLiteral("ITENS"), .titulo = QStringLiteral("ITENS"), .largura = 40,
          .valor = [](const Periodo &p) { return Valor::deNumero(Decimal::deInteiro(p.itens)); },
          .total = [](const Periodo &p) { return Decimal::deInteiro(p.temValor ? p.itens : 0); }},
         {.campo = QStringLiteral("VALOR"), .titulo = QStringLiteral("VALOR A\nRECEBER"), .largura = 100,
          .mascara = MASCARA_VALOR, .seNulo = QStringLiteral("SEM VALOR"),
          .valor = [](const Periodo &p) { return numeroOuNulo(p.temValor, p.valor); },
          .seNuloDaLinha = [](const Periodo &p) { return p.vencido ? QStringLiteral("VENCIDO") : QString(); },
          .total = [](const Periodo &p) { return p.temValor ? p.valor : Decimal(); }, .totalVermelho = true},
         {.campo = QStringLiteral("NOTA"), .titulo = QStringLiteral("NOTA"), .planilha = QStringLiteral("OBSERVAÇÃO"),
          .largura = 80, .texto = true, .valor = [](const Periodo &p) {
              return Valor::deTexto(p.itens > 100 ? QStringLiteral("MUITOS") : QString());
          }}},
        6);
}

// The rows cover a plain value, a null one, an overdue null one and a value under 1. The item
// counts 150 and 1234 pass the limit of 100 and bring out MUITOS.
const QList<Periodo> PERIODOS{
    {QStringLiteral("01/2024"), true, *Decimal::le(u"1234.5"), false, 3},
    {QStringLiteral("02/2024"), false, {}, false, 150},
    {QStringLiteral("03/2024"), false, {}, true, 2},
    {QStringLiteral("04/2024"), true, *Decimal::le(u"0.05"), false, 1234},
};

}

class TstColunasRelatorio : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each detail line of the page shows what the command line prints, and the
    // summary shows the total line's sums under their columns.
    void paginaELinhaDeComando()
    {
        // The page is put together by hand from the same description, one band for titles, one for
        // details and one for totals, so any disagreement with the command line comes from the
        // columns.
        const Colunas<Periodo> c = descricao();
        Layout l;
        l.cabecalhoPagina.altura = 40;
        c.titulos(l.cabecalhoPagina, {.umaLinha = 20, .primeira = 8, .segunda = 22});
        l.detalhe.altura = 20;
        c.campos(l.detalhe);
        l.resumo.altura = 30;
        c.totais(l.resumo, 10);
        const Documento doc(l, c.tabela(PERIODOS));
        // The loop below reads page 0 alone, so everything has to fit on one page.
        QCOMPARE(doc.paginas(), 1);

        QStringList detalhes, totais;
        for (const auto &k : doc.colocacoes(0)) {
            if (k.faixa == Faixa::Detalhe) detalhes << doc.textos(k, 0).join(u'|');
            if (k.faixa == Faixa::Resumo) totais = doc.textos(k, 0);
        }
        // Empty cells are kept on the page, hence the closing bar after 1.234,50. ITENS has no
        // mask, which is why 1234 appears without a thousands separator.
        QCOMPARE(detalhes, (QStringList{"01/2024|3|1.234,50|", "02/2024|150|SEM VALOR|MUITOS", "03/2024*|2|VENCIDO|",
                                        "04/2024|1234|0,05|MUITOS"}));
        // 3 + 1234 = 1237 items, leaving out the 150 and the 2 of rows without a value; 1234,50 +
        // 0,05 = 1.234,55.
        QCOMPARE(totais, (QStringList{"1237", "1.234,55"}));
        // Index 1 is the total of VALOR, the column marked totalVermelho; index 0 belongs to
        // ITENS.
        QCOMPARE(l.resumo.controles[1].cor, QColor(Qt::red));

        QStringList linhas;
        for (const Periodo &p : PERIODOS) linhas << c.linha(p);
        linhas << c.linhaTotal(QStringLiteral("TOTAL"), PERIODOS);
        // the page's texts, the own text of the first column, no empty cell at the end
        QCOMPARE(linhas, (QStringList{"01/2024\t3\t1.234,50", "02/2024\t150\tSEM VALOR\tMUITOS", "03/2024\t2\tVENCIDO",
                                      "04/2024\t1234\t0,05\tMUITOS", "TOTAL\t1237\t1.234,55"}));
    }

    // Placement after the previous column, broken titles on two lines, the
    // spreadsheet's titles and the totals under their columns.
    void formas()
    {
        const Colunas<Periodo> c = descricao();
        QList<double> xs;
        for (const FormaColuna &f : c.formas()) xs << f.x;
        // Only the first column states its x. Each later one starts after the previous width plus
        // the gap: 9 + 60 + 6 = 75, 75 + 40 + 6 = 121, 121 + 100 + 6 = 227.
        QCOMPARE(xs, (QList<double>{9, 75, 121, 227}));

        Banda cab, det, res;
        c.titulos(cab, {.umaLinha = 20, .primeira = 8, .segunda = 22});
        QStringList titulos;
        for (const Controle &k : cab.controles) {
            QCOMPARE(k.tituloPlanilha, QStringLiteral("-"));
            titulos << QStringLiteral("%1@%2,%3").arg(k.texto).arg(k.caixa.left()).arg(k.caixa.top());
        }
        // The line break in VALOR's title yields two controls at the same x, at heights 8 and 22,
        // so four columns make five controls; single-line titles sit at 20.
        QCOMPARE(titulos, (QStringList{"PERÍODO@9,20", "ITENS@75,20", "VALOR A@121,8", "RECEBER@121,22", "NOTA@227,20"}));
        QCOMPARE(cab.controles[0].alinha, Alinha::Esquerda);
        // ITENS sets no alignment, so this pins right alignment as the default.
        QCOMPARE(cab.controles[1].alinha, Alinha::Direita);

        c.campos(det);
        QStringList planilha;
        for (const Controle &k : det.controles) planilha << k.tituloPlanilha;
        // The spreadsheet title joins a broken title with a space, unless the column gives its
        // own, as NOTA does with OBSERVAÇÃO.
        QCOMPARE(planilha, (QStringList{"PERÍODO", "ITENS", "VALOR A RECEBER", "OBSERVAÇÃO"}));
        QCOMPARE(det.controles[2].seNulo, QStringLiteral("SEM VALOR"));

        c.totais(res, 10);
        QCOMPARE(res.controles.size(), 2);
        // Total i pairs with detail column i + 1 because the first column, NOME, has no total;
        // NOTA has none either, which leaves two.
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(res.controles[i].tipo, Tipo::Agregado);
            QCOMPARE(res.controles[i].caixa.left(), det.controles[i + 1].caixa.left());
            QCOMPARE(res.controles[i].caixa.width(), det.controles[i + 1].caixa.width());
            QCOMPARE(res.controles[i].mascara, det.controles[i + 1].mascara);
        }
    }
};

QTEST_MAIN(TstColunasRelatorio)
#include "tst_colunas_relatorio.moc"
