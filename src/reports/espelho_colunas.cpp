/*
 * Turns a finished mirror into table rows and describes the columns that read them; no tax is
 * computed here, only picked, summed and labelled. Three row builders each pair with a column
 * list, whose lambdas fetch a cell from a row at rendering time. Flags carried in the rows (listed
 * in the extract, computed, updated) decide whether a cell holds a number or a null, so an absent
 * figure is not shown as zero. The restitution table has two layouts, with and without SELIC, and
 * its rows and columns should be made for the same case.
 */
#include "reports/espelho_colunas.h"

#include "base/cnpj.h"
#include "reports/consolidado.h"

namespace espelhoColunas {

using relatorio::Alinha;
using relatorio::MASCARA_VALOR;
using relatorio::numeroOuNulo;
using relatorio::Valor;

// The two import-again cases stay distinct because the remedy differs: one needs the extract, the
// other the XML files. A computed period gives an empty text, which LinhaPedido::conta() relies
// on.
QString situacaoCurta(espelho::Situacao s)
{
    // There is no default branch, so a compiler that warns on unhandled enumerators can point here
    // when a Situacao is added.
    switch (s) {
    case espelho::Situacao::Apurado: return {};
    case espelho::Situacao::SemExtrato: return espelho::SEM_EXTRATO;
    case espelho::Situacao::ExtratoSemAtividades: return QStringLiteral("REIMPORTAR EXTRATO");
    case espelho::Situacao::ForaDasFaixas: return QStringLiteral("FORA DAS FAIXAS");
    case espelho::Situacao::Reimportar: return QStringLiteral("REIMPORTAR XML");
    }
    return {};
}

// A period without establishments gives an empty list, with no TOTAL.
QList<LinhaEstabelecimento> estabelecimentos(const espelho::Periodo &p)
{
    QList<LinhaEstabelecimento> r;
    // The total keeps noExtrato at its default of true, so its declared cell shows the sum instead
    // of "não consta".
    LinhaEstabelecimento total{p.mesAno(), QStringLiteral("TOTAL")};
    for (const espelho::Estabelecimento &e : p.estabelecimentos) {
        LinhaEstabelecimento l{p.mesAno(), e.cnpj.isEmpty() ? espelho::SEM_ESTABELECIMENTO : cnpj::formata(e.cnpj)};
        l.notas = e.notas;
        l.receitaNotas = e.receitaNotas();
        l.noExtrato = e.noExtrato;
        l.declarado = e.receitaDeclarada;
        l.lacuna = e.lacuna;
        l.situacao = e.faltamNotas() ? espelho::FALTAM_XML : e.notasAcima() ? espelho::NOTAS_ACIMA : QString();
        r << l;
        for (int g = 0; g < espelho::QUANTOS_GRUPOS; ++g) total.notas[size_t(g)] += e.notas[size_t(g)];
        total.receitaNotas += l.receitaNotas;
        total.declarado += l.declarado;
        // Gaps are netted by sign: one establishment short by 100,00 and another above by 40,00
        // total 60,00. The total therefore gets no situacao, since a small figure can hide larger
        // gaps in its parts.
        total.lacuna += l.lacuna;
    }
    // With a single establishment the total would only repeat its line.
    if (p.estabelecimentos.size() > 1) r << total;
    return r;
}

// The situation of the period is not checked here.
QList<LinhaTributo> tributos(const espelho::Periodo &p)
{
    QList<LinhaTributo> r;
    const espelho::Tributos d = p.diferenca();
    for (anexoI::Tributo t : anexoI::TRIBUTOS)
        r << LinhaTributo{p.mesAno(), anexoI::sigla(t), p.declarado.de(t), p.recalculado.de(t), d.de(t)};
    // This total spans every tax, ICMS included, so its difference is not the federal credit;
    // pedido() takes that from the period.
    r << LinhaTributo{p.mesAno(), QStringLiteral("TOTAL"), p.declarado.total(), p.recalculado.total(), d.total()};
    return r;
}

QList<LinhaPedido> pedido(const espelho::Espelho &e)
{
    // When the SELIC update failed, the rows fall back to the plain credit, as if no claim month
    // had been given.
    const bool selic = !e.selicAte.isEmpty() && e.erroSelic.isEmpty();
    QList<LinhaPedido> r;
    LinhaPedido total{QStringLiteral("TOTAL")};
    total.total = true;
    // Marked as computed so that its sums print as numbers even when no period counts and they are
    // zero.
    total.apurado = true;
    total.atualizado = selic;
    for (const espelho::Periodo &p : e.periodos) {
        LinhaPedido l{p.mesAno()};
        l.apurado = p.apurado();
        // The reason goes into situacao and das stays empty; the figures stay zero and the columns
        // show them as null.
        if (!l.apurado) {
            l.situacao = situacaoCurta(p.situacao);
            r << l;
            continue;
        }
        const espelho::Tributos d = p.diferenca();
        l.das = p.das;
        l.cofins = d.de(anexoI::Tributo::Cofins);
        l.pis = d.de(anexoI::Tributo::Pis);
        l.federal = p.creditoFederal;
        l.atualizado = selic && p.atualizado;
        l.selic = p.selic;
        l.atualizadoValor = p.creditoFederalAtualizado;
        // PRESCRITO is tested first, so it wins over SEM CRÉDITO when both hold. Without SELIC it
        // is not considered, and such a period counts if its credit is above zero.
        if (selic && p.prescrito) l.situacao = consolidado::PRESCRITO;
        else if (p.creditoFederal <= Decimal()) l.situacao = SEM_CREDITO;
        // conta() reads situacao, so this must follow the lines that set it. A period left out
        // still shows its own figures: credits of 100,00, -30,00 and a PRESCRITO 50,00 give three
        // lines and a TOTAL of 100,00.
        if (l.conta()) {
            total.cofins += l.cofins;
            total.pis += l.pis;
            total.federal += l.federal;
            total.atualizadoValor += l.atualizadoValor;
        }
        r << l;
    }
    r << total;
    return r;
}

namespace {

QString c(int i) { return QStringLiteral("C%1").arg(i); }

}

// Built on the first call and kept, so the returned reference stays valid. The row's month and
// situacao have no column here.
const QList<Coluna<LinhaEstabelecimento>> &colunasEstabelecimento()
{
    using L = LinhaEstabelecimento;
    // The bucket is captured by value because the inner lambda outlives this call inside the
    // static list.
    auto grupo = [](espelho::Grupo g) { return [g](const L &l) { return Valor::deNumero(l.notas[size_t(espelho::indice(g))]); }; };
    // Each column starts 2 after the previous one ends: 9 + 122 + 2 = 133. The last ends at 625 +
    // 84 = 709, as in the other tables, so widening one means shifting those after it.
    static const QList<Coluna<L>> r{
        {.campo = c(0), .titulo = QStringLiteral("ESTABELECIMENTO\n(CNPJ)"), .planilha = QStringLiteral("ESTABELECIMENTO (CNPJ)"),
         .x = 9, .largura = 122, .alinha = Alinha::Esquerda, .texto = true,
         .valor = [](const L &l) { return Valor::deTexto(l.quem); }},
        {.campo = c(1), .titulo = QStringLiteral("A SEM\nST/MONO"), .planilha = QStringLiteral("A SEM ST/MONOFÁSICA"), .x = 133,
         .largura = 78, .mascara = MASCARA_VALOR, .valor = grupo(espelho::Grupo::A)},
        {.campo = c(2), .titulo = QStringLiteral("B ICMS-ST"), .x = 213, .largura = 78, .mascara = MASCARA_VALOR,
         .valor = grupo(espelho::Grupo::B)},
        {.campo = c(3), .titulo = QStringLiteral("C MONO-\nFÁSICA"), .planilha = QStringLiteral("C MONOFÁSICA"), .x = 293,
         .largura = 78, .mascara = MASCARA_VALOR, .valor = grupo(espelho::Grupo::C)},
        {.campo = c(4), .titulo = QStringLiteral("D ST E\nMONOFÁSICA"), .planilha = QStringLiteral("D ICMS-ST E MONOFÁSICA"),
         .x = 373, .largura = 78, .mascara = MASCARA_VALOR, .valor = grupo(espelho::Grupo::D)},
        {.campo = c(5), .titulo = QStringLiteral("NOTAS\n(A+B+C+D)"), .x = 453, .largura = 84, .mascara = MASCARA_VALOR,
         .valor = [](const L &l) { return Valor::deNumero(l.receitaNotas); }},
        {.campo = c(6), .titulo = QStringLiteral("DECLARADO\nNO EXTRATO"), .x = 539, .largura = 84, .mascara = MASCARA_VALOR,
         .seNulo = QStringLiteral("não consta"), .valor = [](const L &l) { return numeroOuNulo(l.noExtrato, l.declarado); }},
        {.campo = c(7), .titulo = QStringLiteral("DIFERENÇA\nDECL.-NOTAS"), .planilha = QStringLiteral("DIFERENÇA (DECLARADO - NOTAS)"),
         .x = 625, .largura = 84, .mascara = MASCARA_VALOR, .valor = [](const L &l) { return Valor::deNumero(l.lacuna); }},
    };
    return r;
}

const QList<Coluna<LinhaTributo>> &colunasTributo()
{
    using L = LinhaTributo;
    static const QList<Coluna<L>> r{
        {.campo = c(0), .titulo = QStringLiteral("TRIBUTO"), .x = 9, .largura = 160, .alinha = Alinha::Esquerda, .texto = true,
         .valor = [](const L &l) { return Valor::deTexto(l.tributo); }},
        {.campo = c(1), .titulo = QStringLiteral("DECLARADO NO EXTRATO"), .x = 175, .largura = 170, .mascara = MASCARA_VALOR,
         .valor = [](const L &l) { return Valor::deNumero(l.declarado); }},
        {.campo = c(2), .titulo = QStringLiteral("RECALCULADO"), .x = 355, .largura = 170, .mascara = MASCARA_VALOR,
         .valor = [](const L &l) { return Valor::deNumero(l.recalculado); }},
        {.campo = c(3), .titulo = QStringLiteral("DIFERENÇA (CRÉDITO)"), .planilha = QStringLiteral("DIFERENÇA (DECLARADO - RECALCULADO)"),
         .x = 535, .largura = 174, .mascara = MASCARA_VALOR, .valor = [](const L &l) { return Valor::deNumero(l.diferenca); }},
    };
    return r;
}

// Returned by value, since the layout depends on the argument.
QList<Coluna<LinhaPedido>> colunasPedido(bool selic)
{
    using L = LinhaPedido;
    // Takes a pointer to a Decimal member and yields its cell reader, null for a period not
    // computed.
    auto num = [](Decimal L::*m) { return [m](const L &l) { return numeroOuNulo(l.apurado, l.*m); }; };
    const Coluna<L> pa{.campo = c(0), .titulo = QStringLiteral("PA"), .x = 9, .largura = selic ? 52.0 : 60.0,
                       .alinha = Alinha::Esquerda, .texto = true, .valor = [](const L &l) { return Valor::deTexto(l.mes); }};
    Coluna<L> das{.campo = c(1), .titulo = QStringLiteral("Nº DO DAS"), .x = selic ? 63.0 : 71.0, .largura = selic ? 120.0 : 150.0,
                  .alinha = Alinha::Esquerda, .texto = true, .valor = [](const L &l) { return Valor::deTexto(l.das); }};
    // The last column in both layouts; its number follows the count before it, C5 without SELIC
    // and C7 with it, keeping the fields consecutive.
    auto situacao = [selic](double x, double w) {
        return Coluna<L>{.campo = c(selic ? 7 : 5), .titulo = QStringLiteral("SITUAÇÃO"), .x = x, .largura = w,
                         .alinha = Alinha::Esquerda, .texto = true, .valor = [](const L &l) { return Valor::deTexto(l.situacao); }};
    };
    if (!selic)
        return {pa,
                das,
                {.campo = c(2), .titulo = QStringLiteral("COFINS"), .x = 225, .largura = 110, .mascara = MASCARA_VALOR,
                 .valor = num(&L::cofins)},
                {.campo = c(3), .titulo = QStringLiteral("PIS"), .x = 339, .largura = 110, .mascara = MASCARA_VALOR,
                 .valor = num(&L::pis)},
                {.campo = c(4), .titulo = QStringLiteral("TOTAL FEDERAL"), .x = 453, .largura = 120, .mascara = MASCARA_VALOR,
                 .valor = num(&L::federal)},
                situacao(585, 124)};
    // The two SELIC columns take their room from narrower neighbours. The percentage is null on
    // the TOTAL line because each payment month has its own rate, while the updated amounts can be
    // summed.
    return {pa,
            das,
            {.campo = c(2), .titulo = QStringLiteral("COFINS"), .x = 185, .largura = 80, .mascara = MASCARA_VALOR,
             .valor = num(&L::cofins)},
            {.campo = c(3), .titulo = QStringLiteral("PIS"), .x = 267, .largura = 72, .mascara = MASCARA_VALOR,
             .valor = num(&L::pis)},
            {.campo = c(4), .titulo = QStringLiteral("TOTAL\nFEDERAL"), .planilha = QStringLiteral("TOTAL FEDERAL"), .x = 341,
             .largura = 86, .mascara = MASCARA_VALOR, .valor = num(&L::federal)},
            {.campo = c(5), .titulo = QStringLiteral("SELIC %"), .x = 429, .largura = 52, .mascara = MASCARA_VALOR,
             .valor = [](const L &l) { return numeroOuNulo(l.atualizado && !l.total, l.selic); }},
            {.campo = c(6), .titulo = QStringLiteral("ATUALIZADO"), .x = 483, .largura = 92, .mascara = MASCARA_VALOR,
             .valor = [](const L &l) { return numeroOuNulo(l.atualizado, l.atualizadoValor); }},
            situacao(585, 124)};
}

}
