/*
 * Lays the computed mirror out as a paged report: a one-page summary with the chart, then the
 * sections of each month, then the table of the restitution claim. Each section adds rows to a
 * shared builder, and each row names the band that draws it and says how many following rows must
 * share its page. When all the rows are in, those counts become heights, and the layout and rows
 * are handed over as a document. That document also carries a callback that exports the same
 * mirror as a workbook. The interactive entry checks the typed months first; the others take a
 * mirror already computed.
 */
#include "reports/espelho_relatorio.h"

#include "base/cnpj.h"
#include "base/competencia.h"
#include "base/dialogos.h"
#include "base/erro.h"
#include "base/formatos.h"
#include "reports/base_pedido.h"
#include "reports/consolidado.h"
#include "reports/espelho.h"
#include "reports/espelho_colunas.h"
#include "reports/espelho_grafico.h"
#include "reports/espelho_planilha.h"
#include "reports/relatorio.h"
#include "reports/resultado.h"
#include "reports/saida_relatorio.h"

#include <QPainter>

namespace espelhoRelatorio {

using namespace relatorio;
using espelho::Grupo;
using espelho::Periodo;

namespace {

// The upper bound of a table's columns: tabelaDeLinhas declares this many, so a table with more
// needs it raised.
constexpr int CELULAS = 10;   // text columns C0..C9 of a table row
const QColor VERMELHO(0xb0, 0x1e, 0x1e);
const QColor AZUL(0x1a, 0x4a, 0x80);

QString valor(Decimal d) { return formatos::formata(MASCARA_VALOR, d); }
// Builds a mask with `casas` decimals, so 2 gives "##0.00", and appends the sign. The value is
// already in percentage points and is not multiplied.
QString pct(Decimal d, int casas)
{
    return formatos::formata(QStringLiteral("##0.") + QString(casas, u'0'), d) + QStringLiteral("%");
}

// Words to lines of at most `n` characters (the report's fonts are fixed-width).
QStringList quebra(const QString &texto, int n)
{
    // Fills each line greedily and breaks only at spaces; runs of spaces shrink to one. With n =
    // 10, "RECEITA A INFORMAR" gives "RECEITA A" and "INFORMAR". A word longer than `n` stays
    // whole on its own line, and an empty text gives no lines.
    QStringList linhas;
    QString atual;
    for (const QString &p : texto.split(u' ', Qt::SkipEmptyParts)) {
        if (!atual.isEmpty() && atual.size() + 1 + p.size() > n) {
            linhas << atual;
            atual.clear();
        }
        atual += (atual.isEmpty() ? QString() : QStringLiteral(" ")) + p;
    }
    if (!atual.isEmpty()) linhas << atual;
    return linhas;
}
// Characters of a fixed-width font of `pixels` that fit in `largura`.
int cabem(double largura, int pixels) { return int(largura / (0.6021 * pixels)); }

// Ten pixels high; colocaAvisos passes that same 10 to cabem to wrap its lines, so the two must
// change together.
Fonte f9(bool negrito = false) { return Fonte{true, 10, negrito, false}; }

// The rows of the report: each a kind of band (FAIXA), whether it opens a
// page (QUEBRA), how much of what follows must fit with it (JUNTO) and the
// cells of a table row.
class Montagem {
public:
    // Filled by the methods below and directly by documento, which sets the page header, the
    // footer and the file name and at the end moves it out.
    Layout l;

    Montagem()
    {
        // These names must be the columns tabelaDeLinhas declares, since the layout looks the
        // values up by them.
        l.colunaFaixa = QStringLiteral("FAIXA");
        l.colunaNovaPagina = QStringLiteral("QUEBRA");
        l.colunaJunto = QStringLiteral("JUNTO");
    }

    // A band printed once, with its texts in it; `junto`: the rows after it
    // that go on its page.
    void unica(Banda b, bool novaPagina = false, int junto = 0)
    {
        // Gives every such band a key of its own, U0, U1 and so on. Its texts are already inside
        // the band, so its row needs no cells.
        const QString k = QStringLiteral("U%1").arg(m_unicas++);
        l.detalhes.insert(k, std::move(b));
        m_linhas.push_back({k, novaPagina, junto, {}});
    }
    // A table's kind: its title band and its row band, the cells C0.. in column order.
    template <class L>
    void tabela(const QString &tipo, const QList<Coluna<L>> &colunas, Fonte fonte = f8(), QColor cor = Qt::black)
    {
        // Called again for every month, but a kind is registered once and later calls change
        // nothing. A different set of columns or another font therefore needs another `tipo`.
        if (l.detalhes.contains(tipo)) return;
        const Colunas<L> c(colunas);
        // One title with a line break makes the whole heading taller, 32 instead of 18, and the
        // one-line titles then sit on the lower line, at 15, next to the rule.
        const bool duas = std::any_of(colunas.begin(), colunas.end(), [](const Coluna<L> &k) { return k.titulo.contains(u'\n'); });
        Banda cab;
        cab.altura = duas ? 32 : 18;
        c.titulos(cab, Titulos{.umaLinha = duas ? 15.0 : 1.0, .primeira = 1, .segunda = 15});
        cab.controles << linha(7, cab.altura - 2, 704);
        l.detalhes.insert(tipo + QStringLiteral("_CAB"), cab);
        Banda lin;
        lin.altura = 15;
        c.campos(lin, Campos{.y = 1, .altura = 14, .fonte = fonte});
        // The colour goes to the cells of the row band only; the heading was stored before this
        // and stays as it was.
        for (Controle &k : lin.controles) k.cor = cor;
        l.detalhes.insert(tipo, lin);
    }
    template <class L>
    void linhaTabela(const QString &tipo, const QList<Coluna<L>> &colunas, const L &linha)
    {
        linhaTabela(tipo, espelhoColunas::celulas(colunas, linha));
    }
    // The 1 keeps the headings on the page of the first row below them, so they aren't left alone
    // at the foot of a page.
    void titulos(const QString &tipo) { m_linhas.push_back({tipo + QStringLiteral("_CAB"), false, 1, {}}); }
    void linhaTabela(const QString &tipo, const QStringList &celulas) { m_linhas.push_back({tipo, false, 0, celulas}); }

    // Flattens the rows into the table the document reads. It takes band heights from `l`, so it
    // must run after every band is registered and before `l` is moved away.
    TabelaRelatorio tabelaDeLinhas() const
    {
        QStringList cols{QStringLiteral("FAIXA"), QStringLiteral("QUEBRA"), QStringLiteral("JUNTO")};
        for (int i = 0; i < CELULAS; ++i) cols << QStringLiteral("C%1").arg(i);
        TabelaRelatorio t(cols, {QStringLiteral("JUNTO")});
        for (size_t i = 0; i < m_linhas.size(); ++i) {
            const Linha &ln = m_linhas[i];
            // Turns the count of rows into a height, without the row's own. A section title with
            // junto 2, followed by headings of 32 and a row of 15, asks for 47.00. The count is
            // cut short at the end of the report.
            double junto = 0;
            for (size_t k = i + 1; k <= i + size_t(ln.junto) && k < m_linhas.size(); ++k)
                junto += l.detalhes.value(m_linhas[k].faixa).altura;
            QVariantList v{ln.faixa, ln.quebra ? QStringLiteral("S") : QString(), QString::number(junto, 'f', 2)};
            for (const QString &c : ln.celulas) v << c;
            t.adiciona(v);
        }
        return t;
    }

private:
    struct Linha {
        QString faixa;
        bool quebra;
        int junto;
        QStringList celulas;
    };
    std::vector<Linha> m_linhas;
    int m_unicas = 0;
};

// A section title on a grey strip across the page.
// A period's sections name it at the right, so that a page it runs onto says
// whose figures they are.
Banda tituloSecao(const QString &texto, const QString &pa = {}, double altura = 21)
{
    Banda b;
    b.altura = altura;
    // Everything is placed from the bottom of the band, so a greater `altura` adds white space
    // above the strip and leaves the strip as it is.
    b.controles << desenho(7, altura - 22, 704, 18, [](QPainter &p, const QRectF &r) { p.fillRect(r, QColor(0xe2, 0xe8, 0xf0)); });
    b.controles << rotulo(11, altura - 20, pa.isEmpty() ? 696 : 610, 14, texto, f8(true));
    if (!pa.isEmpty()) b.controles << rotulo(621, altura - 20, 86, 14, QStringLiteral("PA ") + pa, f8(true), Alinha::Direita);
    return b;
}

// Lines of text, wrapped to the width, one after the other.
Banda texto(const QString &t, Fonte f = f8(), QColor cor = Qt::black, double x = 9, double recuo = 0)
{
    Banda b;
    // 711 is the right edge of the printed area. All lines are wrapped to the width left after the
    // hanging indent, the first one too: with x = 9 and recuo = 14 that is 688, and the lines
    // after the first start at 23.
    const double largura = 711 - x;
    const QStringList linhas = quebra(t, cabem(largura - recuo, f.pixels));
    // The font's height plus 3 of leading: two lines of f9 stand at 1 and 14, and the band is 29
    // high. An empty text still gives a band of 3.
    const double passo = f.pixels + 3;
    double y = 1;
    for (int i = 0; i < linhas.size(); ++i) {
        const double xi = i == 0 ? x : x + recuo;
        Controle c = rotulo(xi, y, 711 - xi, passo, linhas[i], f);
        c.cor = cor;
        b.controles << c;
        y += passo;
    }
    b.altura = y + 2;
    return b;
}

Banda espaco(double altura)
{
    Banda b;
    b.altura = altura;
    return b;
}

// Pairs "LABEL: value" in three columns of a band of rows.
struct Par {
    QString rotulo, valor;
    QColor cor = Qt::black;
};
Banda pares(const QList<Par> &ps)
{
    Banda b;
    // Columns start 238 apart and a pair takes 234, which leaves 4 between neighbours.
    constexpr double COL[] = {9, 247, 485};
    double y = 1;
    for (int i = 0; i < ps.size(); ++i) {
        const int c = i % 3;
        // Pairs fill across and then down, with a new line at each third one: nine pairs make
        // three lines and a band of 51.
        if (c == 0 && i > 0) y += 16;
        // The value starts right after its label, one character further on. The width is worked
        // out from the fixed-width font: "RBT12:" has 6 characters, so 7 are reserved, about 46
        // units.
        const double larguraRotulo = (ps[i].rotulo.size() + 1) * 0.6021 * 11;
        b.controles << rotulo(COL[c], y, larguraRotulo, 14, ps[i].rotulo, f8(true));
        Controle v = rotulo(COL[c] + larguraRotulo, y, 234 - larguraRotulo, 14, ps[i].valor, f8());
        v.cor = ps[i].cor;
        b.controles << v;
    }
    b.altura = y + 18;
    return b;
}

// Three outcomes: the date, paid without a date, or not confirmed by the extract. A payment date
// is shown only if the month is marked as paid.
QString pagamento(const Periodo &p)
{
    if (p.pago && p.dataPagamento.isValid()) return formatos::data(p.dataPagamento);
    if (p.pago) return QStringLiteral("pago (data não informada)");
    return QStringLiteral("NÃO CONFIRMADO NO EXTRATO");
}

void cabecalhoPeriodo(Montagem &m, const Periodo &p, bool novaPagina)
{
    QString situacao = p.apurado() ? QStringLiteral("APURADO") : QStringLiteral("NÃO APURADO");
    // Having no extract replaces the general words, so a reader can tell it from a month that has
    // one but wasn't computed.
    if (p.situacao == espelho::Situacao::SemExtrato) situacao = espelho::SEM_EXTRATO;
    Banda b;
    b.altura = 30;
    b.controles << desenho(7, 4, 704, 22, [](QPainter &pt, const QRectF &r) { pt.fillRect(r, QColor(0x1a, 0x4a, 0x80)); });
    Controle t = rotulo(13, 8, 400, 16, QStringLiteral("PERÍODO DE APURAÇÃO (PA) %1").arg(p.mesAno()), f10());
    t.cor = Qt::white;
    Controle s = rotulo(420, 8, 285, 16, situacao, f10(), Alinha::Direita);
    s.cor = Qt::white;
    b.controles << t << s;
    // For a computed month with its figures, the 4 are the figures, the first section's title, its
    // column headings and the first row. For the others it is just the next row: the figures or
    // the explanation.
    m.unica(b, novaPagina, p.apurado() ? 4 : 1);
    if (!p.temExtrato) return;
    // Position matters in this list: pares puts three to a line, so both branches below must add
    // four pairs to keep RPA at the end of the second line.
    QList<Par> ps;
    ps << Par{QStringLiteral("RBT12:"), valor(p.rbt12)};
    if (p.enquadramento) {
        const anexoI::Enquadramento &e = *p.enquadramento;
        ps << Par{QStringLiteral("FAIXA:"), QStringLiteral("%1ª (Anexo I %2)").arg(e.faixa).arg(e.anexo2018 ? 2018 : 2012)}
           << Par{QStringLiteral("ALÍQ. NOMINAL:"), pct(e.aliquotaNominal, 2)}
           << Par{QStringLiteral("DEDUÇÃO:"), e.anexo2018 ? valor(e.deducao) : QStringLiteral("não há (2012)")}
           << Par{QStringLiteral("ALÍQ. EFETIVA:"), pct(e.aliquotaEfetiva, 6)};
    } else {
        // The empty pairs hold the places of the two rates and the deduction, which don't exist
        // outside the brackets.
        ps << Par{QStringLiteral("FAIXA:"), QStringLiteral("fora das faixas"), VERMELHO} << Par{} << Par{} << Par{};
    }
    ps << Par{QStringLiteral("RPA:"), valor(p.rpa)};
    ps << Par{QStringLiteral("DAS Nº:"), p.das.isEmpty() ? QStringLiteral("não informado") : p.das}
       << Par{QStringLiteral("PAGAMENTO:"), pagamento(p), p.pago ? QColor(Qt::black) : VERMELHO}
       << Par{QStringLiteral("VENCIMENTO:"), p.vencimento.isValid() ? formatos::data(p.vencimento) : QString()};
    m.unica(pares(ps));
}

void estabelecimentos(Montagem &m, const Periodo &p)
{
    // The 2 keeps the column headings and the first row with the title.
    m.unica(tituloSecao(QStringLiteral("1. RECEITA POR ESTABELECIMENTO: NOTAS FISCAIS (A, B, C, D) E O QUE O EXTRATO DECLAROU"),
                        p.mesAno()),
            false, 2);
    const auto &cols = espelhoColunas::colunasEstabelecimento();
    // Three kinds with the same columns, so their cells line up under one heading; they differ
    // only in weight and colour. Only the headings of EST are printed.
    m.tabela(QStringLiteral("EST"), cols);
    m.tabela(QStringLiteral("EST_FALTA"), cols, f8(true), VERMELHO);
    m.tabela(QStringLiteral("EST_TOTAL"), cols, f8(true));
    m.titulos(QStringLiteral("EST"));
    for (const espelhoColunas::LinhaEstabelecimento &l : espelhoColunas::estabelecimentos(p)) {
        // The total is told apart by its text, so this must match the word espelhoColunas writes
        // in that column.
        const bool total = l.quem == QLatin1String("TOTAL");
        // Red marks a gap in either direction, notes short of the declaration or above it. The
        // lines below the table say which one it is.
        m.linhaTabela(total ? QStringLiteral("EST_TOTAL") : l.lacuna.ehZero() ? QStringLiteral("EST") : QStringLiteral("EST_FALTA"),
                      cols, l);
    }
    for (const espelho::Estabelecimento &e : p.estabelecimentos) {
        const QString est = e.cnpj.isEmpty() ? espelho::SEM_ESTABELECIMENTO : cnpj::formata(e.cnpj);
        // A gap is positive when notes are missing and negative when they exceed the declaration,
        // which is why the second message negates it. The message about other activities is tested
        // apart and can follow either one.
        if (e.faltamNotas())
            m.unica(texto(QStringLiteral("► %1 %2: notas %3 < extrato %4: %5 digitados em A")
                              .arg(espelho::FALTAM_XML, est, valor(e.receitaNotas()), valor(e.receitaDeclarada),
                                   valor(e.lacuna)),
                          f8(true), VERMELHO, 9, 14));
        else if (e.notasAcima())
            m.unica(texto(QStringLiteral("► %1 %2: notas %3 > extrato %4 (%5 não declarados): calculado sobre as notas, "
                                         "a retificação aumenta o devido")
                              .arg(espelho::NOTAS_ACIMA, est, valor(e.receitaNotas()), valor(e.receitaDeclarada),
                                   valor(-e.lacuna)),
                          f8(true), VERMELHO, 9, 14));
        if (e.receitaOutras > Decimal())
            m.unica(texto(QStringLiteral("► %1: %2 de outras atividades do extrato (não revenda de mercadorias no país), "
                                         "mantidas como declaradas.")
                              .arg(est, valor(e.receitaOutras)),
                          f8(), Qt::black, 9, 14));
    }
    // These items can't be tied to an establishment, so the line stands for the whole month and
    // comes after the loop.
    if (p.itensSemEstabelecimento > 0)
        m.unica(texto(QStringLiteral("► %1 itens de documentos que não indicam o estabelecimento da empresa: somados em %2, "
                                     "como notas acima do declarado.")
                          .arg(p.itensSemEstabelecimento)
                          .arg(espelho::SEM_ESTABELECIMENTO),
                      f8(true), VERMELHO, 9, 14));
}

QString marca(bool sim) { return sim ? QStringLiteral("[X]") : QStringLiteral("[ ]"); }

QString tributosDaTela(const espelho::Tributos &t)
{
    // Follows the order of TRIBUTOS, as the tax columns of the spreadsheet's screens do, so the
    // two can be compared side by side.
    QStringList r;
    for (anexoI::Tributo tr : anexoI::TRIBUTOS) r << anexoI::sigla(tr) + u' ' + valor(t.de(tr));
    return r.join(QStringLiteral("  "));
}

void telas(Montagem &m, const Periodo &p)
{
    // The 3 covers the instructions, the first establishment's header and the row after it; the
    // header then holds its own first screen together.
    m.unica(tituloSecao(QStringLiteral("2. O QUE DIGITAR NA RETIFICAÇÃO DO PGDAS-D, TELA POR TELA"), p.mesAno()), false, 3);
    m.unica(texto(QStringLiteral("Por estabelecimento, a atividade e a receita a informar; nas parcelas, [X] marcar e [ ] "
                                 "deixar em branco."),
                  f9(), Qt::black));
    // Numbers the establishments within the month, so it starts again at 1 in the next one.
    int n = 0;
    for (const espelho::Estabelecimento &e : p.estabelecimentos) {
        ++n;
        Banda cab;
        cab.altura = 20;
        cab.controles << linha(7, 2, 704);
        Controle c = rotulo(9, 4, 700, 16, e.cnpj.isEmpty() ? QStringLiteral("ESTABELECIMENTO %1 - %2").arg(n).arg(espelho::SEM_ESTABELECIMENTO)
                                          : QStringLiteral("ESTABELECIMENTO %1 - CNPJ %2").arg(n).arg(cnpj::formata(e.cnpj)), f10());
        c.cor = AZUL;
        cab.controles << c;
        // the header stays with the first screen, a screen's rows stay together
        auto linhasDaTela = [](const espelho::Tela &t) { return 3 + int(t.parcelas.size()); };
        // A screen takes its activity, its revenue, one row per parcel and the computed taxes:
        // with two parcels the header holds 5 rows. Without screens it holds just the sentence
        // that says so.
        m.unica(cab, false, e.telas.isEmpty() ? 1 : linhasDaTela(e.telas.first()));
        if (e.telas.isEmpty()) {
            m.unica(texto(QStringLiteral("Sem receita a informar neste período."), f8(), Qt::black, 24));
            continue;
        }
        for (const espelho::Tela &tl : e.telas) {
            // Tested before the other kinds because a kept activity prints its own text from the
            // extract, not one of the two fixed resale texts. Its 2 following rows are the revenue
            // and the taxes.
            if (tl.mantida) {
                m.unica(texto(QStringLiteral("ATIVIDADE: ") + tl.atividade, f8(true), Qt::black, 24, 77), false, 2);
                Banda b;
                b.altura = 18;
                b.controles << rotulo(40, 1, 190, 16, QStringLiteral("RECEITA A INFORMAR:"), f10());
                Controle v = rotulo(230, 1, 130, 16, valor(tl.receita), f10(), Alinha::Direita);
                v.cor = AZUL;
                b.controles << v << rotulo(372, 3, 339, 14, QStringLiteral("como declarada no extrato (não é revenda no país)"), f8());
                m.unica(b);
                m.unica(texto(QStringLiteral("O PGDAS-D deve calcular: ") + tributosDaTela(tl.recalculado), f9(),
                              QColor(0x4a, 0x55, 0x68), 40, 0));
                continue;
            }
            const QString atividade = tl.comSubstituicao ? espelho::ATIVIDADE_COM : espelho::ATIVIDADE_SEM;
            // One less than the count used for the header, since the activity row is itself part
            // of the screen: two parcels leave 4 rows to hold. Adding a row to a screen means
            // changing linhasDaTela too.
            m.unica(texto(QStringLiteral("ATIVIDADE: ") + atividade, f8(true), Qt::black, 24, 77), false, linhasDaTela(tl) - 1);
            if (!tl.comSubstituicao) {
                // Stays empty unless notes are missing. Then it shows how the revenue is made up:
                // 800,00 of notes in A and 200,00 missing are shown as the two parts.
                QString origem;
                const Decimal a = e.notasDe(Grupo::A);
                if (e.faltamNotas())
                    origem = QStringLiteral("(notas A %1 + falta de notas %2)").arg(valor(a), valor(e.lacuna));
                Banda b;
                b.altura = 18;
                b.controles << rotulo(40, 1, 190, 16, QStringLiteral("RECEITA A INFORMAR:"), f10());
                Controle v = rotulo(230, 1, 130, 16, valor(tl.receita), f10(), Alinha::Direita);
                v.cor = AZUL;
                b.controles << v << rotulo(372, 3, 339, 14, origem, f8(false));
                m.unica(b);
            } else {
                Banda b;
                b.altura = 18;
                b.controles << rotulo(40, 1, 190, 16, QStringLiteral("RECEITA A INFORMAR:"), f10());
                Controle v = rotulo(230, 1, 130, 16, valor(tl.receita), f10(), Alinha::Direita);
                v.cor = AZUL;
                b.controles << v
                            << rotulo(372, 3, 339, 14,
                                      tl.parcelas.size() == 1 ? QStringLiteral("em 1 parcela:")
                                                              : QStringLiteral("em %1 parcelas:").arg(tl.parcelas.size()),
                                      f8());
                m.unica(b);
                int k = 0;
                for (const espelho::Parcela &pc : tl.parcelas) {
                    Banda l;
                    l.altura = 15;
                    l.controles << rotulo(40, 1, 88, 14, QStringLiteral("PARCELA %1 (%2)").arg(++k).arg(espelho::letra(pc.grupo)), f8(true));
                    Controle pv = rotulo(128, 1, 92, 14, valor(pc.valor), f8(true), Alinha::Direita);
                    pv.cor = AZUL;
                    l.controles << pv;
                    // A marked qualifier is printed bold as well as with [X], so it stands out
                    // from the ones to leave blank.
                    l.controles << rotulo(228, 1, 224, 14, marca(pc.stIcms) + u' ' + espelho::QUALIFICADOR_ICMS, f8(pc.stIcms));
                    l.controles << rotulo(452, 1, 259, 14, marca(pc.monofasica) + u' ' + espelho::QUALIFICADOR_MONO,
                                          f8(pc.monofasica));
                    m.unica(l);
                }
            }
            // Shared by the screens with and without parcels: the taxes are those of the whole
            // activity, not of one parcel.
            m.unica(texto(QStringLiteral("O PGDAS-D deve calcular: ") + tributosDaTela(tl.recalculado), f9(),
                          QColor(0x4a, 0x55, 0x68), 40, 0));
        }
    }
}

void tributos(Montagem &m, const Periodo &p)
{
    // The 2 keeps the column headings and the first tax with the title.
    m.unica(tituloSecao(QStringLiteral("3. TRIBUTOS DO PERÍODO (EMPRESA): DECLARADO, RECALCULADO E DIFERENÇA"), p.mesAno()), false, 2);
    const auto &cols = espelhoColunas::colunasTributo();
    m.tabela(QStringLiteral("TRIB"), cols);
    m.tabela(QStringLiteral("TRIB_TOTAL"), cols, f8(true));
    m.titulos(QStringLiteral("TRIB"));
    for (const espelhoColunas::LinhaTributo &l : espelhoColunas::tributos(p))
        m.linhaTabela(l.tributo == QLatin1String("TOTAL") ? QStringLiteral("TRIB_TOTAL") : QStringLiteral("TRIB"), cols, l);
}

void credito(Montagem &m, const Periodo &p, const espelho::Espelho &e)
{
    m.unica(tituloSecao(QStringLiteral("4. CRÉDITO DO PERÍODO"), p.mesAno()), false, 1);
    // The rule comSelic applies in the spreadsheet: a month was asked for and the rates gave no
    // error. Keep the two alike, or page and workbook will disagree.
    const bool selic = !e.selicAte.isEmpty() && e.erroSelic.isEmpty();
    Banda b;
    double y = 2;
    // Adds one label and its amount and moves `y` down 17. The lines depend on the case, so the
    // band's height is taken from `y` at the end: two lines give 38, four give 72.
    auto linhaValor = [&](const QString &r, const QString &v, QColor cor, bool forte) {
        b.controles << rotulo(9, y, 560, 16, r, forte ? f10() : f8(true));
        Controle c = rotulo(569, y, 140, 16, v, forte ? f10() : f8(true), Alinha::Direita);
        c.cor = cor;
        b.controles << c;
        y += 17;
    };
    linhaValor(QStringLiteral("CRÉDITO FEDERAL (COFINS + PIS), do pedido de restituição:"), valor(p.creditoFederal),
               p.creditoFederal < Decimal() ? VERMELHO : AZUL, true);
    if (selic) {
        // A month out of time gets the word in place of the amount, with the payment month that
        // explains it. One neither out of time nor updated adds nothing, and only the plain credit
        // and the ICMS remain.
        if (p.prescrito) {
            linhaValor(QStringLiteral("SELIC ATÉ %1: pago em %2, mais de 60 meses antes:")
                           .arg(Competencia::mesAnoDe(e.selicAte), Competencia::mesAnoDe(p.pagamento)),
                       consolidado::PRESCRITO, VERMELHO, true);
        } else if (p.atualizado) {
            linhaValor(QStringLiteral("SELIC % do pagamento (%1) até %2:").arg(Competencia::mesAnoDe(p.pagamento), Competencia::mesAnoDe(e.selicAte)),
                       pct(p.selic, 2), Qt::black, false);
            linhaValor(QStringLiteral("CRÉDITO FEDERAL ATUALIZADO PELA SELIC ATÉ %1:").arg(Competencia::mesAnoDe(e.selicAte)),
                       valor(p.creditoFederalAtualizado), AZUL, true);
        }
    }
    linhaValor(QStringLiteral("CRÉDITO DE ICMS (à parte: pedido ao estado, não somado ao federal):"), valor(p.creditoIcms),
               Qt::black, false);
    b.altura = y + 2;
    m.unica(b);
    // A credit below zero is tax still owed, so the sentence turns the sign round: -50,00 is told
    // as an increase of 50,00.
    if (p.creditoFederal < Decimal())
        m.unica(texto(QStringLiteral("A retificação deste período aumenta o PIS e a COFINS devidos em %1 (notas acima do "
                                     "declarado): não há restituição a pedir.")
                          .arg(valor(-p.creditoFederal)),
                      f8(true), VERMELHO));
    if (p.basePedido) {
        // the claim base the monthly result and the consolidated claim take, step by step, to compare
        const basePedido::Base &bp = *p.basePedido;
        // Nothing is calculated here: the text only lays out the figures held in `bp`. The part
        // about earlier returns shows only when something was offset, and the segregated part only
        // when there is an extract.
        QString t = QStringLiteral("Base do resultado/consolidado: monofásicas %1").arg(valor(bp.notas));
        if (!bp.compensado.ehZero())
            t += QStringLiteral(" (%1 do mês - %2 de devoluções anteriores)").arg(valor(bp.doMes), valor(bp.compensado));
        if (bp.temExtrato)
            t += QStringLiteral(" - segregada %1 (limite RPA - segregada %2) = %3").arg(valor(bp.segregada), valor(bp.limite), valor(bp.base));
        else
            t += QStringLiteral(" = %1").arg(valor(bp.base));
        m.unica(texto(t, f9(), QColor(0x4a, 0x55, 0x68)));
        // An empty answer means there is nothing to warn about, so no band is added.
        const QString acima = basePedido::avisoNotasAcima(p.anomes, bp);
        if (!acima.isEmpty()) m.unica(texto(acima, f9(true), VERMELHO));
    }
    // Shown for a computed month too, since its items may lack these facts without keeping it out
    // of the mirror.
    if (p.itensSemFatos > 0)
        m.unica(texto(QStringLiteral("%1 itens do mês foram salvos antes de se guardar o estabelecimento e o ICMS-ST: "
                                     "importe de novo os XML do mês.")
                          .arg(p.itensSemFatos),
                      f8(true), VERMELHO));
}

void periodoNaoApurado(Montagem &m, const Periodo &p)
{
    m.unica(texto(espelho::explicacao(p.situacao) + QStringLiteral(" O período não é calculado por estimativa: fica fora do "
                                                                   "espelho e dos totais."),
                  f8(true), VERMELHO, 9, 0));
    // The count is added only when importing again is the reason given, where it tells how many
    // items are affected.
    if (p.situacao == espelho::Situacao::Reimportar && p.itensSemFatos > 0)
        m.unica(texto(QStringLiteral("%1 itens do mês sem o estabelecimento e o ICMS-ST.").arg(p.itensSemFatos), f8(), VERMELHO));
    // The next month may follow on the same page, so this leaves a gap before its header.
    m.unica(espaco(10));
}

void pedido(Montagem &m, const espelho::Espelho &e)
{
    const bool selic = !e.selicAte.isEmpty() && e.erroSelic.isEmpty();
    // Opens a page of its own; the 3 keeps the explanation, the column headings and the first row
    // with the title.
    m.unica(tituloSecao(QStringLiteral("PEDIDO DE RESTITUIÇÃO DO SIMPLES NACIONAL: PIS E COFINS POR PERÍODO")), true, 3);
    m.unica(texto(QStringLiteral("Um pedido por período de apuração e DAS, com o valor de cada tributo. O crédito de ICMS "
                                 "não entra aqui: é pedido ao estado (veja o resumo e cada período)."),
                  f9()));
    const auto cols = espelhoColunas::colunasPedido(selic);
    m.tabela(QStringLiteral("PED"), cols);
    m.tabela(QStringLiteral("PED_FORA"), cols, f8(), QColor(0x71, 0x80, 0x96));
    m.tabela(QStringLiteral("PED_TOTAL"), cols, f8(true));
    m.titulos(QStringLiteral("PED"));
    QStringList semCredito;
    for (const espelhoColunas::LinhaPedido &l : espelhoColunas::pedido(e)) {
        // The total is tested first, then whether the month counts in it. A row that doesn't count
        // is grey, whatever the reason.
        m.linhaTabela(l.total ? QStringLiteral("PED_TOTAL") : l.conta() ? QStringLiteral("PED") : QStringLiteral("PED_FORA"), cols, l);
        // Gathers the computed months without credit so that the note below can name them. Months
        // not computed are left out by the first test.
        if (l.apurado && l.situacao == espelhoColunas::SEM_CREDITO) semCredito << l.mes;
    }
    // The note grows by clauses, joined with "; " and closed by one full stop. The first is there
    // in every report, the others only when the table has such months.
    QStringList notas;
    notas << QStringLiteral("Em cinza, fora dos totais, os períodos não apurados");
    if (selic && e.temPrescrito)
        notas << QStringLiteral("os PRESCRITO (pagos mais de 60 meses antes de %1)").arg(Competencia::mesAnoDe(e.selicAte));
    if (!semCredito.isEmpty())
        notas << QStringLiteral("os SEM CRÉDITO, cuja retificação não reduz o PIS e a COFINS (%1)").arg(semCredito.join(QStringLiteral(", ")));
    m.unica(texto(notas.join(QStringLiteral("; ")) + u'.', f9()));
}

// The summary's boxes: the credits in large figures, side by side.
struct Quadro {
    QString titulo, titulo2, valor;
    QColor cor;
};

QList<Quadro> quadros(const espelho::Espelho &e, bool selic)
{
    QList<Quadro> qs;
    qs << Quadro{QStringLiteral("CRÉDITO FEDERAL"), QStringLiteral("(COFINS + PIS)"), valor(e.creditoFederal), AZUL};
    if (selic)
        qs << Quadro{QStringLiteral("ATUALIZADO PELA SELIC"), QStringLiteral("ATÉ ") + Competencia::mesAnoDe(e.selicAte),
                     valor(e.creditoFederalAtualizado), AZUL};
    qs << Quadro{QStringLiteral("CRÉDITO DE ICMS (À PARTE)"), QStringLiteral("pedido ao estado, não somado"), valor(e.creditoIcms),
                 QColor(0x2f, 0x85, 0x5a)};
    return qs;
}

void colocaQuadros(Banda &b, const QList<Quadro> &qs, double y)
{
    const int n = int(qs.size());
    // The boxes share the 704 units with gaps of 10: two are 347 wide, three are 228 and start at
    // 7, 245 and 483.
    const double largura = (704 - 10.0 * (n - 1)) / n;
    for (int i = 0; i < n; ++i) {
        const double x = 7 + i * (largura + 10);
        const QColor cor = qs[i].cor;
        // The colour is captured by value because the painting runs later, when `qs` no longer
        // exists.
        b.controles << desenho(x, y, largura, 84, [cor](QPainter &p, const QRectF &r) {
            p.setPen(QPen(cor, 1.2));
            p.setBrush(QColor(0xf7, 0xfa, 0xfc));
            p.drawRoundedRect(r, 6, 6);
        });
        b.controles << rotulo(x + 8, y + 8, largura - 16, 14, qs[i].titulo, f8(true), Alinha::Centro);
        b.controles << rotulo(x + 8, y + 23, largura - 16, 14, qs[i].titulo2, f8(), Alinha::Centro);
        Controle v = rotulo(x + 8, y + 46, largura - 16, 26, QStringLiteral("R$ ") + qs[i].valor, Fonte{true, 20, true, false},
                            Alinha::Centro);
        v.cor = cor;
        b.controles << v;
    }
}

// "Períodos: N no intervalo, ..." counted over the range.
QString contagemDePeriodos(const espelho::Espelho &e, bool selic)
{
    // Computed and not computed months add up to the range. The other two counts are taken within
    // the computed ones and can overlap: of 12 months, 10 computed and 2 not, 3 of the ten may
    // lack notes.
    int apurados = 0, semExtrato = 0, faltam = 0, prescritos = 0;
    for (const Periodo &p : e.periodos) {
        if (p.apurado()) ++apurados;
        else ++semExtrato;
        if (p.apurado() && p.faltamNotas) ++faltam;
        if (p.apurado() && selic && p.prescrito) ++prescritos;
    }
    QString contagem = QStringLiteral("Períodos: %1 no intervalo, %2 apurados, %3 sem extrato ou não apurados, %4 com notas "
                                      "abaixo do declarado")
                           .arg(e.periodos.size()).arg(apurados).arg(semExtrato).arg(faltam);
    if (selic) contagem += QStringLiteral(", %1 PRESCRITO").arg(prescritos);
    contagem += u'.';
    return contagem;
}

// The chart's title, what its bars measure and the chart; gives the y below it.
double colocaGrafico(Banda &b, const espelho::Espelho &e, double y)
{
    b.controles << rotulo(9, y, 700, 16, QStringLiteral("CRÉDITO FEDERAL POR MÊS"), f10());
    b.controles << rotulo(9, y + 17, 700, 14, QStringLiteral("barras: ") + espelhoGrafico::legendaValor(e), f8());
    y += 36;
    const double alturaGrafico = 400;
    const QList<espelhoGrafico::Barra> barras = espelhoGrafico::barras(e);
    // The bars are copied into the function because it is called when the page is painted, long
    // after this one has returned.
    b.controles << desenho(7, y, 704, alturaGrafico,
                           [barras](QPainter &p, const QRectF &r) { espelhoGrafico::pinta(p, r, barras); });
    // With the 36 added above, the title, the caption, the chart and the gap below take 450 units
    // in all.
    return y + alturaGrafico + 14;
}

// The warnings, as many as fit: the summary is one page, and the line where
// they are cut sends the reader to the periods.
void colocaAvisos(Banda &b, const QStringList &avisos, double y, double alturaCorpo)
{
    if (avisos.isEmpty()) return;
    b.controles << rotulo(9, y, 700, 16, QStringLiteral("ATENÇÃO"), f10());
    y += 18;
    // Gives 114 characters: 690 divided by 6.021, rounded down.
    const int n = cabem(690, 10);
    int mostrados = 0;
    for (const QString &a : avisos) {
        const QStringList ls = quebra(a, n);
        // A warning goes in whole or not at all, and 16 units are kept free at the bottom so that
        // the line counting the rest has room.
        if (y + 13 * ls.size() > alturaCorpo - 16) {
            // The count includes the warning that didn't fit: with 20 in all and 12 shown, it says
            // 8.
            b.controles << rotulo(9, y, 700, 13, QStringLiteral("... e mais %1 avisos: veja cada período.").arg(avisos.size() - mostrados), f9(true));
            break;
        }
        for (int i = 0; i < ls.size(); ++i) {
            // Only the first line has the bullet; the others start 10 units further in, under the
            // text.
            Controle c = rotulo(i == 0 ? 9 : 19, y, 690, 13, (i == 0 ? QStringLiteral("• ") : QString()) + ls[i], f9());
            c.cor = VERMELHO;
            b.controles << c;
            y += 13;
        }
        ++mostrados;
    }
}

// The summary a client reads at a glance: the credits and the chart.
void resumo(Montagem &m, const espelho::Espelho &e, double alturaCorpo)
{
    const bool selic = !e.selicAte.isEmpty() && e.erroSelic.isEmpty();
    Banda b;
    // One band as high as the page body, so nothing else shares its page. What goes into it is
    // placed by a running `y`, and colocaAvisos is the step that stops at this height.
    b.altura = alturaCorpo;
    b.controles << rotulo(9, 6, 700, 18, QStringLiteral("RESUMO DO ESPELHO - %1 A %2")
                                                .arg(Competencia::mesAnoDe(e.de), Competencia::mesAnoDe(e.ate)),
                          Fonte{true, 16, true, false});
    double y = 34;
    colocaQuadros(b, quadros(e, selic), y);
    y += 96;
    // The count may wrap, so what follows moves down with it: with two lines the warnings start at
    // 620, with one at 605.
    for (const QString &l : quebra(contagemDePeriodos(e, selic), cabem(700, 11))) {
        b.controles << rotulo(9, y, 700, 14, l, f8());
        y += 15;
    }
    y += 10;
    y = colocaGrafico(b, e, y);
    colocaAvisos(b, espelho::avisos(e), y, alturaCorpo);
    m.unica(b);
}

// Builds the bands repeated on the pages and the closing one. The layout's `resumo` band holds the
// signature; it is not the summary page, which is an ordinary row of the report.
Layout cabecalho(const espelho::Espelho &e, int projeto, const TextosPerito &perito)
{
    Layout l;
    Banda &cab = l.cabecalhoPagina;
    cab.altura = 82;
    topoDaPagina(cab, TITULO, numeroDoProjeto(projeto), perito);
    cab.controles << rotulo(7, 58, 114, 16, QStringLiteral("PERÍODO:"), f10());
    cab.controles << rotulo(121, 60, 222, 14, Competencia::mesAnoDe(e.de) + QStringLiteral(" A ") + Competencia::mesAnoDe(e.ate), f8());
    cab.controles << rotulo(344, 58, 152, 16, QStringLiteral("SELIC ATÉ:"), f10());
    cab.controles << rotulo(496, 60, 222, 14,
                            e.selicAte.isEmpty() ? QStringLiteral("sem atualização") : Competencia::mesAnoDe(e.selicAte),
                            f8(true));
    cab.controles << linha(7, 78, 704);
    linhasDoCaso(cab, 76, leCaso(projeto));
    rodape(l.rodapePagina);
    Banda &res = l.resumo;
    res.altura = 96;
    assinatura(res, 24, perito);
    return l;
}

}

// The header and footer must be in place before the body height is worked out, since both are
// subtracted from the page. The order of the calls after that is the order of the pages.
std::shared_ptr<Documento> documento(const espelho::Espelho &e, int projeto, const TextosPerito &perito)
{
    Montagem m;
    Layout cab = cabecalho(e, projeto, perito);
    m.l.cabecalhoPagina = cab.cabecalhoPagina;
    m.l.rodapePagina = cab.rodapePagina;
    m.l.resumo = cab.resumo;
    m.l.titulo = TITULO;
    // "espelho_01_2021_a_12_2021", with "_selic_03_2024" when updated
    m.l.nomeArquivo = QStringLiteral("espelho_%1_a_%2").arg(Competencia::mesAnoDe(e.de), Competencia::mesAnoDe(e.ate)).replace(u'/', u'_');
    if (!e.selicAte.isEmpty() && e.erroSelic.isEmpty())
        m.l.nomeArquivo += QStringLiteral("_selic_") + Competencia::mesAnoDe(e.selicAte).replace(u'/', u'_');

    // What is left of a page after the margins, the header and the footer; the summary's band
    // takes all of it.
    const double corpo = ALTURA_PAGINA - 2 * MARGEM - m.l.cabecalhoPagina.altura - m.l.rodapePagina.altura;
    resumo(m, e, corpo);
    // The first month opens a page even when it isn't computed, because the summary has filled the
    // one before.
    bool primeiro = true;
    for (const Periodo &p : e.periodos) {
        // a computed period opens a page; those not computed follow on
        cabecalhoPeriodo(m, p, p.apurado() || primeiro);
        primeiro = false;
        if (!p.apurado()) {
            periodoNaoApurado(m, p);
            continue;
        }
        estabelecimentos(m, p);
        telas(m, p);
        tributos(m, p);
        credito(m, p, e);
    }
    pedido(m, e);
    // The callback may run long after this function returns, when `e` may be gone, so it carries
    // its own copy of the mirror.
    const espelho::Espelho copia = e;
    m.l.planilha = [copia, projeto](const QString &arquivo) { espelhoPlanilha::grava(copia, projeto, arquivo); };
    // Must come before the layout is moved on the next line: the rows take their heights from the
    // bands in it.
    TabelaRelatorio linhas = m.tabelaDeLinhas();
    return std::make_shared<Documento>(std::move(m.l), std::move(linhas));
}

// Has no caller to give it the expert's texts, so it fills them through setaPerito before building
// the document.
void gravaPdf(const espelho::Espelho &e, int projeto, const QString &arquivo)
{
    TextosPerito perito;
    setaPerito(perito);
    salvaPdf(*documento(e, projeto, perito), arquivo);
}

void gravaXlsx(const espelho::Espelho &e, int projeto, const QString &arquivo) { espelhoPlanilha::grava(e, projeto, arquivo); }

// Validates what was typed, computes the mirror and builds the document. On a problem it shows one
// message and returns null, so the caller has to test the result and needs no message of its own.
std::shared_ptr<Documento> prepara(int projeto, const QString &anoDe, const QString &mesDe, const QString &anoAte,
                                   const QString &mesAte, const consolidado::AtualizacaoSelic &selic,
                                   const TextosPerito &perito)
{
    const auto de = Competencia::digitada(anoDe, mesDe);
    const auto ate = Competencia::digitada(anoAte, mesAte);
    if (!de || !ate) {
        caixaMensagem(espelhoRelatorio::MSG_PERIODO, resultado::CAPTION, Estilo::Erro);
        return nullptr;
    }
    // Equal months pass: a range may be a single month.
    if (*de > *ate) {
        caixaMensagem(consolidado::MSG_ORDEM, resultado::CAPTION, Estilo::Erro);
        return nullptr;
    }
    // Left empty when no SELIC month was typed, which asks for a mirror without the update. A
    // month typed wrongly stops here instead of being taken as none.
    std::optional<Competencia> pedido;
    if (!selic.vazia()) {
        pedido = Competencia::digitada(selic.ano, selic.mes);
        if (!pedido) {
            caixaMensagem(consolidado::MSG_SELIC_MES, resultado::CAPTION, Estilo::Erro);
            return nullptr;
        }
    }
    const espelho::Espelho e = espelho::apura(projeto, *de, *ate, pedido);
    // A failed update stops the report, so a user who asked for updated credits isn't handed plain
    // ones.
    if (!e.erroSelic.isEmpty()) {
        caixaMensagem(e.erroSelic, resultado::CAPTION, Estilo::Erro);
        return nullptr;
    }
    return documento(e, projeto, perito);
}

}
