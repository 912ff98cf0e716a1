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

// The claim's four arrangements: with or without extracts (the revenue already
// segregated and the base), with or without the SELIC update.
enum Arranjo { Simples, ComExtrato, ComSelic, SelicComExtrato, ARRANJOS };

Arranjo arranjoDe(const Apuracao &a)
{
    const bool selic = !a.selicAte.isEmpty();
    return selic ? (a.comExtrato ? SelicComExtrato : ComSelic) : (a.comExtrato ? ComExtrato : Simples);
}

// Where a column sits in an arrangement; no width: it is not there. A title
// broken in two lines keeps its break only where `quebra` says so.
struct Lugar {
    double x = 0, largura = 0;
    bool quebra = false;
};
struct Entrada {
    Coluna<Mes> coluna;
    std::array<Lugar, ARRANJOS> lugares;   // Simples, ComExtrato, ComSelic, SelicComExtrato
};

// The claim's columns, in the arrangement of `a`.
Colunas<Mes> colunasDe(const Apuracao &a)
{
    const bool selic = !a.selicAte.isEmpty();
    // what enters the totals: the months with rates, and in time when updated
    const auto conta = [selic](const Mes &m) { return m.temAliquota && (!selic || m.atualizado); };
    const auto soma = [conta](Decimal Mes::*campo) {
        return [conta, campo](const Mes &m) { return conta(m) ? m.*campo : Decimal(); };
    };
    const auto numero = [](Decimal Mes::*campo) { return [campo](const Mes &m) { return Valor::deNumero(m.*campo); }; };
    const auto seTemAliquota = [](Decimal Mes::*campo) {
        return [campo](const Mes &m) { return numeroOuNulo(m.temAliquota, m.*campo); };
    };
    const auto seAtualizado = [](Decimal Mes::*campo) {
        return [campo](const Mes &m) { return numeroOuNulo(m.atualizado, m.*campo); };
    };

    const Entrada entradas[] = {
        {{.campo = QStringLiteral("MESANO"), .titulo = QStringLiteral("MÊS/ANO"), .alinha = Alinha::Esquerda, .texto = true,
          .valor = [](const Mes &m) {
              return Valor::deTexto(Competencia::mesAnoDe(m.anomes) + (m.semPagamento ? QStringLiteral("*") : QString()));
          },
          .linhaDeComando = [](const Mes &m) { return Competencia::mesAnoDe(m.anomes); }},
         {{{9, 70}, {9, 58}, {9, 52}, {9, 58}}}},
        {{.campo = QStringLiteral("ITENS"), .titulo = QStringLiteral("ITENS"),
          .valor = [](const Mes &m) { return Valor::deNumero(Decimal::deInteiro(m.itens)); },
          .total = [conta](const Mes &m) { return Decimal::deInteiro(conta(m) ? m.itens : 0); }},
         {{{85, 55}, {70, 40}, {63, 45}, {73, 36}}}},
        {{.campo = QStringLiteral("FATURAMENTO"), .titulo = QStringLiteral("FATURAMENTO\nMONOFÁSICO"),
          .mascara = MASCARA_VALOR, .valor = numero(&Mes::faturamento), .total = soma(&Mes::faturamento)},
         {{{150, 150}, {113, 100, true}, {112, 100, true}, {115, 76, true}}}},
        {{.campo = QStringLiteral("SEGREGADA"), .titulo = QStringLiteral("JÁ\nSEGREGADA"), .mascara = MASCARA_VALOR,
          .valor = numero(&Mes::segregada), .total = soma(&Mes::segregada)},
         {{{}, {216, 92}, {}, {197, 72, true}}}},
        {{.campo = QStringLiteral("BASE"), .titulo = QStringLiteral("BASE"), .mascara = MASCARA_VALOR,
          .valor = numero(&Mes::base), .total = soma(&Mes::base)},
         {{{}, {311, 92}, {}, {275, 72}}}},
        {{.campo = QStringLiteral("COFINS"), .titulo = QStringLiteral("COFINS%"), .valor = seTemAliquota(&Mes::cofins)},
         {{{310, 80}, {406, 60}, {216, 58}, {353, 50}}}},
        {{.campo = QStringLiteral("PIS"), .titulo = QStringLiteral("PIS%"), .valor = seTemAliquota(&Mes::pis)},
         {{{400, 80}, {469, 52}, {278, 52}, {409, 34}}}},
        {{.campo = QStringLiteral("TOTAL"), .titulo = QStringLiteral("TOTAL%"), .mascara = MASCARA_VALOR,
          .valor = seTemAliquota(&Mes::total)},
         {{{490, 80}, {524, 60}, {334, 56}, {449, 42}}}},
        {{.campo = QStringLiteral("VALOR"), .titulo = QStringLiteral("VALOR A\nDESONERAR"), .mascara = MASCARA_VALOR,
          .seNulo = SEM_ALIQUOTA, .valor = seTemAliquota(&Mes::valor), .total = soma(&Mes::valor), .totalVermelho = true},
         {{{580, 128}, {587, 121, true}, {394, 100, true}, {497, 76, true}}}},
        // an empty SELIC % reads what the month is: PRESCRITO, or nothing
        {{.campo = QStringLiteral("SELIC"), .titulo = QStringLiteral("SELIC %"), .mascara = MASCARA_VALOR,
          .valor = seAtualizado(&Mes::selic),
          .seNuloDaLinha = [](const Mes &m) { return m.prescrito ? PRESCRITO : QString(); }},
         {{{}, {}, {498, 78}, {579, 46}}}},
        {{.campo = QStringLiteral("VALOR_ATU"), .titulo = QStringLiteral("VALOR\nATUALIZADO"), .mascara = MASCARA_VALOR,
          .valor = seAtualizado(&Mes::valorAtualizado), .total = soma(&Mes::valorAtualizado), .totalVermelho = true},
         {{{}, {}, {580, 128, true}, {631, 77, true}}}},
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
    return Colunas<Mes>(std::move(r));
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
    cab.controles << rotulo(7, 2, 300, 14, QStringLiteral("QUIRANTO VERSÃO 0.1"), f8(true));
    numeroDaPagina(cab, 1);
    cab.controles << rotulo(7, 18, 711, 16, TITULO, f10());
    cab.controles << rotulo(7, 40, 114, 16, QStringLiteral("PROJETO Nº:"), f10());
    cab.controles << rotulo(121, 42, 200, 14, QString::number(projeto), f8());
    cab.controles << rotulo(344, 40, 152, 16, QStringLiteral("PROFISSIONAL:"), f10());
    cab.controles << rotulo(496, 42, 222, 14, perito.nome, f8(true));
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
    const Medidas MEDIDAS[ARRANJOS] = {
        {102, {83, 83, 0}, 99}, {114, {89, 83, 95}, 111}, {116, {96, 83, 96}, 113}, {116, {96, 83, 96}, 113}};
    const Medidas &m = MEDIDAS[arranjo];
    cab.altura = m.altura;
    colunas.titulos(cab, m.titulos);
    cab.controles << linha(7, m.linha, 699);
}

// The grand total under the columns, the notes, and the signature.
void resumo(Banda &res, const Apuracao &a, const TextosPerito &perito, const Colunas<Mes> &colunas)
{
    res.controles << linha(7, 4, 699);
    res.controles << rotulo(9, 11, 76, 14, QStringLiteral("TOTAL GERAL"), f8(true));
    colunas.totais(res, 10);
    const Fonte nota{true, 11, false, true};
    const QStringList devolucoes = notasDevolucao(a);
    if (!a.selicAte.isEmpty()) {
        double y = 34;
        for (const QString &n : notasSelic(a) + devolucoes) {
            res.controles << rotulo(9, y, 699, 14, n, nota);
            y += 14;
        }
        assinatura(res, y + 24, perito);
        res.altura = y + 24 + 64;
        return;
    }
    double y = 34;
    if (a.faltaAliquota) {
        res.controles << rotulo(9, y, 699, 14, QStringLiteral("Meses marcados \"%1\" não entram no total geral.").arg(SEM_ALIQUOTA),
                                nota);
        y += 16;
    }
    if (a.semPagamento) {
        res.controles << rotulo(9, y, 699, 14, QStringLiteral("* ") + NOTA_PAGAMENTO, nota);
        y += 16;
    }
    for (const QString &n : devolucoes) {
        res.controles << rotulo(9, y, 699, 14, n, nota);
        y += 14;
    }
    const double assina = devolucoes.isEmpty() ? 82 : qMax(82.0, y + 24);
    assinatura(res, assina, perito);
    res.altura = qMax(150.0, assina + 68);
}

Layout layout(const Apuracao &a, int projeto, const TextosPerito &perito, const Colunas<Mes> &colunas)
{
    Layout l;
    l.titulo = TITULO;
    cabecalho(l.cabecalhoPagina, a, projeto, perito, colunas);
    l.detalhe.altura = 20;
    colunas.campos(l.detalhe);
    resumo(l.resumo, a, perito, colunas);
    rodape(l.rodapePagina);
    return l;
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
