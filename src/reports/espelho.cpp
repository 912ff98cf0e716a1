#include "reports/espelho.h"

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
    if (t == anexoI::Tributo::Pis || t == anexoI::Tributo::Cofins) return !monofasico(g);
    if (t == anexoI::Tributo::Icms) return !temStIcms(g);
    return true;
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

// TODO: the computation.
Espelho apura(int projeto, Competencia de, Competencia ate, std::optional<Competencia> selicAte)
{
    Espelho e;
    e.projeto = projeto;
    e.de = de.anoMes();
    e.ate = ate.anoMes();
    if (selicAte) e.selicAte = selicAte->anoMes();
    for (Competencia c = de; c <= ate; c = c.seguinte()) {
        Periodo p;
        p.anomes = c.anoMes();
        e.periodos << p;
    }
    return e;
}

QStringList avisos(const Espelho &) { return {}; }

QStringList linhasTsv(const Espelho &) { return {}; }

}
