#include "reports/espelho.h"

#include "app/u_dm.h"
#include "base/cnpj.h"
#include "base/formatos.h"
#include "import/itens_salvos.h"
#include "reports/consolidado.h"
#include "reports/consolidado_selic.h"
#include "reports/pecas_relatorio.h"
#include "tables/pgdas.h"
#include "tables/selic.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>

namespace espelho {

Grupo grupoDe(bool mono, bool stIcms)
{
    if (mono) return stIcms ? Grupo::D : Grupo::C;
    return stIcms ? Grupo::B : Grupo::A;
}

QString letra(Grupo g)
{
    static const std::array<QString, QUANTOS_GRUPOS> s = {QStringLiteral("A"), QStringLiteral("B"),
                                                         QStringLiteral("C"), QStringLiteral("D")};
    return s[indice(g)];
}

QString descricao(Grupo g)
{
    static const std::array<QString, QUANTOS_GRUPOS> s = {
        QStringLiteral("Sem ST/monofásica"), QStringLiteral("ICMS-ST"), QStringLiteral("Monofásica"),
        QStringLiteral("ICMS-ST e monofásica")};
    return s[indice(g)];
}

bool devido(anexoI::Tributo t, Grupo g)
{
    return anexoI::devido(t, anexoI::Parcela{Decimal(), temStIcms(g), monofasico(g)});
}

Decimal Tributos::total() const
{
    Decimal s;
    for (const Decimal &v : valor) s += v;
    return s;
}

Tributos &Tributos::operator+=(const Tributos &o)
{
    for (int i = 0; i < anexoI::QUANTOS_TRIBUTOS; ++i) valor[i] += o.valor[i];
    return *this;
}

Tributos Tributos::operator-(const Tributos &o) const
{
    Tributos r;
    for (int i = 0; i < anexoI::QUANTOS_TRIBUTOS; ++i) r.valor[i] = valor[i] - o.valor[i];
    return r;
}

Decimal Estabelecimento::receitaNotas() const
{
    Decimal s;
    for (const Decimal &v : notas) s += v;
    return s;
}

QString codigo(Situacao s)
{
    switch (s) {
    case Situacao::Apurado: return {};
    case Situacao::SemExtrato: return QStringLiteral("SEM_EXTRATO");
    case Situacao::ExtratoSemAtividades: return QStringLiteral("EXTRATO_SEM_ATIVIDADES");
    case Situacao::ForaDasFaixas: return QStringLiteral("FORA_DAS_FAIXAS");
    case Situacao::Reimportar: return QStringLiteral("REIMPORTAR");
    }
    return {};
}

QString explicacao(Situacao s)
{
    switch (s) {
    case Situacao::Apurado: return {};
    case Situacao::SemExtrato:
        return QStringLiteral("Sem extrato do PGDAS-D importado: importe o extrato do período em Alíquotas PIS/COFINS, IMPORTAR EXTRATOS PGDAS-D.");
    case Situacao::ExtratoSemAtividades:
        return QStringLiteral("O extrato foi importado antes de as atividades serem guardadas: importe-o de novo em Alíquotas PIS/COFINS, IMPORTAR EXTRATOS PGDAS-D.");
    case Situacao::ForaDasFaixas:
        return QStringLiteral("A RBT12 do extrato não está em nenhuma faixa do Anexo I do período.");
    case Situacao::Reimportar:
        return QStringLiteral("Itens salvos sem o estabelecimento e o ICMS-ST: importe de novo os XML do mês.");
    }
    return {};
}

namespace {

using relatorio::MASCARA_VALOR;

QString valor(Decimal v) { return formatos::formata(MASCARA_VALOR, v); }

Decimal centavos(qint64 c) { return Decimal::deInteiro(c) / Decimal::deInteiro(100); }

// "Revenda de mercadorias, exceto para o exterior" as the extract prints it,
// whatever its blanks, case and punctuation.
bool ehRevenda(const QString &atividade)
{
    QString letras;
    for (const QChar c : atividade)
        if (c.isLetter()) letras += c.toLower();
    return letras.startsWith(QStringLiteral("revendademercadoriasexcetoparaoexterior"));
}

// One sum of the saved items: a month, an establishment, a bucket.
struct Soma {
    qint64 itens = 0;
    Decimal valor;
};
using SomasPorGrupo = std::array<Soma, QUANTOS_GRUPOS>;
struct ItensDoMes {
    qint64 ilegiveis = 0;   // ICMSST neither S nor N: unknown as well
    // by establishment (as saved: maybe empty) and bucket
    QMap<QString, SomasPorGrupo> porEstabelecimento;
};

// Every month of the project up to `ate` (the returns of earlier months carry
// on), of the items that have both facts; those saved before them are counted
// apart (itensSemFatos).
QMap<QString, ItensDoMes> itensPorMes(int projeto, const QString &ate)
{
    QMap<QString, ItensDoMes> r;
    // cents summed as integers: a month of many items adds up exactly
    Consulta q(QStringLiteral(
        "select ANOMES, ESTABELECIMENTO, MONO, ICMSST, count(*) as N, "
        "sum(cast(round(VALOR * 100) as integer)) as CENTAVOS from QUIRANTO "
        "where PERICIA = :PERICIA and ANOMES <= :ATE and length(ANOMES) = 6 "
        "and ESTABELECIMENTO is not null and ICMSST is not null "
        "group by ANOMES, ESTABELECIMENTO, MONO, ICMSST order by ANOMES"));
    q.bind(QStringLiteral("PERICIA"), projeto).bind(QStringLiteral("ATE"), ate).executa();
    const int iAnoMes = q.indice(QStringLiteral("ANOMES")), iEst = q.indice(QStringLiteral("ESTABELECIMENTO")),
              iMono = q.indice(QStringLiteral("MONO")), iSt = q.indice(QStringLiteral("ICMSST")),
              iN = q.indice(QStringLiteral("N")), iC = q.indice(QStringLiteral("CENTAVOS"));
    while (q.proximo()) {
        ItensDoMes &m = r[q.valor(iAnoMes).toString()];
        const qint64 n = q.valor(iN).toLongLong();
        const QString st = q.valor(iSt).toString();
        if (st != QLatin1String("S") && st != QLatin1String("N")) {
            m.ilegiveis += n;
            continue;
        }
        const Grupo g = grupoDe(q.valor(iMono).toString() == QLatin1String("S"), st == QLatin1String("S"));
        Soma &s = m.porEstabelecimento[q.valor(iEst).toString().trimmed().toUpper()][indice(g)];
        s.itens += n;
        s.valor += centavos(q.valor(iC).toLongLong());
    }
    return r;
}

// The screens of an establishment's keyed revenue, with the taxes the PGDAS-D computes on them.
void montaTelas(Estabelecimento &e, const anexoI::Enquadramento &enq)
{
    auto calcula = [&](Tela &t, const QList<anexoI::Parcela> &parcelas) {
        for (const anexoI::Tributo tr : anexoI::TRIBUTOS) t.recalculado.de(tr) = anexoI::imposto(enq, tr, parcelas);
    };
    if (e.chaveadoDe(Grupo::A) > Decimal()) {
        Tela t;
        t.atividade = ATIVIDADE_SEM;
        t.receita = e.chaveadoDe(Grupo::A);
        calcula(t, {anexoI::Parcela{t.receita, false, false}});
        e.telas << t;
    }
    Tela com;
    com.comSubstituicao = true;
    com.atividade = ATIVIDADE_COM;
    QList<anexoI::Parcela> parcelas;
    for (const Grupo g : {Grupo::B, Grupo::C, Grupo::D}) {
        const Decimal v = e.chaveadoDe(g);
        if (!(v > Decimal())) continue;
        com.parcelas << Parcela{g, v, temStIcms(g), monofasico(g)};
        parcelas << anexoI::Parcela{v, temStIcms(g), monofasico(g)};
        com.receita += v;
    }
    if (!parcelas.isEmpty()) {
        calcula(com, parcelas);
        e.telas << com;
    }
}

Tributos declaradoDe(const extratoPgdas::Atividade &a)
{
    Tributos t;
    for (int i = 0; i < anexoI::QUANTOS_TRIBUTOS; ++i) t.valor[i] = a.tributos[i];
    return t;
}

void fechaEstabelecimento(Estabelecimento &e, const anexoI::Enquadramento &enq)
{
    e.lacuna = e.receitaDeclarada - e.receitaNotas();
    e.chaveado = e.notas;
    if (e.faltamNotas()) e.chaveado[indice(Grupo::A)] += e.lacuna;
    QList<Tela> mantidas;
    std::swap(mantidas, e.telas);
    montaTelas(e, enq);
    e.telas << mantidas;
    for (const Tela &t : e.telas) e.recalculado += t.recalculado;
}

Decimal positivo(Decimal v) { return v > Decimal() ? v : Decimal(); }

QHash<QString, basePedido::Base> basesPorMes(int projeto, const QString &de, const QString &ate)
{
    QHash<QString, basePedido::Base> r;
    for (const basePedido::Mes &m : basePedido::doProjeto(projeto, de, ate).meses) r.insert(m.anomes, m.base);
    return r;
}

QHash<QString, qint64> semFatosPorMes(int projeto, Competencia de, Competencia ate)
{
    QHash<QString, qint64> r;
    for (const MesSemFatos &m : itensSemFatos(projeto, de, ate)) r.insert(m.anoMes, m.itens);
    return r;
}

using NotasDoMes = QMap<QString, SomasPorGrupo>;   // by establishment

// The notes per month, establishment and bucket, net of returns.
struct NotasLiquidas {
    QMap<QString, NotasDoMes> porMes;
    QHash<QString, qint64> semEstabelecimento;   // per month: items of no establishment
};

// A document that names no establishment is the company's only one when the
// extract lists just one; empty otherwise.
QString estabelecimentoUnico(const QMap<QString, pgdas::Registro> &extratos, const QString &anomes)
{
    const auto reg = extratos.constFind(anomes);
    if (reg != extratos.cend() && reg->ehExtrato() && reg->estabelecimentos.size() == 1)
        return reg->estabelecimentos.first().cnpj;
    return {};
}

// The month's sums into its establishments, those of no establishment into the only one when there is one.
void juntaDoMes(const ItensDoMes &m, const QString &unico, NotasDoMes &doMes, qint64 &semEstabelecimento)
{
    for (auto est = m.porEstabelecimento.cbegin(); est != m.porEstabelecimento.cend(); ++est) {
        QString cnpj = est.key();
        if (cnpj.isEmpty() && !unico.isEmpty()) cnpj = unico;
        SomasPorGrupo &alvo = doMes[cnpj];
        for (int g = 0; g < QUANTOS_GRUPOS; ++g) {
            alvo[g].itens += (*est)[g].itens;
            alvo[g].valor += (*est)[g].valor;
            if (cnpj.isEmpty()) semEstabelecimento += (*est)[g].itens;
        }
    }
}

// Returns beyond a bucket's sales leave it at zero and are deducted from the
// same bucket of the establishment's next months: `excedente` carries them.
using ChaveExcedente = QPair<QString, int>;   // establishment, bucket
void descontaDevolucoes(NotasDoMes &doMes, QHash<ChaveExcedente, Decimal> &excedente)
{
    for (auto est = doMes.begin(); est != doMes.end(); ++est) {
        for (int g = 0; g < QUANTOS_GRUPOS; ++g) {
            Decimal &carregado = excedente[ChaveExcedente(est.key(), g)];
            const Decimal liquido = (*est)[g].valor - carregado;
            carregado = positivo(-liquido);
            (*est)[g].valor = positivo(liquido);
        }
    }
}

// From the first month saved, so that earlier months' returns carry on.
NotasLiquidas notasLiquidas(const QMap<QString, ItensDoMes> &itens, const QMap<QString, pgdas::Registro> &extratos)
{
    NotasLiquidas r;
    QHash<ChaveExcedente, Decimal> excedente;
    for (auto m = itens.cbegin(); m != itens.cend(); ++m) {
        const QString unico = estabelecimentoUnico(extratos, m.key());
        NotasDoMes &doMes = r.porMes[m.key()];
        juntaDoMes(*m, unico, doMes, r.semEstabelecimento[m.key()]);
        descontaDevolucoes(doMes, excedente);
    }
    return r;
}

// The DAS of the period: its number, due date and payment.
void dasDoExtrato(Periodo &p, const pgdas::Registro &reg)
{
    p.das = reg.das;
    p.vencimento = reg.vencimento;
    p.pago = reg.pago;
    p.dataPagamento = reg.dataPagamento;
}

// The extract's figures of the period, and whether it can be computed.
void figurasDoExtrato(Periodo &p, const pgdas::Registro &reg, Competencia c)
{
    p.temExtrato = true;
    p.rbt12 = reg.rbt12;
    p.rpa = reg.rpa;
    p.declaracao = reg.declaracao;
    dasDoExtrato(p, reg);
    p.enquadramento = anexoI::enquadra(c, p.rbt12);
    // a month of no revenue declares no activity; one with revenue and none was read before they were kept
    if (reg.estabelecimentos.isEmpty() && reg.rpa > Decimal()) p.situacao = Situacao::ExtratoSemAtividades;
    else if (p.itensSemFatos > 0) p.situacao = Situacao::Reimportar;
    else if (!p.enquadramento) p.situacao = Situacao::ForaDasFaixas;
    else p.situacao = Situacao::Apurado;
}

void somaNotas(Estabelecimento &est, const NotasDoMes &notas)
{
    const auto n = notas.constFind(est.cnpj);
    if (n == notas.cend()) return;
    for (int g = 0; g < QUANTOS_GRUPOS; ++g) {
        est.notas[g] = (*n)[g].valor;
        est.itens += (*n)[g].itens;
    }
}

// An establishment as the extract declares it: its resale revenue, what the
// notes stand against; its other activities kept as declared.
Estabelecimento estabelecimentoDeclarado(const extratoPgdas::Estabelecimento &x)
{
    Estabelecimento est;
    est.cnpj = x.cnpj;
    est.noExtrato = true;
    for (const extratoPgdas::Atividade &a : x.atividades) {
        const Tributos t = declaradoDe(a);
        est.declarado += t;
        if (ehRevenda(a.descricao)) {
            est.receitaDeclarada += a.receita;
            continue;
        }
        Tela mantida;
        mantida.mantida = true;
        mantida.atividade = a.descricao;
        mantida.receita = a.receita;
        mantida.recalculado = t;
        est.receitaOutras += a.receita;
        est.telas << mantida;
    }
    return est;
}

// The extract's establishments in its order, then those only in the notes.
QList<Estabelecimento> estabelecimentosDoPeriodo(const pgdas::Registro &reg, const NotasDoMes &notas)
{
    QList<Estabelecimento> r;
    QSet<QString> vistos;
    for (const extratoPgdas::Estabelecimento &x : reg.estabelecimentos) {
        Estabelecimento est = estabelecimentoDeclarado(x);
        vistos.insert(x.cnpj);
        somaNotas(est, notas);
        r << est;
    }
    for (auto n = notas.cbegin(); n != notas.cend(); ++n) {
        if (vistos.contains(n.key())) continue;
        Estabelecimento est;
        est.cnpj = n.key();
        somaNotas(est, notas);
        // returns carried over with nothing else that month leave nothing to key
        if (est.receitaNotas().ehZero() && est.itens == 0) continue;
        r << est;
    }
    return r;
}

// The screens and taxes of a computed period, summed over its establishments.
void apuraPeriodo(Periodo &p, const pgdas::Registro &reg, const NotasDoMes &notas)
{
    p.estabelecimentos = estabelecimentosDoPeriodo(reg, notas);
    for (Estabelecimento &est : p.estabelecimentos) {
        fechaEstabelecimento(est, *p.enquadramento);
        p.declarado += est.declarado;
        p.recalculado += est.recalculado;
        p.faltamNotas = p.faltamNotas || est.faltamNotas();
        p.notasAcima = p.notasAcima || est.notasAcima();
    }
    const Tributos d = p.diferenca();
    p.creditoFederal = d.de(anexoI::Tributo::Pis) + d.de(anexoI::Tributo::Cofins);
    p.creditoIcms = d.de(anexoI::Tributo::Icms);
}

// What the mirror reads of the project once, for every period.
struct Dados {
    QMap<QString, pgdas::Registro> extratos;
    QMap<QString, ItensDoMes> itens;
    QHash<QString, basePedido::Base> bases;
    QHash<QString, qint64> semFatos;
    NotasLiquidas notas;
};

Dados dadosDoProjeto(int projeto, Competencia de, Competencia ate)
{
    Dados d;
    d.extratos = pgdas::doProjeto(projeto);
    d.itens = itensPorMes(projeto, ate.anoMes());
    d.bases = basesPorMes(projeto, de.anoMes(), ate.anoMes());
    d.semFatos = semFatosPorMes(projeto, de, ate);
    d.notas = notasLiquidas(d.itens, d.extratos);
    return d;
}

Periodo periodo(const Dados &d, Competencia c)
{
    Periodo p;
    p.anomes = c.anoMes();
    p.itensSemFatos = d.semFatos.value(p.anomes) + d.itens.value(p.anomes).ilegiveis;
    p.itensSemEstabelecimento = d.notas.semEstabelecimento.value(p.anomes);
    const auto reg = d.extratos.constFind(p.anomes);
    if (reg == d.extratos.cend() || !reg->ehExtrato()) {
        p.situacao = Situacao::SemExtrato;
        return p;
    }
    figurasDoExtrato(p, *reg, c);
    if (!p.apurado()) return p;
    apuraPeriodo(p, *reg, d.notas.porMes.value(p.anomes));
    if (const auto b = d.bases.constFind(p.anomes); b != d.bases.cend()) p.basePedido = *b;
    return p;
}

// The federal credit of the computed periods updated as the consolidated claim
// does it; the consolidated claim's message, naming this report, when it cannot be.
void atualizaPelaSelic(Espelho &e)
{
    consolidado::Apuracao a;
    a.de = e.de;
    a.ate = e.ate;
    for (const Periodo &p : std::as_const(e.periodos)) {
        if (!p.apurado()) continue;
        consolidado::Mes m;
        m.anomes = p.anomes;
        m.temAliquota = true;
        m.valor = positivo(p.creditoFederal);
        a.meses << m;
    }
    QString mensagem;
    if (!consolidado::atualizaPelaSelic(a, e.selicAte, selic::taxas(), consolidado::mesesPagamento(e.projeto, a.meses),
                                        mensagem)) {
        e.erroSelic = mensagem.replace(QStringLiteral("atualizar o consolidado"), QStringLiteral("atualizar o espelho"));
        return;
    }
    QHash<QString, const consolidado::Mes *> porMes;
    for (const consolidado::Mes &m : std::as_const(a.meses)) porMes.insert(m.anomes, &m);
    for (Periodo &p : e.periodos) {
        const consolidado::Mes *m = porMes.value(p.anomes);
        if (!m) continue;
        p.pagamento = m->pagamento;
        p.prescrito = m->prescrito;
        p.atualizado = m->atualizado;
        p.selic = m->selic;
        p.creditoFederalAtualizado = m->valorAtualizado;
    }
    e.temPrescrito = a.temPrescrito;
}

void somaRestituicao(Espelho &e)
{
    const bool comSelic = !e.selicAte.isEmpty() && e.erroSelic.isEmpty();
    for (const Periodo &p : std::as_const(e.periodos)) {
        if (!p.apurado() || (comSelic && p.prescrito)) continue;
        e.creditoFederal += positivo(p.creditoFederal);
        e.creditoIcms += positivo(p.creditoIcms);
        e.creditoFederalAtualizado += p.creditoFederalAtualizado;
    }
}

}

Espelho apura(int projeto, Competencia de, Competencia ate, std::optional<Competencia> selicAte)
{
    Espelho e;
    e.projeto = projeto;
    e.de = de.anoMes();
    e.ate = ate.anoMes();
    if (selicAte) e.selicAte = selicAte->anoMes();
    if (ate < de) return e;
    const Dados d = dadosDoProjeto(projeto, de, ate);
    for (Competencia c = de; c <= ate; c = c.seguinte()) e.periodos << periodo(d, c);
    if (!e.selicAte.isEmpty()) atualizaPelaSelic(e);
    somaRestituicao(e);
    return e;
}

QStringList avisos(const Espelho &e)
{
    QStringList r;
    for (const Periodo &p : e.periodos) {
        const QString mes = p.mesAno();
        if (!p.apurado()) r << QStringLiteral("%1: período não apurado. %2").arg(mes, explicacao(p.situacao));
        if (p.itensSemFatos > 0 && p.situacao != Situacao::Reimportar)
            r << QStringLiteral("%1: %2 itens salvos sem o estabelecimento e o ICMS-ST: importe de novo os XML do mês.")
                     .arg(mes).arg(p.itensSemFatos);
        if (p.itensSemEstabelecimento > 0)
            r << QStringLiteral("%1: %2 itens de documentos que não indicam o estabelecimento da empresa: somados à parte, "
                                "como notas acima do declarado.")
                     .arg(mes).arg(p.itensSemEstabelecimento);
        if (!p.apurado()) continue;
        for (const Estabelecimento &est : p.estabelecimentos) {
            const QString quem = est.cnpj.isEmpty() ? QStringLiteral("estabelecimento não identificado")
                                                    : QStringLiteral("estabelecimento %1").arg(cnpj::formata(est.cnpj));
            if (est.faltamNotas())
                r << QStringLiteral("%1: %2: %3 — notas %4, declarado %5; a diferença de %6 vai como revenda sem "
                                    "substituição tributária/tributação monofásica (A).")
                         .arg(mes, quem, FALTAM_XML, valor(est.receitaNotas()), valor(est.receitaDeclarada),
                              valor(est.lacuna));
            else if (est.notasAcima())
                r << QStringLiteral("%1: %2: %3 — notas %4, declarado %5 (%6 a mais); a retificação é calculada sobre as "
                                    "notas e aumenta o devido.")
                         .arg(mes, quem, NOTAS_ACIMA, valor(est.receitaNotas()), valor(est.receitaDeclarada),
                              valor(-est.lacuna));
            if (est.receitaOutras > Decimal())
                r << QStringLiteral("%1: %2: atividades que não são revenda de mercadorias no país (%3) mantidas como declaradas.")
                         .arg(mes, quem, valor(est.receitaOutras));
        }
        if (p.creditoFederal < Decimal())
            r << QStringLiteral("%1: a retificação aumenta o PIS e a COFINS devidos em %2: o período não entra no total a "
                                "restituir.")
                     .arg(mes, valor(-p.creditoFederal));
        if (p.creditoIcms < Decimal())
            r << QStringLiteral("%1: a retificação aumenta o ICMS devido em %2.").arg(mes, valor(-p.creditoIcms));
        if (!p.pago) r << QStringLiteral("%1: %2.").arg(mes, consolidado::NOTA_PAGAMENTO);
    }
    if (!e.erroSelic.isEmpty()) r << e.erroSelic;
    return r;
}

QStringList linhasTsv(const Espelho &e)
{
    if (!e.erroSelic.isEmpty()) return {};
    const bool selic = !e.selicAte.isEmpty();
    QStringList r;
    for (const Periodo &p : e.periodos) {
        const QString mes = p.mesAno();
        if (!p.apurado()) {
            r << QStringList{codigo(p.situacao), mes}.join(u'\t');
            continue;
        }
        for (const Estabelecimento &est : p.estabelecimentos) {
            QStringList c{QStringLiteral("EST"), mes, est.cnpj.isEmpty() ? SEM_ESTABELECIMENTO : cnpj::formata(est.cnpj)};
            for (const Grupo g : GRUPOS) c << valor(est.notasDe(g));
            c << valor(est.receitaNotas()) << valor(est.receitaDeclarada);
            r << c.join(u'\t');
        }
        for (const anexoI::Tributo t : anexoI::TRIBUTOS)
            r << QStringList{QStringLiteral("TRIB"), mes, anexoI::sigla(t), valor(p.declarado.de(t)),
                             valor(p.recalculado.de(t)), valor(p.diferenca().de(t))}
                     .join(u'\t');
        QStringList c{QStringLiteral("CRED"), mes, valor(p.creditoFederal), valor(p.creditoIcms)};
        if (selic && p.prescrito) c << consolidado::PRESCRITO;
        else if (selic && p.atualizado) c << valor(p.selic) << valor(p.creditoFederalAtualizado);
        r << c.join(u'\t');
    }
    QStringList total{QStringLiteral("TOTAL"), valor(e.creditoFederal), valor(e.creditoIcms)};
    if (selic) total << valor(e.creditoFederalAtualizado);
    r << total.join(u'\t');
    return r;
}

}
