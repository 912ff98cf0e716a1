#include "reports/resultado.h"

#include "app/u_dm.h"
#include "base/competencia.h"
#include "reports/consolidado.h"
#include "base/desoneracao.h"
#include "base/dialogos.h"
#include "base/texto.h"
#include "tables/aliquotas.h"
#include "tables/pgdas.h"
#include "base/formatos.h"

namespace resultado {

using namespace relatorio;

namespace {

// The items of the month: the group header, one line per item and the group's totals.
void itens(Layout &l)
{
    l.chaveGrupo = {QStringLiteral("ANOMES")};
    Banda &cg = l.cabecalhoGrupo;
    cg.altura = 27;
    cg.controles << rotulo(9, 7, 364, 14, QStringLiteral("Descrição"), f8(true));
    cg.controles << rotulo(379, 7, 45, 14, QStringLiteral("TIPO"), f8(true));
    cg.controles << rotulo(454, 7, 48, 14, QStringLiteral("VALOR"), f8(true));
    cg.controles << rotulo(511, 7, 85, 14, QStringLiteral("NCM"), f8(true));
    cg.controles << rotulo(600, 7, 107, 14, QStringLiteral("No NFE/NFCE"), f8(true), Alinha::Centro);
    cg.controles << linha(7, 24, 699);

    Banda &det = l.detalhe;
    det.altura = 22;
    det.controles << campo(9, 4, 364, 14, QStringLiteral("DESCRICAO"), f8());
    det.controles << campo(379, 4, 45, 14, QStringLiteral("TIPO"), f8(true));
    det.controles << campo(428, 4, 74, 14, QStringLiteral("VALOR"), f8(), Alinha::Direita, MASCARA_VALOR);
    det.controles << campo(511, 4, 85, 14, QStringLiteral("NCM"), f8());
    det.controles << campo(600, 4, 107, 14, QStringLiteral("NNFE"), f8(), Alinha::Centro);
    // the spreadsheet's column titles are the group header's
    for (int k = 0; k < det.controles.size(); ++k) det.controles[k].tituloPlanilha = cg.controles[k].texto;

    Banda &rg = l.resumoGrupo;
    rg.altura = 39;
    rg.controles << linha(7, 4, 699);
    rg.controles << rotulo(9, 14, 130, 14, QStringLiteral("TOTAL PRODUTOS:"), f8(true));
    rg.controles << agregado(141, 13, 120, 16, QStringLiteral("CODPROD"), Info::Contagem, f10());
    rg.controles << rotulo(533, 14, 60, 14, QStringLiteral("TOTAL:"), f8(true));
    rg.controles << agregado(600, 13, 108, 16, QStringLiteral("VALOR"), Info::Soma, f10(), Alinha::Direita,
                             MASCARA_VALOR);
}

// A figure of the summary: an aggregate in 10 pt under a name the compute hooks see.
Controle *figura(Banda &res, double x, double y, double w, const QString &col, Info info, const QString &nome,
                 const QString &mascara, Alinha a = Alinha::Direita)
{
    Controle c = agregado(x, y, w, 16, col, info, f10(), a, mascara);
    c.nome = nome;
    res.controles << c;
    return &res.controles.last();
}

// The steps from F to the base, under the count and the month.
void passos(Banda &res, const basePedido::Base &b)
{
    auto passo = [&](double y, const QString &titulo, Decimal valor, bool tem = true) {
        res.controles << rotulo(7, y + 1, 148, 14, titulo, f8(true));
        if (!tem) {
            res.controles << rotulo(156, y + 1, 144, 14, QStringLiteral("SEM EXTRATO"), f8(), Alinha::Direita);
            return;
        }
        Controle *c = figura(res, 156, y, 144, QStringLiteral("VALOR"), Info::Simples, titulo, MASCARA_VALOR);
        c->calculo = [valor](const Valores &) { return Valor::deNumero(valor); };
    };
    passo(47, QStringLiteral("DEVOLUÇÕES ANTERIORES:"), b.compensado);
    passo(65, QStringLiteral("RECEITA DECLARADA:"), b.declarada, b.temExtrato);
    passo(83, QStringLiteral("JÁ SEGREGADA:"), b.segregada);
    passo(101, QStringLiteral("BASE:"), b.base);
}

// How the base and the value follow from the printed figures, and what the month needs said.
QStringList notasDoMes(const Figuras &figuras, const QString &anomes)
{
    const basePedido::Base &b = figuras.base;
    QStringList n;
    n << (b.temExtrato ? QStringLiteral("BASE = FATURAMENTO PRODUTOS MONOFÁSICOS - DEVOLUÇÕES ANTERIORES - JÁ SEGREGADA, no "
                                        "máximo RECEITA DECLARADA - JÁ SEGREGADA e nunca abaixo de zero.")
                       : QStringLiteral("BASE = FATURAMENTO PRODUTOS MONOFÁSICOS - DEVOLUÇÕES ANTERIORES, nunca abaixo de "
                                        "zero (mês sem extrato do PGDAS-D importado)."));
    n << (figuras.calculo.porTributo ? basePedido::notaPorTributo(anomes, b, figuras.calculo)
                                     : QStringLiteral("VALOR A DESONERAR = BASE x TOTAL % / 100."));
    const QString acima = basePedido::avisoNotasAcima(anomes, b);
    if (!acima.isEmpty()) n << acima;
    if (b.doMes < Decimal())
        n << QStringLiteral("Devoluções acima das vendas do mês (%1): receita zero, o excesso de %2 vai aos meses "
                            "seguintes (Resolução CGSN 140/2018, art. 17).")
                 .arg(formatos::formata(MASCARA_VALOR, b.doMes), formatos::formata(MASCARA_VALOR, b.excedente));
    return n;
}

// The summary: N, the month, F, the rates, the steps of the base, V, the signature and the notes.
void resumo(Banda &res, const relatorio::TextosPerito &perito, const Figuras &figuras, const QString &anomes)
{
    res.controles << rotulo(7, 10, 145, 14, QStringLiteral("TOTAL PRODUTOS:"), f8(true));
    figura(res, 156, 9, 120, QStringLiteral("CODPROD"), Info::Contagem, QStringLiteral("N"), {}, Alinha::Esquerda);
    res.controles << rotulo(7, 30, 145, 14, QStringLiteral("MES/ANO"), f8(true));
    figura(res, 156, 29, 120, QStringLiteral("ANOMES"), Info::Simples, QStringLiteral("ANOMES"), {}, Alinha::Esquerda);
    res.controles << rotulo(312, 10, 276, 14, QStringLiteral("FATURAMENTO PRODUTOS MONOFÁSICOS:"), f8(true));
    figura(res, 590, 9, 108, QStringLiteral("VALOR"), Info::Soma, QStringLiteral("F"), MASCARA_VALOR);
    res.controles << rotulo(512, 30, 90, 14, QStringLiteral("COFINS%:"), f8(true));
    figura(res, 554, 29, 144, QStringLiteral("COFINS"), Info::Simples, QStringLiteral("c"), MASCARA_TAXA);
    res.controles << rotulo(536, 48, 70, 14, QStringLiteral("PIS%:"), f8(true));
    figura(res, 581, 47, 117, QStringLiteral("PIS"), Info::Simples, QStringLiteral("p"), MASCARA_TAXA);
    res.controles << rotulo(512, 66, 90, 14, QStringLiteral("TOTAL %:"), f8(true));
    Controle *t = figura(res, 608, 65, 90, QStringLiteral("TOTAL"), Info::Simples, QStringLiteral("T"), MASCARA_TAXA);
    t->cor = Qt::red;
    t->calculo = [](const Valores &v) { return Valor::deNumero(v.value(QStringLiteral("c")).d + v.value(QStringLiteral("p")).d); };

    passos(res, figuras.base);
    res.controles << linha(428, 86, 268);
    Controle rotuloV = rotulo(432, 92, 170, 14, QStringLiteral("VALOR A DESONERAR:"), f8(true));
    rotuloV.cor = Qt::red;
    res.controles << rotuloV;
    Controle *v = figura(res, 608, 91, 90, QStringLiteral("VALOR"), Info::Simples, QStringLiteral("V"), MASCARA_VALOR);
    v->cor = Qt::red;
    const Decimal valor = figuras.v;
    v->calculo = [valor](const Valores &) { return Valor::deNumero(valor); };
    assinatura(res, 124, perito);
    // the notes under the signature
    res.altura = notas(res, 196, notasDoMes(figuras, anomes)) + 6;
}

Layout layout(const relatorio::TextosPerito &perito, const Figuras &figuras, const QString &anomes)
{
    Layout l;
    l.titulo = QStringLiteral("RELATÓRIO ANEXO - ANÁLISE DA DESONERAÇÃO PIS/COFINS");

    Banda &cab = l.cabecalhoPagina;
    cab.altura = 69;
    topoDaPagina(cab, l.titulo, numeroDoProjetoNaColuna(QStringLiteral("PERICIA")), perito);
    cab.controles << linha(7, 64, 699);

    itens(l);
    resumo(l.resumo, perito, figuras, anomes);
    rodape(l.rodapePagina);
    return l;
}

}

namespace {

// N, F, c, p and T as the summary takes them from the rows
Figuras figurasDasLinhas(const TabelaRelatorio &dados)
{
    Figuras r;
    r.n = dados.linhas();
    r.f = dados.soma(dados.coluna(QStringLiteral("VALOR")));
    if (r.n > 0) {
        const int ultima = dados.linhas() - 1;
        auto taxa = [&](const char *coluna) -> std::optional<Decimal> {
            const int c = dados.coluna(QString::fromLatin1(coluna));
            if (dados.nulo(ultima, c)) return std::nullopt;
            return dados.numero(ultima, c);
        };
        r.c = taxa("COFINS");
        r.p = taxa("PIS");
    }
    r.t = r.c.value_or(Decimal()) + r.p.value_or(Decimal());
    return r;
}

}

std::shared_ptr<Documento> prepara(int projeto, const QString &ano, const QString &mes,
                                     const relatorio::TextosPerito &perito, Figuras *figuras)
{
    if (texto::vazio(ano + mes)) {
        caixaMensagem(MSG_CHAVE, CAPTION, Estilo::Erro);
        return nullptr;
    }
    // Read as the consolidated claim reads it: "3" is March, as "03" is.
    const std::optional<Competencia> periodo = Competencia::digitada(ano, mes);
    if (!periodo) {
        caixaMensagem(MSG_PERIODO_INVALIDO, CAPTION, Estilo::Erro);
        return nullptr;
    }
    Consulta q;
    // One rate row of the month, the one the preview and the consolidated claim read.
    q.sql(QStringLiteral("select CODPROD, DESCRICAO, TIPO, ANOMES, VALOR , PERICIA, NCM, MONO, NNFE,  COFINS,PIS, "
                         "(COFINS+PIS) as TOTAL   from QUIRANTO D   inner join PERICIA P on P.ID = D.PERICIA   "
                         "inner join FATURAMENTO F on ") +
          aliquotas::LINHA_DO_MES +
          QStringLiteral("    where (PERICIA =:PERICIA) and (MONO='S') and (ANOMES =:ANOMES)   order by TIPO  "));
    q.bind(QStringLiteral(":PERICIA"), projeto);
    q.bind(QStringLiteral(":ANOMES"), periodo->anoMes());
    q.bind(QStringLiteral(":ANO"), periodo->textoAno());
    q.bind(QStringLiteral(":MES"), periodo->textoMes());
    q.executa();
    TabelaRelatorio dados = TabelaRelatorio::daConsulta(
        q,
        {QStringLiteral("CODPROD"), QStringLiteral("DESCRICAO"), QStringLiteral("TIPO"), QStringLiteral("ANOMES"),
         QStringLiteral("VALOR"), QStringLiteral("PERICIA"), QStringLiteral("NCM"), QStringLiteral("MONO"),
         QStringLiteral("NNFE"), QStringLiteral("COFINS"), QStringLiteral("PIS"), QStringLiteral("TOTAL")},
        {QStringLiteral("VALOR"), QStringLiteral("COFINS"), QStringLiteral("PIS"), QStringLiteral("TOTAL")});
    q.fecha();
    if (dados.linhas() == 0) {
        caixaMensagem(MSG_SEM_REGISTROS, CAPTION, Estilo::Erro);
        return nullptr;
    }
    Figuras f = figurasDasLinhas(dados);
    const QString anomes = periodo->anoMes();
    const basePedido::Meses meses = basePedido::doProjeto(projeto, anomes, anomes);
    if (!meses.meses.isEmpty()) f.base = meses.meses.first().base;
    const QMap<QString, pgdas::Registro> registros = pgdas::doProjeto(projeto);
    const auto reg = registros.constFind(anomes);
    f.calculo = basePedido::valora(anomes, f.base, f.p.value_or(Decimal()), f.c.value_or(Decimal()),
                                   reg != registros.constEnd() ? &*reg : nullptr, Decimal::CASAS);
    f.v = f.calculo.valor;
    Layout l = layout(perito, f, anomes);
    l.nomeArquivo = QStringLiteral("resultado_%1_%2").arg(periodo->textoMes(), periodo->textoAno());
    // Whose claim and which month, under the project and the professional.
    linhasDoCaso(l.cabecalhoPagina, 58, leCaso(projeto), periodo->mesAno());
    if (figuras) *figuras = f;
    return std::make_shared<Documento>(std::move(l), std::move(dados));
}

TextosFiguras textos(const Figuras &f)
{
    auto taxa = [](const std::optional<Decimal> &d) { return d ? mostra(Valor::deNumero(*d), MASCARA_TAXA) : QString(); };
    auto dinheiro = [](Decimal d) { return mostra(Valor::deNumero(d), MASCARA_VALOR); };
    return {mostra(Valor::deNumero(Decimal::deInteiro(f.n)), {}),
            dinheiro(f.f),
            taxa(f.c),
            taxa(f.p),
            mostra(Valor::deNumero(f.t), MASCARA_TAXA),
            dinheiro(f.v),
            dinheiro(f.base.compensado),
            f.base.temExtrato ? dinheiro(f.base.declarada) : QString(),
            dinheiro(f.base.segregada),
            dinheiro(f.base.base)};
}

}
