#include "reports/consolidado.h"

#include "app/u_dm.h"
#include "base/dialogos.h"
#include "base/formatos.h"
#include "base/texto.h"

#include <QHash>
#include <QRegularExpression>

namespace consolidado {

using namespace relatorio;
using resultado::f10;
using resultado::numeroDaPagina;
using resultado::f8;

namespace {

const QString MASCARA = QStringLiteral("##,##0.00");

Decimal decimalDe(const QVariant &v) { return Decimal::deDouble(v.toDouble()); }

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

Layout layout(const Apuracao &a, int projeto, const resultado::TextosPerito &perito)
{
    Layout l;
    l.titulo = TITULO;

    Banda &cab = l.cabecalhoPagina;
    cab.altura = 102;
    cab.controles << rotulo(7, 2, 300, 14, QStringLiteral("QUIRANTO VERSÃO 0.1"), f8(true));
    numeroDaPagina(cab, 1);
    cab.controles << rotulo(7, 18, 711, 16, TITULO, f10());
    cab.controles << rotulo(7, 40, 114, 16, QStringLiteral("PROJETO Nº:"), f10());
    cab.controles << rotulo(121, 42, 200, 14, QString::number(projeto), f8());
    cab.controles << rotulo(344, 40, 152, 16, QStringLiteral("PROFISSIONAL:"), f10());
    cab.controles << rotulo(496, 42, 222, 14, perito.nome, f8(true));
    cab.controles << rotulo(7, 58, 114, 16, QStringLiteral("PERÍODO:"), f10());
    cab.controles << rotulo(121, 60, 300, 14, mesAno(a.de) + QStringLiteral(" A ") + mesAno(a.ate), f8());
    cab.controles << linha(7, 78, 699);
    Banda &det = l.detalhe;
    det.altura = 20;
    for (const Coluna &c : COLUNAS) {
        const Alinha al = c.x < 80 ? Alinha::Esquerda : Alinha::Direita;
        Controle t = rotulo(c.x, 83, c.w, 14, QString::fromUtf8(c.titulo), f8(true), al);
        t.tituloPlanilha = QStringLiteral("-");
        cab.controles << t;
        Controle f = campo(c.x, 3, c.w, 14, QString::fromLatin1(c.campo), f8(), al,
                           c.mascara ? QString::fromLatin1(c.mascara) : QString());
        f.tituloPlanilha = QString::fromUtf8(c.titulo);
        det.controles << f;
    }
    det.controles.last().seNulo = SEM_ALIQUOTA;
    cab.controles << linha(7, 99, 699);

    Banda &res = l.resumo;
    res.altura = 150;
    res.controles << linha(7, 4, 699);
    res.controles << rotulo(9, 11, 76, 14, QStringLiteral("TOTAL GERAL"), f8(true));
    res.controles << agregado(85, 10, 55, 16, QStringLiteral("ITENS_T"), Info::Soma, f8(true), Alinha::Direita);
    res.controles << agregado(150, 10, 150, 16, QStringLiteral("FAT_T"), Info::Soma, f8(true), Alinha::Direita, MASCARA);
    Controle v = agregado(580, 10, 128, 16, QStringLiteral("VALOR"), Info::Soma, f8(true), Alinha::Direita, MASCARA);
    v.cor = Qt::red;
    res.controles << v;
    if (a.faltaAliquota)
        res.controles << rotulo(9, 34, 699, 14,
                                QStringLiteral("Meses marcados \"%1\" não entram no total geral.").arg(SEM_ALIQUOTA),
                                Fonte{true, 11, false, true});
    resultado::assinatura(res, 82, perito);

    resultado::rodape(l.rodapePagina);
    return l;
}

TabelaRelatorio tabela(const Apuracao &a)
{
    TabelaRelatorio t({QStringLiteral("MESANO"), QStringLiteral("ITENS"), QStringLiteral("FATURAMENTO"),
                       QStringLiteral("COFINS"), QStringLiteral("PIS"), QStringLiteral("TOTAL"), QStringLiteral("VALOR"),
                       QStringLiteral("ITENS_T"), QStringLiteral("FAT_T")},
                      {QStringLiteral("ITENS"), QStringLiteral("FATURAMENTO"), QStringLiteral("COFINS"),
                       QStringLiteral("PIS"), QStringLiteral("TOTAL"), QStringLiteral("VALOR"), QStringLiteral("ITENS_T"),
                       QStringLiteral("FAT_T")});
    for (const Mes &m : a.meses) {
        auto num = [&](Decimal d) { return m.temAliquota ? QVariant(d.textoPonto(Decimal::CASAS)) : QVariant(); };
        t.adiciona({mesAno(m.anomes), m.itens, m.faturamento.textoPonto(Decimal::CASAS), num(m.cofins), num(m.pis),
                    num(m.total), num(m.valor), m.temAliquota ? m.itens : 0,
                    (m.temAliquota ? m.faturamento : Decimal()).textoPonto(Decimal::CASAS)});
    }
    return t;
}

}

std::optional<QString> periodo(const QString &ano, const QString &mes)
{
    static const QRegularExpression reAno(QStringLiteral("^\\d{4}$"));
    static const QRegularExpression reMes(QStringLiteral("^\\d{1,2}$"));
    const QString a = texto::apara(ano), m = texto::apara(mes);
    if (!reAno.match(a).hasMatch() || !reMes.match(m).hasMatch()) return std::nullopt;
    const int n = m.toInt();
    if (n < 1 || n > 12) return std::nullopt;
    return a + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString mesAno(const QString &anomes) { return anomes.mid(4, 2) + u'/' + anomes.left(4); }

Apuracao apura(int projeto, const QString &de, const QString &ate)
{
    Apuracao a;
    a.de = de;
    a.ate = ate;

    QHash<QString, Mes> aliquotas;
    Consulta f(QStringLiteral("select ANO, MES, PIS, COFINS from FATURAMENTO where PROJETO = :PROJETO order by ID"));
    f.bind(QStringLiteral("PROJETO"), projeto).executa();
    while (f.proximo()) {
        const QString chave = f.texto(QStringLiteral("ANO")) + f.texto(QStringLiteral("MES"));
        if (aliquotas.contains(chave)) continue;
        Mes m;
        m.temAliquota = true;
        m.cofins = decimalDe(f.valor(QStringLiteral("COFINS")));
        m.pis = decimalDe(f.valor(QStringLiteral("PIS")));
        aliquotas.insert(chave, m);
    }

    // the same rows and the same sum as the result by period of each month
    Consulta q(QStringLiteral("select ANOMES, VALOR from QUIRANTO D inner join PERICIA P on P.ID = D.PERICIA "
                              "where D.PERICIA = :PERICIA and MONO = 'S' and ANOMES >= :DE and ANOMES <= :ATE "
                              "and length(ANOMES) = 6 order by ANOMES"));
    q.bind(QStringLiteral("PERICIA"), projeto).bind(QStringLiteral("DE"), de).bind(QStringLiteral("ATE"), ate).executa();
    while (q.proximo()) {
        const QString anomes = q.texto(QStringLiteral("ANOMES"));
        if (a.meses.isEmpty() || a.meses.last().anomes != anomes) {
            Mes m = aliquotas.value(anomes);
            m.anomes = anomes;
            a.meses << m;
        }
        Mes &m = a.meses.last();
        ++m.itens;
        m.faturamento += decimalDe(q.valor(QStringLiteral("VALOR")));
    }
    for (Mes &m : a.meses) {
        if (!m.temAliquota) {
            a.faltaAliquota = true;
            continue;
        }
        m.total = m.cofins + m.pis;
        m.valor = (m.total * m.faturamento / Decimal::deInteiro(100)).arredondado(2);
        a.itens += m.itens;
        a.faturamento += m.faturamento;
        a.valor += m.valor;
    }
    return a;
}

std::shared_ptr<Documento> prepara(int projeto, const QString &anoDe, const QString &mesDe, const QString &anoAte,
                                   const QString &mesAte, const resultado::TextosPerito &perito, Apuracao *apuracao)
{
    const auto de = periodo(anoDe, mesDe);
    const auto ate = periodo(anoAte, mesAte);
    if (!de || !ate) {
        caixaMensagem(MSG_PERIODO, resultado::CAPTION, estilo::Erro);
        return nullptr;
    }
    if (*de > *ate) {
        caixaMensagem(MSG_ORDEM, resultado::CAPTION, estilo::Erro);
        return nullptr;
    }
    Apuracao a = apura(projeto, *de, *ate);
    if (a.meses.isEmpty()) {
        caixaMensagem(MSG_SEM_MESES, resultado::CAPTION, estilo::Erro);
        return nullptr;
    }
    auto doc = std::make_shared<Documento>(layout(a, projeto, perito), tabela(a));
    if (apuracao) *apuracao = std::move(a);
    return doc;
}

QStringList linhasTsv(const Apuracao &a)
{
    QStringList r;
    for (const Mes &m : a.meses) {
        QStringList c{mesAno(m.anomes), QString::number(m.itens), formatos::formata(MASCARA, m.faturamento)};
        if (m.temAliquota)
            c << formatos::geral(m.cofins) << formatos::geral(m.pis) << formatos::formata(MASCARA, m.total)
              << formatos::formata(MASCARA, m.valor);
        else
            c << QString() << QString() << QString() << SEM_ALIQUOTA;
        r << c.join(u'\t');
    }
    r << QStringList{QStringLiteral("TOTAL"), QString::number(a.itens), formatos::formata(MASCARA, a.faturamento),
                     formatos::formata(MASCARA, a.valor)}
             .join(u'\t');
    return r;
}

}
