#include "tables/extrato_pgdas.h"

#include "base/erro.h"
#include "base/cnpj.h"
#include "base/formatos.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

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

// Where a line stands, for a message.
QString naLinha(const QString &original) { return QStringLiteral(" (em \"%1\")").arg(original.left(60)); }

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

const RE &reCabecalhoTributos()
{
    static const RE r(QStringLiteral("^IRPJ CSLL COFINS PIS/Pasep INSS/CPP ICMS IPI ISS Total$"), CI);
    return r;
}

// The values of the tax table whose heading is at line i: up to nine, from the
// lines after it, stopping at the first word that is not an amount.
QList<Decimal> linhaDeTributos(const Texto &t, int i)
{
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
    return v;
}

// Every nine-figure tax table must add up: its Total is the sum of its taxes.
bool tabelasConferem(const Texto &t, QString &erro)
{
    static const RE secao(QStringLiteral("^(\\d+(\\.\\d+)*\\)|Totais do Estabelecimento|Valor do Debito por Tributo)"), CI);
    QString onde;
    for (int i = 0; i < t.linhas.size(); ++i) {
        if (secao.match(t.linhas[i]).hasMatch()) onde = t.originais[i];
        if (!reCabecalhoTributos().match(t.linhas[i]).hasMatch()) continue;
        const QList<Decimal> v = linhaDeTributos(t, i);
        if (v.isEmpty()) continue;   // a heading without a row of ours
        const QString local = onde.isEmpty() ? QString() : naLinha(onde);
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

const RE &reInicioEstabelecimentos()
{
    static const RE r(QStringLiteral("^3\\) Informacoes dos Estabelecimentos"), CI);
    return r;
}

const RE &reTotalGeral()
{
    static const RE r(QStringLiteral("^4\\) Total Geral"), CI);
    return r;
}

const RE &reParcela()
{
    static const RE r(QStringLiteral("^Parcela (\\d+):"), CI);
    return r;
}

// The lines of the establishments' section: [de, ate).
std::pair<int, int> secaoEstabelecimentos(const Texto &t)
{
    int de = t.linhaCom(reInicioEstabelecimentos());
    de = de < 0 ? 0 : de + 1;
    int ate = t.linhaCom(reTotalGeral(), de);
    if (ate < 0) ate = int(t.linhas.size());
    return {de, ate};
}

// "Parcela N: R$ v" at line i and the qualifier lines under it, up to the next
// line that opens something else.
struct LinhasParcela {
    int numero = 0;
    std::optional<Decimal> valor;
    int fim = 0;             // the first line after the block
    QString qualificacao;    // the qualifier lines joined, normalised
    QString original;        // the same with their accents
};

LinhasParcela leParcela(const Texto &t, int i, int ate)
{
    static const RE quebra(QStringLiteral("^(Parcela \\d+:|Valor do Debito|Totais do Estabelecimento|CNPJ Estabelecimento|"
                                          "Receita Bruta Informada|IRPJ CSLL|\\d+(\\.\\d+)*\\))"),
                           CI);
    LinhasParcela p;
    const auto m = reParcela().match(t.linhas[i]);
    p.numero = m.captured(1).left(6).toInt();
    QList<Decimal> v = valores(QStringView(t.linhas[i]).mid(m.capturedEnd()));
    int j = i + 1;
    if (v.isEmpty() && j < ate && soValores(t.linhas[j])) v = valores(t.linhas[j++]);
    if (!v.isEmpty()) p.valor = v.first();
    QStringList bloco, original;
    for (; j < ate && !quebra.match(t.linhas[j]).hasMatch(); ++j) {
        bloco << t.linhas[j];
        original << t.originais[j];
    }
    p.fim = j;
    p.qualificacao = bloco.join(u' ');
    p.original = original.join(u' ').simplified();
    return p;
}

// Whether a qualifier of the kind `qualificador` ("... de: A, B.") names every one of `nomes`.
bool nomeia(const QString &qualificacao, const RE &qualificador, std::initializer_list<const RE *> nomes)
{
    auto q = qualificador.globalMatch(qualificacao);
    while (q.hasNext()) {
        const QString n = q.next().captured(1);
        if (std::all_of(nomes.begin(), nomes.end(), [&](const RE *re) { return re->match(n).hasMatch(); })) return true;
    }
    return false;
}

const RE &reCofins()
{
    static const RE r(QStringLiteral("\\bCOFINS\\b"), CI);
    return r;
}
const RE &rePis()
{
    static const RE r(QStringLiteral("\\bPIS\\b"), CI);
    return r;
}
const RE &reIcms()
{
    static const RE r(QStringLiteral("\\bICMS\\b"), CI);
    return r;
}

bool monofasica(const QString &qualificacao)
{
    static const RE qualificador(QStringLiteral("Tributacao monofasica de:\\s*([^.]*)"), CI);
    return nomeia(qualificacao, qualificador, {&reCofins(), &rePis()});
}

bool substituicaoIcms(const QString &qualificacao)
{
    static const RE qualificador(QStringLiteral("Substituicao tributaria de:\\s*([^.]*)"), CI);
    return nomeia(qualificacao, qualificador, {&reIcms()});
}

// The parcels of the establishments' activities whose qualifier names COFINS and PIS.
Decimal receitaMonofasica(const Texto &t)
{
    const auto [de, ate] = secaoEstabelecimentos(t);
    Decimal soma;
    for (int i = de; i < ate; ++i) {
        if (!reParcela().match(t.linhas[i]).hasMatch()) continue;
        const LinhasParcela p = leParcela(t, i, ate);
        if (p.valor && monofasica(p.qualificacao)) soma += *p.valor;
        i = p.fim - 1;
    }
    return soma;
}

// A line that opens something else than the name of an activity or its qualifiers.
const RE &reQuebraAtividade()
{
    static const RE r(QStringLiteral("^(Parcela \\d+:|Valor do Debito|Totais do Estabelecimento|CNPJ Estabelecimento|"
                                     "IRPJ CSLL|\\d+(\\.\\d+)*\\))"),
                      CI);
    return r;
}

// The establishment's CNPJ of the line at i, mask dropped; the check digits are
// the Federal Revenue's, not checked again.
std::optional<QString> cnpjDoEstabelecimento(const Texto &t, int i, const QRegularExpressionMatch &m,
                                             const QString &raiz, QString &erro)
{
    QString c = m.captured(1).toUpper();
    for (const QChar mascara : {u'.', u'/', u'-'}) c.remove(mascara);
    static const RE quatorze(QStringLiteral("^[0-9A-Z]{12}\\d{2}$"));
    if (!quatorze.match(c).hasMatch()) {
        erro = QStringLiteral("CNPJ do estabelecimento ilegível%1").arg(naLinha(t.originais[i]));
        return std::nullopt;
    }
    if (cnpj::raiz(c) != raiz) {
        erro = QStringLiteral("o estabelecimento %1 não é da empresa da declaração").arg(cnpj::formata(c));
        return std::nullopt;
    }
    return c;
}

// The parcel at line i with its qualifiers; `fim` the first line after it.
std::optional<Parcela> parcelaDaAtividade(const Texto &t, int i, int ate, int &fim, QString &erro)
{
    const LinhasParcela p = leParcela(t, i, ate);
    if (!p.valor) {
        erro = QStringLiteral("parcela sem valor%1").arg(naLinha(t.originais[i]));
        return std::nullopt;
    }
    Parcela x;
    x.numero = p.numero;
    x.valor = *p.valor;
    x.stIcms = substituicaoIcms(p.qualificacao);
    x.monofasica = monofasica(p.qualificacao);
    x.qualificacao = p.original;
    fim = p.fim;
    return x;
}

const RE &reReceitaAtividade()
{
    static const RE r(QStringLiteral("^Receita Bruta Informada:?\\s*(?:R\\$)?"), CI);
    return r;
}

// The activity's name from its heading at line i, wrapped over the lines up to
// its revenue; j is left at the first line after the name.
QString nomeDaAtividade(const Texto &t, int i, int ate, int &j)
{
    // the heading on the line with its accents, to keep what follows it
    static const RE reAtividadeOriginal(QStringLiteral("^Valor do D\\S*bito por Tributo para a Atividade(?:\\s*\\(R\\$\\))?:?\\s*"), CI);
    QStringList nome{t.originais[i]};
    nome[0].remove(reAtividadeOriginal);
    j = i + 1;
    for (; j < ate && !reReceitaAtividade().match(t.linhas[j]).hasMatch()
           && !reQuebraAtividade().match(t.linhas[j]).hasMatch();
         ++j)
        nome << t.originais[j];
    return nome.join(u' ').simplified();
}

// "Receita Bruta Informada" at line j, its value there or on the next line
// (j is then left on it); nothing when it is not there.
std::optional<Decimal> receitaDaAtividade(const Texto &t, int ate, int &j)
{
    const auto m = j < ate ? reReceitaAtividade().match(t.linhas[j]) : QRegularExpressionMatch();
    QList<Decimal> v;
    if (m.hasMatch()) {
        v = valores(QStringView(t.linhas[j]).mid(m.capturedEnd()));
        if (v.isEmpty() && j + 1 < ate && soValores(t.linhas[j + 1])) v = valores(t.linhas[++j]);
    }
    if (v.isEmpty()) return std::nullopt;
    return v.first();
}

// The activity's tax table, the first heading from line j on before anything
// else opens; j is left on the heading.
std::optional<QList<Decimal>> tributosDaAtividade(const Texto &t, int ate, int &j)
{
    while (j < ate && !reCabecalhoTributos().match(t.linhas[j]).hasMatch()
           && !reQuebraAtividade().match(t.linhas[j]).hasMatch())
        ++j;
    if (j >= ate || !reCabecalhoTributos().match(t.linhas[j]).hasMatch()) return std::nullopt;
    return linhaDeTributos(t, j);
}

// The activity whose heading is at line i: its name, revenue and tax table;
// `fim` the line of its table's heading.
std::optional<Atividade> leAtividade(const Texto &t, int i, int ate, int &fim, QString &erro)
{
    Atividade a;
    int j = 0;
    a.descricao = nomeDaAtividade(t, i, ate, j);
    const auto receita = receitaDaAtividade(t, ate, j);
    if (!receita) {
        erro = QStringLiteral("atividade sem a Receita Bruta Informada%1").arg(naLinha(t.originais[i]));
        return std::nullopt;
    }
    a.receita = *receita;
    ++j;
    const auto tributos = tributosDaAtividade(t, ate, j);
    if (!tributos) {
        erro = QStringLiteral("atividade sem a tabela de tributos%1").arg(naLinha(t.originais[i]));
        return std::nullopt;
    }
    if (tributos->size() != 9) {
        erro = QStringLiteral("tabela de tributos incompleta%1").arg(naLinha(t.originais[i]));
        return std::nullopt;
    }
    std::copy(tributos->begin(), tributos->end(), a.tributos.begin());
    fim = j;
    return a;
}

// "3) Informações dos Estabelecimentos": per establishment its activities,
// each with its revenue, its tax table and its parcels. The establishment's
// and the company's totals look like activities' tables and are passed over.
std::optional<QList<Estabelecimento>> estabelecimentos(const Texto &t, const QString &raiz, QString &erro)
{
    static const RE reCnpj(QStringLiteral("^CNPJ Estabelecimento:?\\s*([0-9A-Z./-]+)"), CI);
    static const RE reAtividade(QStringLiteral("^Valor do Debito por Tributo para a Atividade"), CI);
    static const RE reTotais(QStringLiteral("^Totais do Estabelecimento"), CI);
    QList<Estabelecimento> r;
    // the lines receitaMonofasica() reads, so that every parcel it counts is an activity's
    const auto [de, ate] = secaoEstabelecimentos(t);
    Atividade *atual = nullptr;   // the activity whose parcels may follow
    for (int i = de; i < ate; ++i) {
        const QString &l = t.linhas[i];
        if (const auto m = reCnpj.match(l); m.hasMatch()) {
            const auto c = cnpjDoEstabelecimento(t, i, m, raiz, erro);
            if (!c) return std::nullopt;
            r << Estabelecimento{*c, {}};
            atual = nullptr;
        } else if (reTotais.match(l).hasMatch()) {
            atual = nullptr;
        } else if (reParcela().match(l).hasMatch()) {
            if (!atual) {
                erro = QStringLiteral("parcela fora de uma atividade%1").arg(naLinha(t.originais[i]));
                return std::nullopt;
            }
            int fim = 0;
            const auto p = parcelaDaAtividade(t, i, ate, fim, erro);
            if (!p) return std::nullopt;
            atual->parcelas << *p;
            i = fim - 1;
        } else if (reAtividade.match(l).hasMatch()) {
            if (r.isEmpty()) {
                erro = QStringLiteral("atividade antes do CNPJ do estabelecimento%1").arg(naLinha(t.originais[i]));
                return std::nullopt;
            }
            int fim = 0;
            const auto a = leAtividade(t, i, ate, fim, erro);
            if (!a) return std::nullopt;
            r.last().atividades << *a;
            atual = &r.last().atividades.last();
            i = fim;
        }
    }
    return r;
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

// The lines of the text: blanks collapsed, empty ones dropped.
Texto textoDe(const QString &bruto)
{
    Texto t;
    for (const QString &l : bruto.split(RE(QStringLiteral("[\\r\\n\\f\\v]+")), Qt::SkipEmptyParts)) {
        const QString s = l.simplified();
        if (s.isEmpty()) continue;
        t.originais << s;
        t.linhas << normaliza(s);
    }
    t.corrido = t.linhas.join(u' ');
    return t;
}

bool lePeriodo(const QString &c, Extrato &e, QString &erro)
{
    static const RE rePa(QStringLiteral("Periodo de Apuracao \\(PA\\):?\\s*(\\d{2})/(\\d{4})"), CI);
    const auto pa = rePa.match(c);
    if (pa.hasMatch()) {
        e.mes = pa.captured(1).toInt();
        e.ano = pa.captured(2).toInt();
    }
    if (!pa.hasMatch() || e.mes < 1 || e.mes > 12) {
        erro = QStringLiteral("período de apuração (PA) não encontrado");
        return false;
    }
    return true;
}

// The declaration number: after its label, else the first 17 digits of the period.
bool leDeclaracao(const QString &c, Extrato &e, QString &erro)
{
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
        erro = QStringLiteral("número da declaração não encontrado");
        return false;
    }
    if (e.declaracao.mid(8, 6) != anoMes) {
        erro = QStringLiteral("o número da declaração %1 não é do período %2/%3")
                   .arg(e.declaracao)
                   .arg(e.mes, 2, 10, QLatin1Char('0'))
                   .arg(e.ano);
        return false;
    }
    e.sequencia = e.declaracao.right(3).toInt();
    return true;
}

bool leCnpjBasico(const QString &c, Extrato &e, QString &erro)
{
    static const RE reCnpj(QStringLiteral("CNPJ Basico:?\\s*(\\d{2}\\.?\\d{3}\\.?\\d{3})"), CI);
    const auto m = reCnpj.match(c);
    if (!m.hasMatch()) return true;
    e.cnpjBasico = m.captured(1);
    QString raiz = e.cnpjBasico;
    raiz.remove(u'.');
    if (raiz != e.declaracao.left(8)) {
        erro = QStringLiteral("o número da declaração %1 não é do CNPJ básico %2").arg(e.declaracao, e.cnpjBasico);
        return false;
    }
    return true;
}

// Original or retification, and when it was computed.
void leCabecalho(const QString &c, Extrato &e)
{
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
}

// RPA and RBT12 from the revenue table.
bool leReceitas(const Texto &t, Extrato &e, QString &erro)
{
    static const RE reDiscr(QStringLiteral("Discriminativo de Receitas"), CI);
    const int discr = qMax(0, t.linhaCom(reDiscr));
    static const RE reRpa(QStringLiteral("\\(RPA\\)(?:\\s*-\\s*(?:Competencia|Caixa))?"), CI);
    static const RE reRbt12(QStringLiteral("\\(RBT12\\)"));
    const auto rpa = linhaDeValores(t, reRpa, discr, erro, QStringLiteral("Receita Bruta do PA (RPA)"));
    if (!rpa) return false;
    const auto rbt12 = linhaDeValores(t, reRbt12, discr, erro, QStringLiteral("Receita bruta dos doze meses (RBT12)"));
    if (!rbt12) return false;
    e.rpa = (*rpa)[2];
    e.rbt12 = (*rbt12)[2];
    return true;
}

bool leMonofasica(const Texto &t, Extrato &e, QString &erro)
{
    e.monofasica = receitaMonofasica(t);
    if (e.monofasica > e.rpa) {
        erro = QStringLiteral("receita monofásica das parcelas (%1) maior que a receita bruta do PA (%2)")
                   .arg(texto(e.monofasica), texto(e.rpa));
        return false;
    }
    return true;
}

bool leEstabelecimentos(const Texto &t, Extrato &e, QString &erro)
{
    const auto est = estabelecimentos(t, e.declaracao.left(8), erro);
    if (!est) return false;
    e.estabelecimentos = *est;
    // the activities make up the period's revenue: one missed shows in the sum
    Decimal receitaAtividades;
    bool algumaAtividade = false;
    for (const Estabelecimento &x : e.estabelecimentos) {
        receitaAtividades += x.receita();
        algumaAtividade = algumaAtividade || !x.atividades.isEmpty();
    }
    if (algumaAtividade && receitaAtividades != e.rpa) {
        erro = QStringLiteral("as atividades dos estabelecimentos somam %1 e a receita bruta do PA (RPA) é %2")
                   .arg(texto(receitaAtividades), texto(e.rpa));
        return false;
    }
    return true;
}

// "Informações da Arrecadação do DAS": whether the payment was recognised, and when.
void lePagamento(const QString &arrecadacao, Extrato &e)
{
    e.pagamentoReconhecido = !arrecadacao.contains(QLatin1String("Nao foi reconhecido pagamento"), Qt::CaseInsensitive);
    if (!e.pagamentoReconhecido) return;
    static const RE reData(QStringLiteral("Data d[aeo] (?:Arrecadacao|Pagamento):?\\s*(\\d{2}/\\d{2}/\\d{4})"), CI);
    static const RE reQualquer(QStringLiteral("\\b(\\d{2}/\\d{2}/\\d{4})\\b"));
    auto m = reData.match(arrecadacao);
    if (!m.hasMatch()) m = reQualquer.match(arrecadacao);
    if (m.hasMatch()) e.dataPagamento = data(m.captured(1));
}

// "Informações sobre DAS Gerado": its number, due date and payment.
void leDas(const QString &c, Extrato &e)
{
    const int das = c.indexOf(QLatin1String("Informacoes sobre DAS Gerado"), 0, Qt::CaseInsensitive);
    if (das < 0) return;
    const QString resto = c.mid(das);
    static const RE reNumero(QStringLiteral("Numero:?\\s*(\\d{17})\\b"), CI);
    static const RE reVenc(QStringLiteral("Data de Vencimento:?\\s*(\\d{2}/\\d{2}/\\d{4})"), CI);
    if (const auto m = reNumero.match(resto); m.hasMatch()) e.das = m.captured(1);
    if (const auto m = reVenc.match(resto); m.hasMatch()) e.vencimento = data(m.captured(1));
    const int arrec = resto.indexOf(QLatin1String("Informacoes da Arrecadacao do DAS"), 0, Qt::CaseInsensitive);
    if (arrec >= 0) lePagamento(resto.mid(arrec), e);
}

Leitura leExtrato(const QString &bruto)
{
    Leitura r;
    const Texto t = textoDe(bruto);
    const QString &c = t.corrido;
    if (!c.contains(QLatin1String("Extrato do Simples Nacional"), Qt::CaseInsensitive)) {
        r.erro = QStringLiteral("não é um extrato do PGDAS-D (falta o título \"Extrato do Simples Nacional\")");
        return r;
    }
    Extrato e;
    // in the extract's order: each check names the first thing that is wrong
    if (!lePeriodo(c, e, r.erro) || !leDeclaracao(c, e, r.erro) || !leCnpjBasico(c, e, r.erro)) return r;
    leCabecalho(c, e);
    if (!leReceitas(t, e, r.erro) || !tabelasConferem(t, r.erro) || !leMonofasica(t, e, r.erro)
        || !leEstabelecimentos(t, e, r.erro))
        return r;
    leDas(c, e);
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
