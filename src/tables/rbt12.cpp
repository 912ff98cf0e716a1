#include "tables/rbt12.h"

#include "base/competencia.h"
#include "base/formatos.h"
#include "tables/calculadora.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace rbt12 {

namespace {

Decimal dec(double v) { return Decimal::deDouble(v); }

}

std::optional<Partilha> Partilha::de(int ano, int mes, Decimal rbt12)
{
    Partilha p;
    p.m_rbt12 = rbt12;
    p.m_2018 = ano * 100 + mes >= 201801;
    if (p.m_2018) {
        // a first month (RBT12 zero) has no effective rate to divide out: the first bracket's nominal one
        const auto r = rbt12.ehZero() ? std::nullopt : calculadora::calcula2018(rbt12.paraDouble());
        if (!r && !rbt12.ehZero()) return std::nullopt;
        const calculadora::Faixa2018 &f = r ? *r->faixa : calculadora::faixas2018().first();
        p.m_nominal = dec(f.aliquota);
        p.m_deducao = dec(f.deducao);
        p.m_partePis = dec(f.pis);
        p.m_parteCofins = dec(f.cofins);
        if (r) {
            p.m_pis2 = dec(r->pis).arredondado(2);
            p.m_cofins2 = dec(r->cofins).arredondado(2);
        } else {
            p.m_pis2 = (p.m_nominal * p.m_partePis / Decimal::deInteiro(100)).arredondado(2);
            p.m_cofins2 = (p.m_nominal * p.m_parteCofins / Decimal::deInteiro(100)).arredondado(2);
        }
    } else {
        const calculadora::Faixa2012 *f = calculadora::faixa2012(rbt12.paraDouble());
        if (!f) return std::nullopt;
        p.m_partePis = p.m_pis2 = dec(f->pis);
        p.m_parteCofins = p.m_cofins2 = dec(f->cofins);
    }
    return p;
}

Decimal Partilha::imposto(Decimal receita, Tributo t) const
{
    const Decimal parte = t == Tributo::Pis ? m_partePis : m_parteCofins;
    const Decimal cem = Decimal::deInteiro(100);
    if (!m_2018) return (receita * parte / cem).arredondado(2);
    if (m_rbt12.ehZero()) return (receita * m_nominal * parte / Decimal::deInteiro(10000)).arredondado(2);
    // revenue x effective rate x share, the one division last so nothing is rounded before the cents
    const Decimal efetiva = m_rbt12 * m_nominal - m_deducao * cem;   // 100 x RBT12 x the effective fraction
    return (receita * efetiva * parte / (m_rbt12 * Decimal::deInteiro(10000))).arredondado(2);
}

QString LinhaLista::anomes() const
{
    const std::optional<Competencia> c = Competencia::de(ano, mes);
    return c ? c->anoMes() : QString();
}

Lista leLista(const QString &texto)
{
    static const QRegularExpression reDigito(QStringLiteral("^\\d"));
    Lista r;
    QSet<QString> vistos;
    const QStringList linhas = texto.split(QRegularExpression(QStringLiteral("\\r\\n|\\n|\\r")));
    bool primeira = true;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString l = linhas[i].trimmed();
        if (l.isEmpty()) continue;
        const bool titulo = primeira && !reDigito.match(l).hasMatch();
        primeira = false;
        if (titulo) continue;
        auto falha = [&](const QString &motivo) {
            r.linhaErro = i + 1;
            r.erro = QStringLiteral("Linha %1: %2 (\"%3\")").arg(i + 1).arg(motivo, l.left(60));
            r.linhas.clear();
            return r;
        };
        QStringList campos = l.split(l.contains(u';') ? u';' : u'\t');
        for (QString &c : campos) c = c.trimmed();
        while (campos.size() > 2 && campos.last().isEmpty()) campos.removeLast();
        if (campos.size() != 2) return falha(QStringLiteral("esperado MM/AAAA;RBT12"));
        const std::optional<Competencia> periodo = Competencia::doMesAno(campos[0]);
        if (!periodo) return falha(QStringLiteral("período inválido, use MM/AAAA"));
        QString v = campos[1];
        if (v.startsWith(QLatin1String("R$"))) v = v.mid(2).trimmed();
        const auto valor = formatos::leNumero(v);
        if (!valor || *valor < Decimal() || *valor != valor->arredondado(2))
            return falha(QStringLiteral("RBT12 inválido, use 1.234,56"));
        LinhaLista x;
        x.numero = i + 1;
        x.mes = periodo->mes();
        x.ano = periodo->ano();
        x.rbt12 = *valor;
        if (!Partilha::de(x.ano, x.mes, x.rbt12)) return falha(calculadora::FORA_DAS_FAIXAS);
        if (vistos.contains(x.anomes())) return falha(QStringLiteral("período repetido"));
        vistos.insert(x.anomes());
        r.linhas << x;
    }
    return r;
}

}
