#include "reports/consolidado.h"

#include "app/u_dm.h"
#include "base/competencia.h"
#include "reports/consolidado_selic.h"
#include "reports/resultado.h"
#include "tables/aliquotas.h"
#include "tables/selic.h"
#include "base/desoneracao.h"
#include "base/dialogos.h"
#include "base/formatos.h"
#include "base/texto.h"
#include "tables/pgdas.h"
#include "tables/rbt12.h"

#include <QHash>
#include <span>
#include <vector>

namespace consolidado {

using namespace relatorio;

namespace {

struct Coluna {
    double x, w;
    const char *titulo;
    const char *campo;
    const char *mascara;
};
const Coluna COLUNAS[] = {
    {9, 70, "MÊS/ANO", "MESANO", nullptr},
    {85, 55, "ITENS", "ITENS", nullptr},
    {150, 150, "FATURAMENTO MONOFÁSICO", "FATURAMENTO", "##,##0.00"},
    {310, 80, "COFINS%", "COFINS", nullptr},
    {400, 80, "PIS%", "PIS", nullptr},
    {490, 80, "TOTAL%", "TOTAL", "##,##0.00"},
    {580, 128, "VALOR A DESONERAR", "VALOR", "##,##0.00"},
};

// With the SELIC update nine columns share the width; long titles take two lines.
struct ColunaSelic {
    double x, w;
    const char *titulo;
    const char *titulo2;
    const char *planilha;
    const char *campo;
    const char *mascara;
    Alinha alinha;
};
const ColunaSelic COLUNAS_SELIC[] = {
    {9, 52, "MÊS/ANO", nullptr, "MÊS/ANO", "MESANO", nullptr, Alinha::Esquerda},
    {63, 45, "ITENS", nullptr, "ITENS", "ITENS", nullptr, Alinha::Direita},
    {112, 100, "FATURAMENTO", "MONOFÁSICO", "FATURAMENTO MONOFÁSICO", "FATURAMENTO", "##,##0.00", Alinha::Direita},
    {216, 58, "COFINS%", nullptr, "COFINS%", "COFINS", nullptr, Alinha::Direita},
    {278, 52, "PIS%", nullptr, "PIS%", "PIS", nullptr, Alinha::Direita},
    {334, 56, "TOTAL%", nullptr, "TOTAL%", "TOTAL", "##,##0.00", Alinha::Direita},
    {394, 100, "VALOR A", "DESONERAR", "VALOR A DESONERAR", "VALOR", "##,##0.00", Alinha::Direita},
    {498, 78, "SELIC %", nullptr, "SELIC %", "SELIC", "##,##0.00", Alinha::Direita},
    {580, 128, "VALOR", "ATUALIZADO", "VALOR ATUALIZADO", "VALOR_ATU", "##,##0.00", Alinha::Direita},
};
// With extracts too: the revenue already segregated and the base, eleven columns.
const ColunaSelic COLUNAS_SELIC_EXTRATO[] = {
    {9, 58, "MÊS/ANO", nullptr, "MÊS/ANO", "MESANO", nullptr, Alinha::Esquerda},
    {73, 36, "ITENS", nullptr, "ITENS", "ITENS", nullptr, Alinha::Direita},
    {115, 76, "FATURAMENTO", "MONOFÁSICO", "FATURAMENTO MONOFÁSICO", "FATURAMENTO", "##,##0.00", Alinha::Direita},
    {197, 72, "JÁ", "SEGREGADA", "JÁ SEGREGADA", "SEGREGADA", "##,##0.00", Alinha::Direita},
    {275, 72, "BASE", nullptr, "BASE", "BASE", "##,##0.00", Alinha::Direita},
    {353, 50, "COFINS%", nullptr, "COFINS%", "COFINS", nullptr, Alinha::Direita},
    {409, 34, "PIS%", nullptr, "PIS%", "PIS", nullptr, Alinha::Direita},
    {449, 42, "TOTAL%", nullptr, "TOTAL%", "TOTAL", "##,##0.00", Alinha::Direita},
    {497, 76, "VALOR A", "DESONERAR", "VALOR A DESONERAR", "VALOR", "##,##0.00", Alinha::Direita},
    {579, 46, "SELIC %", nullptr, "SELIC %", "SELIC", "##,##0.00", Alinha::Direita},
    {631, 77, "VALOR", "ATUALIZADO", "VALOR ATUALIZADO", "VALOR_ATU", "##,##0.00", Alinha::Direita},
};

std::span<const ColunaSelic> colunasSelicDe(const Apuracao &a)
{
    if (a.comExtrato) return COLUNAS_SELIC_EXTRATO;
    return COLUNAS_SELIC;
}

// The column of field `campo`: the total under it takes its place and width.
const ColunaSelic &colunaSelic(std::span<const ColunaSelic> colunas, const char *campo)
{
    for (const ColunaSelic &c : colunas)
        if (qstrcmp(c.campo, campo) == 0) return c;
    return colunas.front();
}

void colunasSelic(Banda &cab, Banda &det, std::span<const ColunaSelic> colunas)
{
    for (const ColunaSelic &c : colunas) {
        // one-line titles sit on the second line, level with the ends of the others
        const double y1 = c.titulo2 ? 83 : 96;
        Controle t = rotulo(c.x, y1, c.w, 14, QString::fromUtf8(c.titulo), f8(true), c.alinha);
        t.tituloPlanilha = QStringLiteral("-");
        cab.controles << t;
        if (c.titulo2) {
            Controle t2 = rotulo(c.x, 96, c.w, 14, QString::fromUtf8(c.titulo2), f8(true), c.alinha);
            t2.tituloPlanilha = QStringLiteral("-");
            cab.controles << t2;
        }
        Controle f = campo(c.x, 3, c.w, 14, QString::fromLatin1(c.campo), f8(), c.alinha,
                           c.mascara ? QString::fromLatin1(c.mascara) : QString());
        f.tituloPlanilha = QString::fromUtf8(c.planilha);
        if (qstrcmp(c.campo, "VALOR") == 0) f.seNulo = SEM_ALIQUOTA;
        // an empty SELIC % reads what the month is: PRESCRITO, or nothing
        if (qstrcmp(c.campo, "SELIC") == 0) f.colunaSeNulo = QStringLiteral("SITUACAO");
        det.controles << f;
    }
}

// The notes under the grand total of the updated report, one per line.
QStringList notasSelic(const Apuracao &a)
{
    QStringList r;
    if (a.faltaAliquota)
        r << QStringLiteral("Meses marcados \"%1\" não entram no total geral.").arg(SEM_ALIQUOTA);
    if (a.temPrescrito)
        r << QStringLiteral("Meses marcados \"%1\" (pagos mais de 60 meses antes de %2) não entram no total geral.")
                 .arg(PRESCRITO, Competencia::mesAnoDe(a.selicAte));
    if (a.semPagamento) r << QStringLiteral("* ") + NOTA_PAGAMENTO;
    r << QStringLiteral("SELIC %: taxas mensais somadas do mês seguinte ao do pagamento (vencimento do DAS, mês seguinte")
      << QStringLiteral("ao período) ao mês anterior a %1, mais 1,00 (LC 123/2006, art. 21, § 6º).").arg(Competencia::mesAnoDe(a.selicAte));
    return r;
}

// The page header both claim layouts open with: title, page number, project,
// professional and period (the period's width differs between them).
void cabecalhoComum(Banda &cab, const Apuracao &a, int projeto, const TextosPerito &perito,
                    int larguraPeriodo)
{
    cab.controles << rotulo(7, 2, 300, 14, QStringLiteral("QUIRANTO VERSÃO 0.1"), f8(true));
    numeroDaPagina(cab, 1);
    cab.controles << rotulo(7, 18, 711, 16, TITULO, f10());
    cab.controles << rotulo(7, 40, 114, 16, QStringLiteral("PROJETO Nº:"), f10());
    cab.controles << rotulo(121, 42, 200, 14, QString::number(projeto), f8());
    cab.controles << rotulo(344, 40, 152, 16, QStringLiteral("PROFISSIONAL:"), f10());
    cab.controles << rotulo(496, 42, 222, 14, perito.nome, f8(true));
    cab.controles << rotulo(7, 58, 114, 16, QStringLiteral("PERÍODO:"), f10());
    cab.controles << rotulo(121, 60, larguraPeriodo, 14, Competencia::mesAnoDe(a.de) + QStringLiteral(" A ") + Competencia::mesAnoDe(a.ate), f8());
}

Layout layoutSelic(const Apuracao &a, int projeto, const TextosPerito &perito)
{
    Layout l;
    l.titulo = TITULO;

    Banda &cab = l.cabecalhoPagina;
    cab.altura = 116;
    cabecalhoComum(cab, a, projeto, perito, 200);
    cab.controles << rotulo(344, 58, 152, 16, QStringLiteral("SELIC ATÉ:"), f10());
    cab.controles << rotulo(496, 60, 222, 14, Competencia::mesAnoDe(a.selicAte), f8(true));
    cab.controles << linha(7, 78, 699);
    Banda &det = l.detalhe;
    det.altura = 20;
    const std::span<const ColunaSelic> colunas = colunasSelicDe(a);
    colunasSelic(cab, det, colunas);
    cab.controles << linha(7, 113, 699);

    Banda &res = l.resumo;
    res.controles << linha(7, 4, 699);
    res.controles << rotulo(9, 11, 76, 14, QStringLiteral("TOTAL GERAL"), f8(true));
    // each total under its column: (field of the column, field of the total, in red)
    struct Total {
        const char *coluna, *total;
        bool vermelho;
        bool valor;
    };
    std::vector<Total> totais{{"ITENS", "ITENS_T", false, false}, {"FATURAMENTO", "FAT_T", false, true}};
    if (a.comExtrato) totais.insert(totais.end(), {{"SEGREGADA", "SEG_T", false, true}, {"BASE", "BASE_T", false, true}});
    totais.insert(totais.end(), {{"VALOR", "VALOR_T", true, true}, {"VALOR_ATU", "ATU_T", true, true}});
    for (const Total &t : totais) {
        const ColunaSelic &c = colunaSelic(colunas, t.coluna);
        Controle ct = agregado(c.x, 10, c.w, 16, QString::fromLatin1(t.total), Info::Soma, f8(true), Alinha::Direita,
                               t.valor ? MASCARA_VALOR : QString());
        if (t.vermelho) ct.cor = Qt::red;
        res.controles << ct;
    }
    double y = 34;
    for (const QString &nota : notasSelic(a) + notasDevolucao(a)) {
        res.controles << rotulo(9, y, 699, 14, nota, Fonte{true, 11, false, true});
        y += 14;
    }
    assinatura(res, y + 24, perito);
    res.altura = y + 24 + 64;

    rodape(l.rodapePagina);
    return l;
}

// With extracts: the revenue already segregated and the base the rate is applied to,
// titles on two rows so the nine columns fit the page.
struct ColunaExtrato {
    double x, w;
    const char *titulo, *titulo2;
    const char *campo;
    const char *mascara;
};
const ColunaExtrato COLUNAS_EXTRATO[] = {
    {9, 58, "MÊS/ANO", "", "MESANO", nullptr},
    {70, 40, "ITENS", "", "ITENS", nullptr},
    {113, 100, "FATURAMENTO", "MONOFÁSICO", "FATURAMENTO", "##,##0.00"},
    {216, 92, "JÁ SEGREGADA", "", "SEGREGADA", "##,##0.00"},
    {311, 92, "BASE", "", "BASE", "##,##0.00"},
    {406, 60, "COFINS%", "", "COFINS", nullptr},
    {469, 52, "PIS%", "", "PIS", nullptr},
    {524, 60, "TOTAL%", "", "TOTAL", "##,##0.00"},
    {587, 121, "VALOR A", "DESONERAR", "VALOR", "##,##0.00"},
};

void colunasComExtrato(Banda &cab, Banda &det)
{
    cab.altura = 114;
    det.altura = 20;
    for (const ColunaExtrato &c : COLUNAS_EXTRATO) {
        const Alinha al = c.x < 70 ? Alinha::Esquerda : Alinha::Direita;
        const QString t2 = QString::fromUtf8(c.titulo2);
        Controle t = rotulo(c.x, t2.isEmpty() ? 89 : 83, c.w, 14, QString::fromUtf8(c.titulo), f8(true), al);
        t.tituloPlanilha = QStringLiteral("-");
        cab.controles << t;
        if (!t2.isEmpty()) {
            Controle t2c = rotulo(c.x, 95, c.w, 14, t2, f8(true), al);
            t2c.tituloPlanilha = QStringLiteral("-");
            cab.controles << t2c;
        }
        Controle f = campo(c.x, 3, c.w, 14, QString::fromLatin1(c.campo), f8(), al,
                           c.mascara ? QString::fromLatin1(c.mascara) : QString());
        f.tituloPlanilha = (QString::fromUtf8(c.titulo) + u' ' + t2).trimmed();
        det.controles << f;
    }
    det.controles.last().seNulo = SEM_ALIQUOTA;
    cab.controles << linha(7, 111, 699);
}

Layout layout(const Apuracao &a, int projeto, const TextosPerito &perito)
{
    if (!a.selicAte.isEmpty()) return layoutSelic(a, projeto, perito);
    Layout l;
    l.titulo = TITULO;

    Banda &cab = l.cabecalhoPagina;
    cab.altura = 102;
    cabecalhoComum(cab, a, projeto, perito, 300);
    cab.controles << linha(7, 78, 699);
    Banda &det = l.detalhe;
    det.altura = 20;
    if (a.comExtrato) colunasComExtrato(cab, det);
    else for (const Coluna &c : COLUNAS) {
        const Alinha al = c.x < 80 ? Alinha::Esquerda : Alinha::Direita;
        Controle t = rotulo(c.x, 83, c.w, 14, QString::fromUtf8(c.titulo), f8(true), al);
        t.tituloPlanilha = QStringLiteral("-");
        cab.controles << t;
        Controle f = campo(c.x, 3, c.w, 14, QString::fromLatin1(c.campo), f8(), al,
                           c.mascara ? QString::fromLatin1(c.mascara) : QString());
        f.tituloPlanilha = QString::fromUtf8(c.titulo);
        det.controles << f;
    }
    if (!a.comExtrato) {
        det.controles.last().seNulo = SEM_ALIQUOTA;
        cab.controles << linha(7, 99, 699);
    }

    Banda &res = l.resumo;
    res.altura = 150;
    res.controles << linha(7, 4, 699);
    res.controles << rotulo(9, 11, 76, 14, QStringLiteral("TOTAL GERAL"), f8(true));
    if (a.comExtrato) {
        res.controles << agregado(70, 10, 40, 16, QStringLiteral("ITENS_T"), Info::Soma, f8(true), Alinha::Direita);
        res.controles << agregado(113, 10, 100, 16, QStringLiteral("FAT_T"), Info::Soma, f8(true), Alinha::Direita, MASCARA_VALOR);
        res.controles << agregado(216, 10, 92, 16, QStringLiteral("SEG_T"), Info::Soma, f8(true), Alinha::Direita, MASCARA_VALOR);
        res.controles << agregado(311, 10, 92, 16, QStringLiteral("BASE_T"), Info::Soma, f8(true), Alinha::Direita, MASCARA_VALOR);
    } else {
        res.controles << agregado(85, 10, 55, 16, QStringLiteral("ITENS_T"), Info::Soma, f8(true), Alinha::Direita);
        res.controles << agregado(150, 10, 150, 16, QStringLiteral("FAT_T"), Info::Soma, f8(true), Alinha::Direita, MASCARA_VALOR);
    }
    Controle v = a.comExtrato
                     ? agregado(587, 10, 121, 16, QStringLiteral("VALOR"), Info::Soma, f8(true), Alinha::Direita, MASCARA_VALOR)
                     : agregado(580, 10, 128, 16, QStringLiteral("VALOR"), Info::Soma, f8(true), Alinha::Direita, MASCARA_VALOR);
    v.cor = Qt::red;
    res.controles << v;
    if (a.faltaAliquota)
        res.controles << rotulo(9, 34, 699, 14,
                                QStringLiteral("Meses marcados \"%1\" não entram no total geral.").arg(SEM_ALIQUOTA),
                                Fonte{true, 11, false, true});
    if (a.semPagamento)
        res.controles << rotulo(9, a.faltaAliquota ? 50 : 34, 699, 14, QStringLiteral("* ") + NOTA_PAGAMENTO,
                                Fonte{true, 11, false, true});
    double y = 34 + (a.faltaAliquota ? 16 : 0) + (a.semPagamento ? 16 : 0);
    const QStringList devolucoes = notasDevolucao(a);
    for (const QString &nota : devolucoes) {
        res.controles << rotulo(9, y, 699, 14, nota, Fonte{true, 11, false, true});
        y += 14;
    }
    const double assina = devolucoes.isEmpty() ? 82 : qMax(82.0, y + 24);
    assinatura(res, assina, perito);
    res.altura = qMax(150.0, assina + 68);

    rodape(l.rodapePagina);
    return l;
}

TabelaRelatorio tabela(const Apuracao &a)
{
    const bool selic = !a.selicAte.isEmpty();
    TabelaRelatorio t({QStringLiteral("MESANO"), QStringLiteral("ITENS"), QStringLiteral("FATURAMENTO"),
                       QStringLiteral("COFINS"), QStringLiteral("PIS"), QStringLiteral("TOTAL"), QStringLiteral("VALOR"),
                       QStringLiteral("ITENS_T"), QStringLiteral("FAT_T"), QStringLiteral("SELIC"),
                       QStringLiteral("VALOR_ATU"), QStringLiteral("SITUACAO"), QStringLiteral("VALOR_T"),
                       QStringLiteral("ATU_T"), QStringLiteral("SEGREGADA"), QStringLiteral("BASE"), QStringLiteral("SEG_T"),
                       QStringLiteral("BASE_T")},
                      {QStringLiteral("ITENS"), QStringLiteral("FATURAMENTO"), QStringLiteral("COFINS"),
                       QStringLiteral("PIS"), QStringLiteral("TOTAL"), QStringLiteral("VALOR"), QStringLiteral("ITENS_T"),
                       QStringLiteral("FAT_T"), QStringLiteral("SELIC"), QStringLiteral("VALOR_ATU"),
                       QStringLiteral("VALOR_T"), QStringLiteral("ATU_T"), QStringLiteral("SEGREGADA"), QStringLiteral("BASE"),
                       QStringLiteral("SEG_T"), QStringLiteral("BASE_T")});
    for (const Mes &m : a.meses) {
        auto num = [&](Decimal d) { return m.temAliquota ? QVariant(d.textoPonto(Decimal::CASAS)) : QVariant(); };
        auto atu = [&](Decimal d) { return m.atualizado ? QVariant(d.textoPonto(Decimal::CASAS)) : QVariant(); };
        // what enters the totals: the months with rates, and in time when updated
        const bool conta = m.temAliquota && (!selic || m.atualizado);
        auto soma = [&](Decimal d) { return (conta ? d : Decimal()).textoPonto(Decimal::CASAS); };
        const QString mes = Competencia::mesAnoDe(m.anomes) + (m.semPagamento ? QStringLiteral("*") : QString());
        t.adiciona({mes, m.itens, m.faturamento.textoPonto(Decimal::CASAS), num(m.cofins), num(m.pis),
                    num(m.total), num(m.valor), conta ? m.itens : 0, soma(m.faturamento), atu(m.selic),
                    atu(m.valorAtualizado), m.prescrito ? PRESCRITO : QString(), soma(m.valor),
                    soma(m.valorAtualizado), m.segregada.textoPonto(Decimal::CASAS), m.base.textoPonto(Decimal::CASAS),
                    soma(m.segregada), soma(m.base)});
    }
    return t;
}

}

namespace {

// Rates that are the calculator's for the month's known RBT12 are applied as the
// PGDAS-D applies them, from the unrounded effective rate, each tax rounded to
// cents: with an extract, the tax on the revenue it taxed less the tax on that
// revenue without the monophasic base; with a list, the tax on the base. Typed
// rates keep the plain product.
Decimal valorDoMes(const Mes &m, const pgdas::Registro *reg)
{
    if (reg) {
        const auto p = rbt12::Partilha::de(m.anomes.left(4).toInt(), m.anomes.mid(4, 2).toInt(), reg->rbt12);
        if (p && p->pis() == m.pis && p->cofins() == m.cofins) {
            Decimal v;
            for (const rbt12::Tributo t : {rbt12::Tributo::Pis, rbt12::Tributo::Cofins}) {
                if (reg->ehExtrato()) {
                    const Decimal taxada = qMax(Decimal(), reg->rpa - reg->monofasica);
                    const Decimal semMono = qMax(Decimal(), taxada - m.base);
                    v += p->imposto(taxada, t) - p->imposto(semMono, t);
                } else {
                    v += p->imposto(m.base, t);
                }
            }
            return v;
        }
    }
    return valorADesonerar(m.base, m.total, 2);
}

}

std::optional<QString> periodo(const QString &ano, const QString &mes)
{
    const std::optional<Competencia> c = Competencia::digitada(ano, mes);
    if (!c) return std::nullopt;
    return c->anoMes();
}

Apuracao apura(int projeto, const QString &de, const QString &ate)
{
    Apuracao a;
    a.de = de;
    a.ate = ate;

    QHash<QString, Mes> taxas;
    const QHash<QString, aliquotas::Taxas> doProjeto = aliquotas::porMes(projeto);
    for (auto it = doProjeto.cbegin(); it != doProjeto.cend(); ++it) {
        Mes m;
        m.temAliquota = true;
        m.cofins = it->cofins;
        m.pis = it->pis;
        taxas.insert(it.key(), m);
    }

    // the same rows and the same sum as the result by period of each month
    Consulta q(QStringLiteral("select ANOMES, VALOR from QUIRANTO D inner join PERICIA P on P.ID = D.PERICIA "
                              "where D.PERICIA = :PERICIA and MONO = 'S' and ANOMES >= :DE and ANOMES <= :ATE "
                              "and length(ANOMES) = 6 order by ANOMES"));
    q.bind(QStringLiteral("PERICIA"), projeto).bind(QStringLiteral("DE"), de).bind(QStringLiteral("ATE"), ate).executa();
    while (q.proximo()) {
        const QString anomes = q.texto(QStringLiteral("ANOMES"));
        if (a.meses.isEmpty() || a.meses.last().anomes != anomes) {
            Mes m = taxas.value(anomes);
            m.anomes = anomes;
            a.meses << m;
        }
        Mes &m = a.meses.last();
        ++m.itens;
        m.faturamento += q.decimal(QStringLiteral("VALOR"));
    }
    // Returns beyond a month's sales are deducted from the next months, from the first month on.
    Decimal excedente;
    Consulta antes(QStringLiteral("select ANOMES, VALOR from QUIRANTO where PERICIA = :PERICIA and MONO = 'S' "
                                  "and ANOMES < :DE and length(ANOMES) = 6 order by ANOMES"));
    antes.bind(QStringLiteral("PERICIA"), projeto).bind(QStringLiteral("DE"), de).executa();
    QString mesAnterior;
    Decimal somaAnterior;
    auto fechaAnterior = [&] {
        if (!mesAnterior.isEmpty()) excedente = qMax(Decimal(), excedente - somaAnterior);
        somaAnterior = Decimal();
    };
    while (antes.proximo()) {
        const QString anomes = antes.texto(QStringLiteral("ANOMES"));
        if (anomes != mesAnterior) {
            fechaAnterior();
            mesAnterior = anomes;
        }
        somaAnterior += antes.decimal(QStringLiteral("VALOR"));
    }
    fechaAnterior();
    a.excedenteAnterior = excedente;
    for (Mes &m : a.meses) {
        m.doMes = m.faturamento;
        const Decimal liquido = m.doMes - excedente;
        m.compensado = qMin(excedente, qMax(Decimal(), m.doMes));
        excedente = qMax(Decimal(), -liquido);
        m.excedente = excedente;
        m.faturamento = qMax(Decimal(), liquido);
    }
    a.excedenteFinal = excedente;

    const QMap<QString, pgdas::Registro> rbt12s = pgdas::doProjeto(projeto);
    for (Mes &m : a.meses) {
        const auto r = rbt12s.constFind(m.anomes);
        const pgdas::Registro *reg = r != rbt12s.constEnd() ? &*r : nullptr;
        m.base = m.faturamento;
        if (reg && reg->ehExtrato()) {
            m.temExtrato = a.comExtrato = true;
            m.segregada = reg->monofasica;
            m.base = qMax(Decimal(), m.faturamento - m.segregada);
            m.semPagamento = !reg->pago;
            a.semPagamento = a.semPagamento || m.semPagamento;
        }
        if (!m.temAliquota) {
            a.faltaAliquota = true;
            continue;
        }
        m.total = m.cofins + m.pis;
        m.valor = valorDoMes(m, reg);
        a.itens += m.itens;
        a.faturamento += m.faturamento;
        a.segregada += m.segregada;
        a.base += m.base;
        a.valor += m.valor;
    }
    return a;
}

QStringList notasDevolucao(const Apuracao &a)
{
    QStringList r;
    if (a.excedenteAnterior > Decimal())
        r << QStringLiteral("Devoluções de venda de meses anteriores a %1 ainda por deduzir: %2.")
                 .arg(Competencia::mesAnoDe(a.de), formatos::formata(MASCARA_VALOR, a.excedenteAnterior));
    for (const Mes &m : a.meses) {
        if (m.compensado > Decimal())
            r << QStringLiteral("%1: deduzidos %2 de devoluções de venda de meses anteriores.")
                     .arg(Competencia::mesAnoDe(m.anomes), formatos::formata(MASCARA_VALOR, m.compensado));
        if (m.doMes < Decimal())
            r << QStringLiteral("%1: devoluções acima das vendas (%2): receita zero, o excesso vai aos meses seguintes.")
                     .arg(Competencia::mesAnoDe(m.anomes), formatos::formata(MASCARA_VALOR, m.doMes));
    }
    if (a.excedenteFinal > Decimal())
        r << QStringLiteral("Devoluções de venda ainda por deduzir depois de %1: %2.")
                 .arg(Competencia::mesAnoDe(a.ate), formatos::formata(MASCARA_VALOR, a.excedenteFinal));
    if (!r.isEmpty()) r << QStringLiteral("(Resolução CGSN 140/2018, art. 17: a devolução é deduzida no período em que ocorre.)");
    return r;
}

bool AtualizacaoSelic::vazia() const { return texto::vazio(ano) && texto::vazio(mes); }

std::shared_ptr<Documento> prepara(int projeto, const QString &anoDe, const QString &mesDe, const QString &anoAte,
                                   const QString &mesAte, const TextosPerito &perito, Apuracao *apuracao)
{
    return prepara(projeto, anoDe, mesDe, anoAte, mesAte, AtualizacaoSelic{}, perito, apuracao);
}

std::shared_ptr<Documento> prepara(int projeto, const QString &anoDe, const QString &mesDe, const QString &anoAte,
                                   const QString &mesAte, const AtualizacaoSelic &selic,
                                   const TextosPerito &perito, Apuracao *apuracao)
{
    const auto de = periodo(anoDe, mesDe);
    const auto ate = periodo(anoAte, mesAte);
    if (!de || !ate) {
        caixaMensagem(MSG_PERIODO, resultado::CAPTION, Estilo::Erro);
        return nullptr;
    }
    if (*de > *ate) {
        caixaMensagem(MSG_ORDEM, resultado::CAPTION, Estilo::Erro);
        return nullptr;
    }
    std::optional<QString> pedido;
    if (!selic.vazia()) {
        pedido = periodo(selic.ano, selic.mes);
        if (!pedido) {
            caixaMensagem(MSG_SELIC_MES, resultado::CAPTION, Estilo::Erro);
            return nullptr;
        }
    }
    Apuracao a = apura(projeto, *de, *ate);
    if (a.meses.isEmpty()) {
        caixaMensagem(MSG_SEM_MESES, resultado::CAPTION, Estilo::Erro);
        return nullptr;
    }
    if (pedido) {
        QString mensagem;
        if (!atualizaPelaSelic(a, *pedido, selic::taxas(), mesesPagamento(projeto, a.meses), mensagem)) {
            caixaMensagem(mensagem, resultado::CAPTION, Estilo::Erro);
            return nullptr;
        }
    }
    Layout l = layout(a, projeto, perito);
    // "consolidado_01_2021_a_12_2021", with "_selic_03_2024" when updated
    l.nomeArquivo = QStringLiteral("consolidado_%1_a_%2").arg(Competencia::mesAnoDe(a.de), Competencia::mesAnoDe(a.ate)).replace(u'/', u'_');
    if (!a.selicAte.isEmpty()) l.nomeArquivo += QStringLiteral("_selic_") + Competencia::mesAnoDe(a.selicAte).replace(u'/', u'_');
    linhasDoCaso(l.cabecalhoPagina, 76, leCaso(projeto));
    auto doc = std::make_shared<Documento>(std::move(l), tabela(a));
    if (apuracao) *apuracao = std::move(a);
    return doc;
}

QStringList linhasTsv(const Apuracao &a)
{
    const bool selic = !a.selicAte.isEmpty();
    QStringList r;
    for (const Mes &m : a.meses) {
        QStringList c{Competencia::mesAnoDe(m.anomes), QString::number(m.itens), formatos::formata(MASCARA_VALOR, m.faturamento)};
        if (a.comExtrato) c << formatos::formata(MASCARA_VALOR, m.segregada) << formatos::formata(MASCARA_VALOR, m.base);
        if (m.temAliquota)
            c << formatos::geral(m.cofins) << formatos::geral(m.pis) << formatos::formata(MASCARA_VALOR, m.total)
              << formatos::formata(MASCARA_VALOR, m.valor);
        else
            c << QString() << QString() << QString() << SEM_ALIQUOTA;
        if (selic && m.prescrito) c << PRESCRITO;
        else if (selic && m.atualizado) c << formatos::formata(MASCARA_VALOR, m.selic) << formatos::formata(MASCARA_VALOR, m.valorAtualizado);
        r << c.join(u'\t');
    }
    QStringList total{QStringLiteral("TOTAL"), QString::number(a.itens), formatos::formata(MASCARA_VALOR, a.faturamento)};
    if (a.comExtrato) total << formatos::formata(MASCARA_VALOR, a.segregada) << formatos::formata(MASCARA_VALOR, a.base);
    total << formatos::formata(MASCARA_VALOR, a.valor);
    if (selic) total << formatos::formata(MASCARA_VALOR, a.valorAtualizado);
    r << total.join(u'\t');
    return r;
}

}
