/*
 * Turns a computed mirror into an xlsx workbook through libxlsxwriter. The entry function makes
 * the shared cell formats and then creates and fills one sheet at a time, in the order the tabs
 * show. Each sheet function drives a cursor that writes a cell and steps right, then drops to the
 * next row, so a value that is absent still has to take its column or the rest of the row shifts
 * left. The first sheet also carries a chart that reads back a column written beside the months. A
 * library error reported by a cell write leaves as an exception.
 */
#include "reports/espelho_planilha.h"

#include "base/cnpj.h"
#include "base/competencia.h"
#include "base/erro.h"
#include "base/formatos.h"
#include "reports/consolidado.h"
#include "reports/espelho.h"
#include "reports/espelho_colunas.h"
#include "reports/espelho_grafico.h"
#include "reports/pecas_relatorio.h"
#include "reports/saida_relatorio.h"

#include <vector>
#include <xlsxwriter.h>

namespace espelhoPlanilha {

namespace {

using espelho::Periodo;

// Turns a library error code into an exception, so that a failed write stops the export instead of
// leaving a gap in the sheet. It throws nothing on LXW_NO_ERROR.
void confere(lxw_error e)
{
    // The library gives this code for a row or a column beyond the sheet's limits. The columns
    // here are few, so in practice it means too many rows, and it gets a message a user can act
    // on.
    if (e == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE)
        throw Erro(QStringLiteral("O relatório tem mais linhas do que cabem numa planilha."));
    if (e != LXW_NO_ERROR)
        throw Erro(QStringLiteral("Não foi possível gravar a planilha: %1").arg(QString::fromUtf8(lxw_strerror(e))));
}

// One sheet written row after row (the workbook keeps constant memory).
class Folha {
public:
    // The sheet and the formats belong to the workbook; this object only borrows the pointers and
    // must not be used after the workbook is closed. The library returns null for a name it
    // refuses, such as a repeated one.
    Folha(lxw_workbook *livro, const char *nome, lxw_format *moeda, lxw_format *taxa, lxw_format *efetiva, lxw_format *negrito)
        : m_folha(workbook_add_worksheet(livro, nome)), m_moeda(moeda), m_taxa(taxa), m_efetiva(efetiva), m_negrito(negrito)
    {
        if (!m_folha) throw Erro(QStringLiteral("Não foi possível criar a planilha."));
    }
    lxw_worksheet *folha() const { return m_folha; }
    // The zero-based row the next cell goes to, not the last one written; resumo uses it to find
    // the range of the chart.
    lxw_row_t linha() const { return m_linha; }

    // Writes text at the cursor and steps right. An empty string creates no cell but still takes
    // its column, so callers can pass a missing value without breaking the alignment.
    Folha &t(const QString &s, bool negrito = false)
    {
        if (!s.isEmpty())
            confere(worksheet_write_string(m_folha, m_linha, m_col, s.toUtf8().constData(), negrito ? m_negrito : nullptr));
        ++m_col;
        return *this;
    }
    Folha &v(Decimal d) { return num(d, m_moeda); }
    Folha &pct(Decimal d) { return num(d, m_taxa); }
    Folha &efetiva(Decimal d) { return num(d, m_efetiva); }
    // Passes through Decimal and then double like the other numbers, with no format, so the cell
    // shows a plain integer such as 2018.
    Folha &inteiro(qint64 n) { return num(Decimal::deInteiro(n), nullptr); }
    Folha &simples(Decimal d) { return num(d, nullptr); }
    Folha &vazio()
    {
        ++m_col;
        return *this;
    }
    // Moves down `n` rows and back to the first column; 2 leaves one blank row. Movement is only
    // downwards because in constant memory a finished row is flushed and can't be written again.
    void proxima(int n = 1)
    {
        m_linha += lxw_row_t(n);
        m_col = 0;
    }
    void titulos(const QStringList &ts)
    {
        for (const QString &s : ts) t(s, true);
        proxima();
    }
    // Widths are in character units and are given from the first column on; a column beyond the
    // list keeps the default width.
    void larguras(std::initializer_list<double> ws)
    {
        lxw_col_t c = 0;
        for (double w : ws) {
            worksheet_set_column(m_folha, c, c, w, nullptr);
            ++c;
        }
    }

private:
    Folha &num(Decimal d, lxw_format *f)
    {
        // A spreadsheet cell stores a double, so the exact decimal ends here. Add up in Decimal
        // before this point, not after it.
        confere(worksheet_write_number(m_folha, m_linha, m_col, d.paraDouble(), f));
        ++m_col;
        return *this;
    }
    lxw_worksheet *m_folha;
    lxw_format *m_moeda, *m_taxa, *m_efetiva, *m_negrito;
    lxw_row_t m_linha = 0;
    lxw_col_t m_col = 0;
};

// A table of the page as rows of the sheet: the same columns, their titles
// on one line, numbers as numbers.
template <class L>
QStringList titulos(const QList<relatorio::Coluna<L>> &colunas)
{
    QStringList r;
    // A title made for the sheet wins over the page's. Otherwise the page's title is copied, since
    // replace changes the string in place, and its line break becomes a space: "CRÉDITO\nICMS"
    // gives "CRÉDITO ICMS".
    for (const relatorio::Coluna<L> &c : colunas) r << (c.planilha.isEmpty() ? QString(c.titulo).replace(u'\n', u' ') : c.planilha);
    return r;
}
template <class L>
void celulas(Folha &f, const QList<relatorio::Coluna<L>> &colunas, const L &l)
{
    // A text cell goes as text; a null number becomes the column's replacement text, where one
    // worked out from the row wins over the fixed one. The mask only decides between a plain
    // number and the money format: its own pattern is not applied here.
    for (const relatorio::Coluna<L> &c : colunas) {
        const relatorio::Valor v = c.valor(l);
        if (!v.numero) f.t(v.t);
        else if (v.nulo) f.t(c.seNuloDaLinha ? c.seNuloDaLinha(l) : c.seNulo);
        else if (c.mascara.isEmpty()) f.simples(v.d);
        else f.v(v.d);
    }
}

// True when an update was asked for and did not fail. The report applies the same test, so page
// and sheet show or hide the SELIC figures together.
bool comSelic(const espelho::Espelho &e) { return !e.selicAte.isEmpty() && e.erroSelic.isEmpty(); }

// What a month is, in one word or two, as the chart marks it.
QString situacao(const Periodo &p, bool selic)
{
    // The order is the precedence: a month shows one situation even if several flags are set. One
    // both out of time and short of notes reads as PRESCRITO, but without SELIC the same month
    // falls through to the missing notes.
    if (!p.apurado()) return espelho::codigo(p.situacao).replace(u'_', u' ');
    if (selic && p.prescrito) return consolidado::PRESCRITO;
    if (p.faltamNotas) return espelho::FALTAM_XML;
    if (p.notasAcima) return espelho::NOTAS_ACIMA;
    return QStringLiteral("APURADO");
}

// Packs the colour as 0xRRGGBB and drops its alpha: 0xb0, 0x1e, 0x1e gives 0xB01E1E.
lxw_color_t rgb(const QColor &c) { return lxw_color_t((c.red() << 16) | (c.green() << 8) | c.blue()); }

// The credit cells of a period: federal, SELIC % and updated (or PRESCRITO),
// ICMS; empty for a period not computed.
void creditos(Folha &f, const Periodo &p, bool selic)
{
    // Every path through this function fills exactly four cells, because periodos and resumo write
    // further columns after them.
    if (!p.apurado()) {
        f.vazio().vazio().vazio().vazio();
        return;
    }
    f.v(p.creditoFederal);
    // Three outcomes for the middle two cells: rate and updated credit, an empty rate with the
    // PRESCRITO text in the credit's place, or both empty.
    if (selic && p.atualizado) f.pct(p.selic).v(p.creditoFederalAtualizado);
    else if (selic && p.prescrito) f.vazio().t(consolidado::PRESCRITO);
    else f.vazio().vazio();
    f.v(p.creditoIcms);
}

// Writes the case's head, the totals and the table of months on one set of columns, then builds
// the chart from the rows just written. The chart comes last because it needs the first and last
// row of the table.
void resumo(lxw_workbook *livro, Folha &f, const espelho::Espelho &e, int projeto)
{
    const bool selic = comSelic(e);
    const relatorio::Caso caso = relatorio::leCaso(projeto);
    f.larguras({12, 26, 18, 10, 22, 16, 16});
    f.t(espelho::TITULO, true);
    f.proxima();
    f.t(QStringLiteral("REQUERENTE")).t(caso.requerente);
    f.proxima();
    f.t(QStringLiteral("CNPJ")).t(caso.cnpj);
    f.proxima();
    f.t(QStringLiteral("PROJETO Nº")).inteiro(projeto);
    f.proxima();
    f.t(QStringLiteral("PERÍODO")).t(Competencia::mesAnoDe(e.de) + QStringLiteral(" A ") + Competencia::mesAnoDe(e.ate));
    f.proxima();
    f.t(QStringLiteral("SELIC ATÉ")).t(e.selicAte.isEmpty() ? QStringLiteral("sem atualização") : Competencia::mesAnoDe(e.selicAte));
    f.proxima(2);
    // The empty second cell lets the long label spill over it and puts the amount in the third
    // column, where the table below has its federal credit.
    f.t(QStringLiteral("CRÉDITO FEDERAL (COFINS + PIS)"), true).vazio().v(e.creditoFederal);
    f.proxima();
    if (selic) {
        f.t(QStringLiteral("CRÉDITO FEDERAL ATUALIZADO PELA SELIC ATÉ ") + Competencia::mesAnoDe(e.selicAte), true)
            .vazio()
            .v(e.creditoFederalAtualizado);
        f.proxima();
    }
    f.t(QStringLiteral("CRÉDITO DE ICMS (À PARTE: PEDIDO AO ESTADO, NÃO SOMADO AO FEDERAL)"), true).vazio().v(e.creditoIcms);
    f.proxima(2);

    f.titulos({QStringLiteral("PA"), QStringLiteral("SITUAÇÃO"), QStringLiteral("CRÉDITO FEDERAL"), QStringLiteral("SELIC %"),
               QStringLiteral("CRÉDITO FEDERAL ATUALIZADO"), QStringLiteral("CRÉDITO ICMS"), QStringLiteral("NO GRÁFICO")});
    // Read from the cursor because the SELIC total is optional: counting from zero, the first
    // month is on row 11 without it and on row 12 with it.
    const lxw_row_t primeira = f.linha();
    const QList<espelhoGrafico::Barra> barras = espelhoGrafico::barras(e);
    for (int i = 0; i < e.periodos.size(); ++i) {
        const Periodo &p = e.periodos[i];
        f.t(p.mesAno()).t(situacao(p, selic));
        creditos(f, p, selic);
        // Relies on barras giving one bar per period in the same order. The bar's value has its
        // own column because creditos leaves a month not computed blank, while the chart needs a
        // number for each category.
        f.v(barras[i].valor);
        f.proxima();
    }
    // With no months the last row would come before the first, so the sheet ends here without a
    // chart.
    if (e.periodos.isEmpty()) return;
    const lxw_row_t ultima = f.linha() - 1;

    // the chart of the page, its points coloured by the same marks
    lxw_chart *grafico = workbook_add_chart(livro, LXW_CHART_COLUMN);
    if (!grafico) throw Erro(QStringLiteral("Não foi possível criar o gráfico da planilha."));
    lxw_chart_series *serie = chart_add_series(grafico, nullptr, nullptr);
    // Categories come from column 0, the month, and values from column 6, NO GRÁFICO. The sheet
    // name must be the one grava gives this sheet; renaming it there, or moving a column, breaks
    // the chart's references.
    chart_series_set_categories(serie, "Resumo", primeira, 0, ultima, 0);
    chart_series_set_values(serie, "Resumo", primeira, 6, ultima, 6);
    const QByteArray nome = espelhoGrafico::legendaValor(e).toUtf8();
    chart_series_set_name(serie, nome.constData());
    // Each point holds the address of its fill, and the list the address of each point. Both
    // vectors get their full size first, so they don't reallocate, and must live until
    // chart_series_set_points has read them.
    std::vector<lxw_chart_fill> preenchimentos(size_t(barras.size()));
    std::vector<lxw_chart_point> pontos(size_t(barras.size()));
    std::vector<lxw_chart_point *> lista;
    for (int i = 0; i < barras.size(); ++i) {
        preenchimentos[size_t(i)] = lxw_chart_fill{rgb(espelhoGrafico::cor(barras[i].marca)), 0, 0};
        pontos[size_t(i)] = lxw_chart_point{nullptr, &preenchimentos[size_t(i)], nullptr};
        lista.push_back(&pontos[size_t(i)]);
    }
    // The library takes no count: it reads points until this null.
    lista.push_back(nullptr);
    confere(chart_series_set_points(serie, lista.data()));
    chart_title_set_name(grafico, "CRÉDITO FEDERAL POR MÊS");
    chart_legend_set_position(grafico, LXW_CHART_LEGEND_BOTTOM);
    chart_axis_set_num_format(grafico->y_axis, "#,##0");
    lxw_chart_options opcoes{};
    // The library's default chart is 480 by 288 pixels, so these factors give about 768 by 403.
    opcoes.x_scale = 1.6;
    opcoes.y_scale = 1.4;
    // Row 1, column 8 is cell I2: the table ends at G, and H stays free between the two.
    confere(worksheet_insert_chart_opt(f.folha(), 1, 8, grafico, &opcoes));
}

void periodos(Folha &f, const espelho::Espelho &e)
{
    const bool selic = comSelic(e);
    f.larguras({10, 22, 16, 8, 8, 12, 14, 14, 16, 22, 22, 12, 12, 16, 10, 16, 16, 60});
    f.titulos({QStringLiteral("PA"), QStringLiteral("SITUAÇÃO"), QStringLiteral("RBT12"), QStringLiteral("FAIXA"),
               QStringLiteral("ANEXO I"), QStringLiteral("ALÍQUOTA NOMINAL %"), QStringLiteral("DEDUÇÃO"),
               QStringLiteral("ALÍQUOTA EFETIVA %"), QStringLiteral("RPA"), QStringLiteral("DECLARAÇÃO"),
               QStringLiteral("Nº DO DAS"), QStringLiteral("VENCIMENTO"), QStringLiteral("PAGAMENTO"),
               QStringLiteral("CRÉDITO FEDERAL"), QStringLiteral("SELIC %"), QStringLiteral("CRÉDITO FEDERAL ATUALIZADO"),
               QStringLiteral("CRÉDITO ICMS"), QStringLiteral("OBSERVAÇÃO")});
    for (const Periodo &p : e.periodos) {
        f.t(p.mesAno()).t(situacao(p, selic));
        // Having an extract and being computed are separate conditions: a month may show its
        // declared figures here and still have empty credit cells.
        if (p.temExtrato) {
            f.v(p.rbt12);
            if (p.enquadramento) {
                f.inteiro(p.enquadramento->faixa).inteiro(p.enquadramento->anexo2018 ? 2018 : 2012);
                f.pct(p.enquadramento->aliquotaNominal).v(p.enquadramento->deducao).efetiva(p.enquadramento->aliquotaEfetiva);
            } else {
                // Five cells, matching the bracket, the annex, the nominal rate, the deduction and
                // the effective rate.
                f.vazio().vazio().vazio().vazio().vazio();
            }
            f.v(p.rpa).t(p.declaracao).t(p.das);
            f.t(p.vencimento.isValid() ? formatos::data(p.vencimento) : QString());
            f.t(p.pago ? (p.dataPagamento.isValid() ? formatos::data(p.dataPagamento) : QStringLiteral("pago"))
                       : QStringLiteral("não confirmado"));
        } else {
            // Eleven cells, from RBT12 to PAGAMENTO, so that the credits still fall under their
            // titles. Change this count with the titles.
            for (int i = 0; i < 11; ++i) f.vazio();
        }
        creditos(f, p, selic);
        QStringList obs;
        if (!p.apurado()) obs << espelho::explicacao(p.situacao);
        if (p.itensSemFatos > 0)
            obs << QStringLiteral("%1 itens salvos sem o estabelecimento e o ICMS-ST: importe de novo os XML do mês.").arg(p.itensSemFatos);
        f.t(obs.join(u' '));
        f.proxima();
    }
}

void estabelecimentos(Folha &f, const espelho::Espelho &e)
{
    const auto &cols = espelhoColunas::colunasEstabelecimento();
    f.larguras({10, 22, 14, 14, 14, 14, 16, 16, 16, 28});
    f.titulos(QStringList{QStringLiteral("PA")} + titulos(cols) + QStringList{QStringLiteral("SITUAÇÃO")});
    for (const Periodo &p : e.periodos) {
        if (!p.apurado()) {
            f.t(p.mesAno());
            // A month not computed keeps one row, with as many blanks as the table has columns, so
            // that its reason lands under SITUAÇÃO.
            for (qsizetype i = 0; i < cols.size(); ++i) f.vazio();
            f.t(espelhoColunas::situacaoCurta(p.situacao));
            f.proxima();
            continue;
        }
        for (const espelhoColunas::LinhaEstabelecimento &l : espelhoColunas::estabelecimentos(p)) {
            f.t(p.mesAno());
            celulas(f, cols, l);
            f.t(l.situacao);
            f.proxima();
        }
    }
}

void telas(Folha &f, const espelho::Espelho &e)
{
    f.larguras({10, 22, 60, 9, 7, 16, 18, 22, 12, 12, 12, 12, 12, 12});
    QStringList ts{QStringLiteral("PA"), QStringLiteral("CNPJ"), QStringLiteral("ATIVIDADE"), QStringLiteral("PARCELA"),
                   QStringLiteral("GRUPO"), QStringLiteral("VALOR A INFORMAR"), QStringLiteral("MARCAR ICMS: SUBST. TRIBUTÁRIA"),
                   QStringLiteral("MARCAR PIS E COFINS: MONOFÁSICA")};
    for (anexoI::Tributo t : anexoI::TRIBUTOS) ts << anexoI::sigla(t) + QStringLiteral(" CALCULADO");
    f.titulos(ts);
    auto simNao = [](bool b) { return b ? QStringLiteral("SIM") : QStringLiteral("NÃO"); };
    for (const Periodo &p : e.periodos) {
        if (!p.apurado()) continue;
        for (const espelho::Estabelecimento &s : p.estabelecimentos) {
            const QString quem = s.cnpj.isEmpty() ? espelho::SEM_ESTABELECIMENTO : cnpj::formata(s.cnpj);
            for (const espelho::Tela &tl : s.telas) {
                auto tributos = [&] {
                    for (anexoI::Tributo t : anexoI::TRIBUTOS) f.v(tl.recalculado.de(t));
                };
                // Covers both the resale without substitution and the activity kept as declared;
                // neither is split, so each is one row with an empty PARCELA.
                if (!tl.comSubstituicao) {
                    // an activity kept as declared has no bucket
                    f.t(p.mesAno()).t(quem).t(tl.mantida ? tl.atividade : espelho::ATIVIDADE_SEM).vazio();
                    f.t(tl.mantida ? QString() : QStringLiteral("A")).v(tl.receita);
                    f.t(simNao(false)).t(simNao(false));
                    tributos();
                    f.proxima();
                    continue;
                }
                // Numbers the parcels from 1 within the activity. With three parcels the taxes are
                // on the first row only, so summing a tax column counts them once.
                int k = 0;
                for (const espelho::Parcela &pc : tl.parcelas) {
                    f.t(p.mesAno()).t(quem).t(espelho::ATIVIDADE_COM).inteiro(++k).t(espelho::letra(pc.grupo));
                    f.v(pc.valor).t(simNao(pc.stIcms)).t(simNao(pc.monofasica));
                    // the activity's taxes once, on its first parcel
                    if (k == 1) tributos();
                    f.proxima();
                }
            }
        }
    }
}

void tributos(Folha &f, const espelho::Espelho &e)
{
    const auto &cols = espelhoColunas::colunasTributo();
    f.larguras({10, 12, 20, 20, 20});
    f.titulos(QStringList{QStringLiteral("PA")} + titulos(cols));
    for (const Periodo &p : e.periodos) {
        if (!p.apurado()) continue;
        for (const espelhoColunas::LinhaTributo &l : espelhoColunas::tributos(p)) {
            f.t(p.mesAno());
            celulas(f, cols, l);
            f.proxima();
        }
    }
}

void pedido(Folha &f, const espelho::Espelho &e)
{
    const auto cols = espelhoColunas::colunasPedido(comSelic(e));
    f.larguras({10, 26, 14, 14, 16, 10, 16, 24});
    f.titulos(titulos(cols));
    for (const espelhoColunas::LinhaPedido &l : espelhoColunas::pedido(e)) {
        celulas(f, cols, l);
        f.proxima();
    }
}

}

void grava(const espelho::Espelho &e, int projeto, const QString &arquivo)
{
    relatorio::salvaLivro(arquivo, [&](lxw_workbook *livro) {
        lxw_format *moeda = workbook_add_format(livro);
        format_set_num_format(moeda, "#,##0.00");
        // Rates are held in percentage points, so 7.3 shows as 7.30. A format with a percent sign
        // would make the spreadsheet multiply them by 100.
        lxw_format *taxa = workbook_add_format(livro);
        format_set_num_format(taxa, "0.00");
        lxw_format *efetiva = workbook_add_format(livro);
        format_set_num_format(efetiva, "0.000000");
        lxw_format *negrito = workbook_add_format(livro);
        format_set_bold(negrito);
        auto folha = [&](const char *nome) { return Folha(livro, nome, moeda, taxa, efetiva, negrito); };
        // Each sheet is created just before it is filled, and the order of creation is the order
        // of the tabs.
        Folha r = folha("Resumo");
        resumo(livro, r, e, projeto);
        Folha p = folha("Períodos");
        periodos(p, e);
        Folha s = folha("Estabelecimentos");
        estabelecimentos(s, e);
        Folha t = folha("Telas");
        telas(t, e);
        Folha tr = folha("Tributos");
        tributos(tr, e);
        Folha pd = folha("Pedido de Restituição");
        pedido(pd, e);
    });
}

}
