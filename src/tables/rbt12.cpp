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
    // only the annex depends on the period
    const std::optional<Competencia> pa = ano * 100 + mes >= 201801 ? Competencia::de(2018, 1) : Competencia::de(2017, 12);
    const std::optional<anexoI::Enquadramento> e = anexoI::enquadra(*pa, rbt12);
    if (!e) return std::nullopt;
    Partilha p(*e);
    p.m_pis2 = e->percentualDe(anexoI::Tributo::Pis).arredondado(2);
    p.m_cofins2 = e->percentualDe(anexoI::Tributo::Cofins).arredondado(2);
    // the calculator's figures, as its window shows them
    if (e->anexo2018 && !rbt12.ehZero()) {
        if (const auto r = calculadora::calcula2018(rbt12.paraDouble())) {
            p.m_pis2 = dec(r->pis).arredondado(2);
            p.m_cofins2 = dec(r->cofins).arredondado(2);
        }
    }
    return p;
}

Decimal Partilha::imposto(Decimal receita, Tributo t) const
{
    return anexoI::imposto(m_e, t == Tributo::Pis ? anexoI::Tributo::Pis : anexoI::Tributo::Cofins, receita);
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
