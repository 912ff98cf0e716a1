#include "tables/extrato_pgdas.h"

#include "base/erro.h"
#include "base/formatos.h"

#include <QRegularExpression>
#include <QStringList>

namespace extratoPgdas {

namespace {

using RE = QRegularExpression;
constexpr auto CI = QRegularExpression::CaseInsensitiveOption;

// Money as the extract prints it; the repeated group keeps 1.000.000,00 whole.
const RE &reValor()
{
    static const RE r(QStringLiteral("\\d{1,3}(?:\\.\\d{3})*,\\d{2}"));
    return r;
}

const RE &reValorInteiro()
{
    static const RE r(QStringLiteral("^\\d{1,3}(?:\\.\\d{3})*,\\d{2}$"));
    return r;
}

// Accents dropped and blanks collapsed: the labels are then matched whatever
// the PDF's text layer did with accents, line breaks and spacing.
QString normaliza(const QString &t)
{
    const QString d = t.normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(d.size());
    for (const QChar c : d) {
        if (c.category() == QChar::Mark_NonSpacing) continue;
        r += c;
    }
    return r;
}

QList<Decimal> valores(QStringView t)
{
    QList<Decimal> r;
    auto it = reValor().globalMatch(t);
    while (it.hasNext()) {
        if (const auto v = leValor(it.next().capturedView())) r << *v;
    }
    return r;
}

bool soValores(const QString &linha)
{
    if (linha.isEmpty()) return false;
    for (const QString &p : linha.split(u' ', Qt::SkipEmptyParts))
        if (!reValorInteiro().match(p).hasMatch()) return false;
    return true;
}

QString texto(const Decimal &d) { return formatos::formata(QStringLiteral("#,##0.00"), d); }

QDate data(const QString &t) { return QDate::fromString(t, QStringLiteral("dd/MM/yyyy")); }

struct Texto {
    QStringList linhas;   // normalised, blanks collapsed, empty lines dropped
    QStringList originais;   // the same lines with their accents, for messages
    QString corrido;      // the lines joined by one space, for labels that wrap

    int linhaCom(const RE &re, int de = 0) const
    {
        for (int i = de; i < linhas.size(); ++i)
            if (re.match(linhas[i]).hasMatch()) return i;
        return -1;
    }
};

// The three values (Mercado Interno, Externo, Total) of the row labelled by
// `marcador`: after the label on its line and the lines of values that follow,
// or, when a layout-preserving text put them first, on the line before it.
std::optional<QList<Decimal>> linhaDeValores(const Texto &t, const RE &marcador, int de, QString &erro,
                                            const QString &nome)
{
    const int i = t.linhaCom(marcador, de);
    if (i < 0) {
        erro = QStringLiteral("%1 não encontrada no discriminativo de receitas").arg(nome);
        return std::nullopt;
    }
    const QString &l = t.linhas[i];
    const auto m = marcador.match(l);
    QList<Decimal> v = valores(QStringView(l).mid(m.capturedEnd()));
    for (int j = i + 1; v.size() < 3 && j < t.linhas.size() && soValores(t.linhas[j]); ++j) v << valores(t.linhas[j]);
    if (v.isEmpty() && i > 0) v = valores(t.linhas[i - 1]);
    if (v.size() < 3) {
        erro = QStringLiteral("%1 sem os três valores (mercado interno, externo e total)").arg(nome);
        return std::nullopt;
    }
    v = v.mid(0, 3);
    if (v[0] + v[1] != v[2]) {
        erro = QStringLiteral("%1 não confere: %2 + %3 não dá o total %4").arg(nome, texto(v[0]), texto(v[1]), texto(v[2]));
        return std::nullopt;
    }
    return v;
}

// Every nine-figure tax table must add up: its Total is the sum of its taxes.
bool tabelasConferem(const Texto &t, QString &erro)
{
    static const RE cabecalho(QStringLiteral("^IRPJ CSLL COFINS PIS/Pasep INSS/CPP ICMS IPI ISS Total$"), CI);
    static const RE secao(QStringLiteral("^(\\d+(\\.\\d+)*\\)|Totais do Estabelecimento|Valor do Debito por Tributo)"), CI);
    QString onde;
    for (int i = 0; i < t.linhas.size(); ++i) {
        if (secao.match(t.linhas[i]).hasMatch()) onde = t.originais[i];
        if (!cabecalho.match(t.linhas[i]).hasMatch()) continue;
        QList<Decimal> v;
        for (int j = i + 1; j < t.linhas.size() && v.size() < 9; ++j) {
            bool parou = false;
            for (const QString &p : t.linhas[j].split(u' ', Qt::SkipEmptyParts)) {
                if (v.size() == 9 || !reValorInteiro().match(p).hasMatch()) {
                    parou = true;
                    break;
                }
                v << *leValor(p);
            }
            if (parou) break;
        }
        if (v.isEmpty()) continue;   // a heading without a row of ours
        const QString local = onde.isEmpty() ? QString() : QStringLiteral(" (em \"%1\")").arg(onde.left(60));
        if (v.size() < 9) {
            erro = QStringLiteral("tabela de tributos incompleta%1: %2 valores em vez de 9").arg(local).arg(v.size());
            return false;
        }
        Decimal soma;
        for (int k = 0; k < 8; ++k) soma += v[k];
        if (soma != v[8]) {
            erro = QStringLiteral("tabela de tributos que não soma%1: os tributos dão %2 e o Total é %3")
                       .arg(local, texto(soma), texto(v[8]));
            return false;
        }
    }
    return true;
}

// The parcels of the establishments' activities whose qualifier names COFINS and PIS.
Decimal receitaMonofasica(const Texto &t)
{
    static const RE inicio(QStringLiteral("^3\\) Informacoes dos Estabelecimentos"), CI);
    static const RE fim(QStringLiteral("^4\\) Total Geral"), CI);
    static const RE parcela(QStringLiteral("^Parcela \\d+:"), CI);
    static const RE quebra(QStringLiteral("^(Parcela \\d+:|Valor do Debito|Totais do Estabelecimento|CNPJ Estabelecimento|"
                                          "Receita Bruta Informada|IRPJ CSLL|\\d+(\\.\\d+)*\\))"),
                           CI);
    static const RE qualificador(QStringLiteral("Tributacao monofasica de:\\s*([^.]*)"), CI);
    static const RE cofins(QStringLiteral("\\bCOFINS\\b"), CI);
    static const RE pis(QStringLiteral("\\bPIS\\b"), CI);
    int de = t.linhaCom(inicio);
    de = de < 0 ? 0 : de + 1;
    int ate = t.linhaCom(fim, de);
    if (ate < 0) ate = int(t.linhas.size());
    Decimal soma;
    for (int i = de; i < ate; ++i) {
        const auto m = parcela.match(t.linhas[i]);
        if (!m.hasMatch()) continue;
        QList<Decimal> v = valores(QStringView(t.linhas[i]).mid(m.capturedEnd()));
        int j = i + 1;
        if (v.isEmpty() && j < ate && soValores(t.linhas[j])) v = valores(t.linhas[j++]);
        QStringList bloco;
        for (; j < ate && !quebra.match(t.linhas[j]).hasMatch(); ++j) bloco << t.linhas[j];
        if (v.isEmpty()) continue;
        const QString b = bloco.join(u' ');
        auto q = qualificador.globalMatch(b);
        while (q.hasNext()) {
            const QString nomes = q.next().captured(1);
            if (cofins.match(nomes).hasMatch() && pis.match(nomes).hasMatch()) {
                soma += v.first();
                break;
            }
        }
        i = j - 1;
    }
    return soma;
}

}

std::optional<Decimal> leValor(QStringView t)
{
    t = t.trimmed();
    if (!reValorInteiro().match(t).hasMatch()) return std::nullopt;
    QString s = t.toString();
    s.remove(u'.');
    s.replace(u',', u'.');
    return Decimal::le(QStringView(s), u'.');
}

namespace {

Leitura leExtrato(const QString &bruto)
{
    Leitura r;
    Texto t;
    for (const QString &l : bruto.split(RE(QStringLiteral("[\\r\\n\\f\\v]+")), Qt::SkipEmptyParts)) {
        const QString s = l.simplified();
        if (s.isEmpty()) continue;
        t.originais << s;
        t.linhas << normaliza(s);
    }
    t.corrido = t.linhas.join(u' ');
    const QString &c = t.corrido;

    if (!c.contains(QLatin1String("Extrato do Simples Nacional"), Qt::CaseInsensitive)) {
        r.erro = QStringLiteral("não é um extrato do PGDAS-D (falta o título \"Extrato do Simples Nacional\")");
        return r;
    }
    Extrato e;
    static const RE rePa(QStringLiteral("Periodo de Apuracao \\(PA\\):?\\s*(\\d{2})/(\\d{4})"), CI);
    const auto pa = rePa.match(c);
    if (pa.hasMatch()) {
        e.mes = pa.captured(1).toInt();
        e.ano = pa.captured(2).toInt();
    }
    if (!pa.hasMatch() || e.mes < 1 || e.mes > 12) {
        r.erro = QStringLiteral("período de apuração (PA) não encontrado");
        return r;
    }
    const QString anoMes = e.anomes();

    static const RE reDecl(QStringLiteral("Informacoes da Apuracao:?\\s*(?:N[o.\\x{BA}\\x{B0}]*\\s*)?(\\d{17})\\b"), CI);
    static const RE re17(QStringLiteral("\\b\\d{17}\\b"));
    if (const auto m = reDecl.match(c); m.hasMatch()) {
        e.declaracao = m.captured(1);
    } else {
        auto it = re17.globalMatch(c);
        while (it.hasNext() && e.declaracao.isEmpty()) {
            const QString n = it.next().captured(0);
            if (n.mid(8, 6) == anoMes) e.declaracao = n;
        }
    }
    if (e.declaracao.isEmpty()) {
        r.erro = QStringLiteral("número da declaração não encontrado");
        return r;
    }
    if (e.declaracao.mid(8, 6) != anoMes) {
        r.erro = QStringLiteral("o número da declaração %1 não é do período %2/%3")
                     .arg(e.declaracao)
                     .arg(e.mes, 2, 10, QLatin1Char('0'))
                     .arg(e.ano);
        return r;
    }
    e.sequencia = e.declaracao.right(3).toInt();

    static const RE reCnpj(QStringLiteral("CNPJ Basico:?\\s*(\\d{2}\\.?\\d{3}\\.?\\d{3})"), CI);
    if (const auto m = reCnpj.match(c); m.hasMatch()) {
        e.cnpjBasico = m.captured(1);
        QString raiz = e.cnpjBasico;
        raiz.remove(u'.');
        if (raiz != e.declaracao.left(8)) {
            r.erro = QStringLiteral("o número da declaração %1 não é do CNPJ básico %2").arg(e.declaracao, e.cnpjBasico);
            return r;
        }
    }

    // the header, before the taxpayer's block, says original or retification
    const int corpo = c.indexOf(QLatin1String("1) Informacoes do Contribuinte"), 0, Qt::CaseInsensitive);
    const QString cabecalho = corpo < 0 ? c : c.left(corpo);
    e.retificadora = !cabecalho.contains(QLatin1String("Apuracao Original"), Qt::CaseInsensitive)
                     && cabecalho.contains(QLatin1String("Retifica"), Qt::CaseInsensitive);
    static const RE reApurado(QStringLiteral("Apurado em:?\\s*(\\d{2}/\\d{2}/\\d{4})(?:,?\\s*(?:as\\s*)?(\\d{2}:\\d{2}:\\d{2}))?"), CI);
    if (const auto m = reApurado.match(c); m.hasMatch()) {
        const QTime h = m.captured(2).isEmpty() ? QTime(0, 0) : QTime::fromString(m.captured(2), QStringLiteral("HH:mm:ss"));
        e.apuradoEm = QDateTime(data(m.captured(1)), h);
    }

    static const RE reDiscr(QStringLiteral("Discriminativo de Receitas"), CI);
    const int discr = qMax(0, t.linhaCom(reDiscr));
    static const RE reRpa(QStringLiteral("\\(RPA\\)(?:\\s*-\\s*(?:Competencia|Caixa))?"), CI);
    static const RE reRbt12(QStringLiteral("\\(RBT12\\)"));
    const auto rpa = linhaDeValores(t, reRpa, discr, r.erro, QStringLiteral("Receita Bruta do PA (RPA)"));
    if (!rpa) return r;
    const auto rbt12 = linhaDeValores(t, reRbt12, discr, r.erro, QStringLiteral("Receita bruta dos doze meses (RBT12)"));
    if (!rbt12) return r;
    e.rpa = (*rpa)[2];
    e.rbt12 = (*rbt12)[2];

    if (!tabelasConferem(t, r.erro)) return r;
    e.monofasica = receitaMonofasica(t);
    if (e.monofasica > e.rpa) {
        r.erro = QStringLiteral("receita monofásica das parcelas (%1) maior que a receita bruta do PA (%2)")
                     .arg(texto(e.monofasica), texto(e.rpa));
        return r;
    }

    const int das = c.indexOf(QLatin1String("Informacoes sobre DAS Gerado"), 0, Qt::CaseInsensitive);
    if (das >= 0) {
        const QString resto = c.mid(das);
        static const RE reNumero(QStringLiteral("Numero:?\\s*(\\d{17})\\b"), CI);
        static const RE reVenc(QStringLiteral("Data de Vencimento:?\\s*(\\d{2}/\\d{2}/\\d{4})"), CI);
        if (const auto m = reNumero.match(resto); m.hasMatch()) e.das = m.captured(1);
        if (const auto m = reVenc.match(resto); m.hasMatch()) e.vencimento = data(m.captured(1));
        const int arrec = resto.indexOf(QLatin1String("Informacoes da Arrecadacao do DAS"), 0, Qt::CaseInsensitive);
        if (arrec >= 0) {
            const QString a = resto.mid(arrec);
            e.pagamentoReconhecido = !a.contains(QLatin1String("Nao foi reconhecido pagamento"), Qt::CaseInsensitive);
            if (e.pagamentoReconhecido) {
                static const RE reData(QStringLiteral("Data d[aeo] (?:Arrecadacao|Pagamento):?\\s*(\\d{2}/\\d{2}/\\d{4})"), CI);
                static const RE reQualquer(QStringLiteral("\\b(\\d{2}/\\d{2}/\\d{4})\\b"));
                auto m = reData.match(a);
                if (!m.hasMatch()) m = reQualquer.match(a);
                if (m.hasMatch()) e.dataPagamento = data(m.captured(1));
            }
        }
    }
    r.extrato = e;
    return r;
}

}

Leitura le(const QString &bruto)
{
    // Amounts no extract holds can overflow the sums that check them: the text
    // is refused like any other, not the whole import stopped.
    try {
        return leExtrato(bruto);
    } catch (const ErroCalculo &e) {
        Leitura r;
        r.erro = e.texto();
        return r;
    }
}

}
