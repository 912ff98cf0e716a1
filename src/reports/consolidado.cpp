#include "reports/consolidado.h"

#include "app/u_dm.h"
#include "base/competencia.h"
#include "reports/colunas_relatorio.h"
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
#include <array>

namespace consolidado {

using namespace relatorio;

namespace {

// The claim's four arrangements: with or without extracts (the declared
// revenue, the revenue already segregated and the base), with or without the
// SELIC update.
enum Arranjo { Simples, ComExtrato, ComSelic, SelicComExtrato, ARRANJOS };

Arranjo arranjoDe(const Apuracao &a)
{
    const bool selic = !a.selicAte.isEmpty();
    return selic ? (a.comExtrato ? SelicComExtrato : ComSelic) : (a.comExtrato ? ComExtrato : Simples);
}

// Where a column sits in an arrangement; no width: it is not there; no x: after
// the previous one. A title broken in two lines keeps its break only where
// `quebra` says so.
struct Lugar {
    double x = -1, largura = 0;
    bool quebra = false;
};
struct Entrada {
    Coluna<Mes> coluna;
    std::array<Lugar, ARRANJOS> lugares;   // Simples, ComExtrato, ComSelic, SelicComExtrato
};

// The arrangements with extracts draw their figures smaller (10 and 8 pixels
// for 10 and 12 columns), so that a year's totals in the hundreds of millions
// fit their columns with room between them.
Fonte fonteDe(Arranjo arranjo, bool negrito)
{
    if (arranjo == ComExtrato) return Fonte{true, 10, negrito, false};
    if (arranjo == SelicComExtrato) return Fonte{true, 8, negrito, false};
    return f8(negrito);
}

// The month as a line names it: "*" the DAS payment not confirmed, "!" notes
// above the declared revenue.
QString mesMarcado(const Mes &m)
{
    return Competencia::mesAnoDe(m.anomes) + (m.semPagamento ? QStringLiteral("*") : QString())
           + (m.passos.notasAcima ? QStringLiteral("!") : QString());
}

// The claim's columns, in the arrangement of `a`.
Colunas<Mes> colunasDe(const Apuracao &a)
{
    const bool selic = !a.selicAte.isEmpty();
    // what enters the totals: the months with rates, and in time when updated
    const auto conta = [selic](const Mes &m) { return m.temAliquota && (!selic || m.atualizado); };
    using Passo = Decimal basePedido::Base::*;
    const auto passo = [](Passo p) { return [p](const Mes &m) { return Valor::deNumero(m.passos.*p); }; };
    const auto somaPasso = [conta](Passo p) {
        return [conta, p](const Mes &m) { return conta(m) ? m.passos.*p : Decimal(); };
    };
    const auto soma = [conta](Decimal Mes::*campo) {
        return [conta, campo](const Mes &m) { return conta(m) ? m.*campo : Decimal(); };
    };
    const auto seTemAliquota = [](Decimal Mes::*campo) {
        return [campo](const Mes &m) { return numeroOuNulo(m.temAliquota, m.*campo); };
    };
    const auto seAtualizado = [](Decimal Mes::*campo) {
        return [campo](const Mes &m) { return numeroOuNulo(m.atualizado, m.*campo); };
    };

    const Entrada entradas[] = {
        {{.campo = QStringLiteral("MESANO"), .titulo = QStringLiteral("MÊS/ANO"), .alinha = Alinha::Esquerda, .texto = true,
          .valor = [](const Mes &m) { return Valor::deTexto(mesMarcado(m)); },
          .linhaDeComando = [](const Mes &m) { return Competencia::mesAnoDe(m.anomes); }},
         {{{9, 70}, {9, 54}, {9, 52}, {9, 44}}}},
        {{.campo = QStringLiteral("ITENS"), .titulo = QStringLiteral("ITENS"),
          .valor = [](const Mes &m) { return Valor::deNumero(Decimal::deInteiro(m.itens)); },
          .total = [conta](const Mes &m) { return Decimal::deInteiro(conta(m) ? m.itens : 0); }},
         {{{85, 55}, {-1, 30}, {63, 45}, {-1, 24}}}},
        {{.campo = QStringLiteral("FATURAMENTO"), .titulo = QStringLiteral("FATURAMENTO\nMONOFÁSICO"),
          .mascara = MASCARA_VALOR, .valor = passo(&basePedido::Base::notas), .total = somaPasso(&basePedido::Base::notas)},
         {{{150, 150}, {-1, 86, true}, {112, 100, true}, {-1, 72, true}}}},
        // the revenue the extract declares: the ceiling of the base
        {{.campo = QStringLiteral("DECLARADA"), .titulo = QStringLiteral("RECEITA\nDECLARADA"), .mascara = MASCARA_VALOR,
          .valor = [](const Mes &m) { return numeroOuNulo(m.passos.temExtrato, m.passos.declarada); }},
         {{{}, {-1, 86, true}, {}, {-1, 72, true}}}},
        {{.campo = QStringLiteral("SEGREGADA"), .titulo = QStringLiteral("JÁ\nSEGREGADA"), .mascara = MASCARA_VALOR,
          .valor = passo(&basePedido::Base::segregada), .total = somaPasso(&basePedido::Base::segregada)},
         {{{}, {-1, 86, true}, {}, {-1, 72, true}}}},
        {{.campo = QStringLiteral("BASE"), .titulo = QStringLiteral("BASE"), .mascara = MASCARA_VALOR,
          .valor = passo(&basePedido::Base::base), .total = somaPasso(&basePedido::Base::base)},
         {{{}, {-1, 86}, {}, {-1, 72}}}},
        {{.campo = QStringLiteral("COFINS"), .titulo = QStringLiteral("COFINS%"), .mascara = MASCARA_TAXA,
          .valor = seTemAliquota(&Mes::cofins)},
         {{{310, 80}, {-1, 42}, {216, 58}, {-1, 36}}}},
        {{.campo = QStringLiteral("PIS"), .titulo = QStringLiteral("PIS%"), .mascara = MASCARA_TAXA,
          .valor = seTemAliquota(&Mes::pis)},
         {{{400, 80}, {-1, 30}, {278, 52}, {-1, 26}}}},
        {{.campo = QStringLiteral("TOTAL"), .titulo = QStringLiteral("TOTAL%"), .mascara = MASCARA_TAXA,
          .valor = seTemAliquota(&Mes::total)},
         {{{490, 80}, {-1, 36}, {334, 56}, {-1, 32}}}},
        {{.campo = QStringLiteral("VALOR"), .titulo = QStringLiteral("VALOR A\nDESONERAR"), .mascara = MASCARA_VALOR,
          .seNulo = SEM_ALIQUOTA, .valor = seTemAliquota(&Mes::valor), .total = soma(&Mes::valor), .totalVermelho = true},
         {{{580, 128}, {-1, 80, true}, {394, 100, true}, {-1, 64, true}}}},
        // an empty SELIC % reads what the month is: PRESCRITO, or nothing
        {{.campo = QStringLiteral("SELIC"), .titulo = QStringLiteral("SELIC %"), .mascara = MASCARA_VALOR,
          .valor = seAtualizado(&Mes::selic),
          .seNuloDaLinha = [](const Mes &m) { return m.prescrito ? PRESCRITO : QString(); }},
         {{{}, {}, {498, 78}, {-1, 44}}}},
        {{.campo = QStringLiteral("VALOR_ATU"), .titulo = QStringLiteral("VALOR\nATUALIZADO"), .mascara = MASCARA_VALOR,
          .valor = seAtualizado(&Mes::valorAtualizado), .total = soma(&Mes::valorAtualizado), .totalVermelho = true},
         {{{}, {}, {580, 128, true}, {-1, 68, true}}}},
    };
    const Arranjo arranjo = arranjoDe(a);
    QList<Coluna<Mes>> r;
    for (const Entrada &e : entradas) {
        const Lugar &l = e.lugares[arranjo];
        if (l.largura <= 0) continue;
        Coluna<Mes> c = e.coluna;
        c.x = l.x;
        c.largura = l.largura;
        if (!l.quebra) c.titulo.replace(u'\n', u' ');
        r << c;
    }
    return Colunas<Mes>(std::move(r), arranjo == SelicComExtrato ? 6 : 9);
}


// How the base and the value follow from the columns, and the months whose
// figures need a word: notes above the declaration, values made as the
// PGDAS-D makes them.
QStringList notasBase(const Apuracao &a)
{
    QStringList r;
    bool porTributo = false;
    for (const Mes &m : a.meses) porTributo = porTributo || (m.temAliquota && m.calculo.porTributo);
    const QString salvo = porTributo ? QStringLiteral(", salvo os meses calculados como o PGDAS-D (abaixo).")
                                     : QStringLiteral(".");
    if (a.comExtrato)
        r << QStringLiteral("BASE = FATURAMENTO MONOFÁSICO - JÁ SEGREGADA, no máximo RECEITA DECLARADA - JÁ SEGREGADA e "
                            "nunca abaixo de zero; VALOR A DESONERAR = BASE x TOTAL% / 100")
                 + salvo;
    else
        r << QStringLiteral("VALOR A DESONERAR = FATURAMENTO MONOFÁSICO x TOTAL% / 100") + salvo;
    for (const Mes &m : a.meses) {
        const QString acima = basePedido::avisoNotasAcima(m.anomes, m.passos);
        if (!acima.isEmpty()) r << acima;
        if (m.temAliquota && m.calculo.porTributo) r << basePedido::notaPorTributo(m.anomes, m.passos, m.calculo);
    }
    return r;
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

// The page header: title, page number, project, professional and period, and
// with the update the claim month; the column titles under them.
void cabecalho(Banda &cab, const Apuracao &a, int projeto, const TextosPerito &perito, const Colunas<Mes> &colunas)
{
    const Arranjo arranjo = arranjoDe(a);
    const bool selic = arranjo == ComSelic || arranjo == SelicComExtrato;
    topoDaPagina(cab, TITULO, numeroDoProjeto(projeto), perito);
    cab.controles << rotulo(7, 58, 114, 16, QStringLiteral("PERÍODO:"), f10());
    cab.controles << rotulo(121, 60, selic ? 200 : 300, 14,
                            Competencia::mesAnoDe(a.de) + QStringLiteral(" A ") + Competencia::mesAnoDe(a.ate), f8());
    if (selic) {
        cab.controles << rotulo(344, 58, 152, 16, QStringLiteral("SELIC ATÉ:"), f10());
        cab.controles << rotulo(496, 60, 222, 14, Competencia::mesAnoDe(a.selicAte), f8(true));
    }
    cab.controles << linha(7, 78, 699);
    // band height, title heights (one line; the two lines of a broken one) and the line under them
    struct Medidas {
        double altura;
        Titulos titulos;
        double linha;
    };
    const Medidas MEDIDAS[ARRANJOS] = {{102, {83, 83, 0}, 99},
                                       {116, {96, 83, 96, 14, fonteDe(ComExtrato, true)}, 113},
                                       {116, {96, 83, 96}, 113},
                                       {116, {96, 83, 96, 14, fonteDe(SelicComExtrato, true)}, 113}};
    const Medidas &m = MEDIDAS[arranjo];
    cab.altura = m.altura;
    colunas.titulos(cab, m.titulos);
    cab.controles << linha(7, m.linha, 699);
}

// The grand total under the columns, on a line of its own under its caption so
// that wide totals keep clear of it; the notes; the signature.
void resumo(Banda &res, const Apuracao &a, const TextosPerito &perito, const Colunas<Mes> &colunas)
{
    const Arranjo arranjo = arranjoDe(a);
    res.controles << linha(7, 4, 699);
    res.controles << rotulo(9, 8, 200, 14, QStringLiteral("TOTAL GERAL"), f8(true));
    colunas.totais(res, 22, 16, fonteDe(arranjo, true));
    QStringList n;
    if (!a.selicAte.isEmpty()) {
        n << notasSelic(a);
    } else {
        if (a.faltaAliquota) n << QStringLiteral("Meses marcados \"%1\" não entram no total geral.").arg(SEM_ALIQUOTA);
        if (a.semPagamento) n << QStringLiteral("* ") + NOTA_PAGAMENTO;
    }
    n << notasBase(a) << notasDevolucao(a);
    const double y = notas(res, 46, n);
    assinatura(res, y + 24, perito);
    res.altura = y + 24 + 64;
}

Layout layout(const Apuracao &a, int projeto, const TextosPerito &perito, const Colunas<Mes> &colunas)
{
    Layout l;
    l.titulo = TITULO;
    cabecalho(l.cabecalhoPagina, a, projeto, perito, colunas);
    l.detalhe.altura = 20;
    colunas.campos(l.detalhe, {.fonte = fonteDe(arranjoDe(a), false)});
    resumo(l.resumo, a, perito, colunas);
    rodape(l.rodapePagina);
    return l;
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

    const QHash<QString, aliquotas::Taxas> taxas = aliquotas::porMes(projeto);
    const QMap<QString, pgdas::Registro> registros = pgdas::doProjeto(projeto);
    // the same rows and the same base as the result by period of each month
    const basePedido::Meses meses = basePedido::doProjeto(projeto, de, ate);
    a.excedenteAnterior = meses.excedenteAnterior;
    a.excedenteFinal = meses.excedenteFinal;
    for (const basePedido::Mes &bm : meses.meses) {
        Mes m;
        m.anomes = bm.anomes;
        m.itens = bm.itens;
        m.passos = bm.base;
        const auto r = registros.constFind(m.anomes);
        const pgdas::Registro *reg = r != registros.constEnd() ? &*r : nullptr;
        if (m.passos.temExtrato) {
            a.comExtrato = true;
            m.semPagamento = !reg->pago;
            a.semPagamento = a.semPagamento || m.semPagamento;
        }
        a.notasAcima = a.notasAcima || m.passos.notasAcima;
        const auto t = taxas.constFind(m.anomes);
        if (t == taxas.constEnd()) {
            a.faltaAliquota = true;
            a.meses << m;
            continue;
        }
        m.temAliquota = true;
        m.cofins = t->cofins;
        m.pis = t->pis;
        m.total = m.cofins + m.pis;
        m.calculo = basePedido::valora(m.anomes, m.passos, m.pis, m.cofins, reg, 2);
        m.valor = m.calculo.valor;
        a.itens += m.itens;
        a.faturamento += m.passos.notas;
        a.segregada += m.passos.segregada;
        a.base += m.passos.base;
        a.valor += m.valor;
        a.meses << m;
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
        if (m.passos.compensado > Decimal())
            r << QStringLiteral("%1: deduzidos %2 de devoluções de venda de meses anteriores.")
                     .arg(Competencia::mesAnoDe(m.anomes), formatos::formata(MASCARA_VALOR, m.passos.compensado));
        if (m.passos.doMes < Decimal())
            r << QStringLiteral("%1: devoluções acima das vendas (%2): receita zero, o excesso vai aos meses seguintes.")
                     .arg(Competencia::mesAnoDe(m.anomes), formatos::formata(MASCARA_VALOR, m.passos.doMes));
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
    const Colunas<Mes> colunas = colunasDe(a);
    Layout l = layout(a, projeto, perito, colunas);
    // "consolidado_01_2021_a_12_2021", with "_selic_03_2024" when updated
    l.nomeArquivo = QStringLiteral("consolidado_%1_a_%2").arg(Competencia::mesAnoDe(a.de), Competencia::mesAnoDe(a.ate)).replace(u'/', u'_');
    if (!a.selicAte.isEmpty()) l.nomeArquivo += QStringLiteral("_selic_") + Competencia::mesAnoDe(a.selicAte).replace(u'/', u'_');
    linhasDoCaso(l.cabecalhoPagina, 76, leCaso(projeto));
    auto doc = std::make_shared<Documento>(std::move(l), colunas.tabela(a.meses));
    if (apuracao) *apuracao = std::move(a);
    return doc;
}

QStringList linhasTsv(const Apuracao &a)
{
    const Colunas<Mes> colunas = colunasDe(a);
    QStringList r;
    for (const Mes &m : a.meses) r << colunas.linha(m);
    r << colunas.linhaTotal(QStringLiteral("TOTAL"), a.meses);
    return r;
}

}
