#include "tables/aliquotas.h"

#include "app/u_dm.h"
#include "base/competencia.h"
#include "base/formatos.h"
#include "base/texto.h"
#include "tables/textos_tabelas.h"
#include "tables/pgdas.h"
#include "tables/rbt12.h"

#include <QSqlRecord>

namespace aliquotas {

QList<Linha> lista(int projeto)
{
    Consulta q(QStringLiteral("select ID, PROJETO, MES, ANO, PIS, COFINS, (PIS + COFINS) as  TOTAL from FATURAMENTO "
                              "where PROJETO =:PROJETO"));
    q.bind(QStringLiteral("PROJETO"), projeto).executa();
    const QMap<QString, pgdas::Registro> rbt12s = pgdas::doProjeto(projeto);
    QList<Linha> l;
    while (q.proximo()) {
        const Decimal pis = q.decimal(QStringLiteral("PIS"));
        const Decimal cofins = q.decimal(QStringLiteral("COFINS"));
        Linha x;
        x.id = q.valor(QStringLiteral("ID")).toLongLong();
        x.mes = q.texto(QStringLiteral("MES"));
        x.ano = q.texto(QStringLiteral("ANO"));
        x.cofins = formatos::geral(cofins);
        x.pis = formatos::geral(pis);
        x.total = formatos::formata(QStringLiteral("#,##0.00"), pis + cofins);
        x.origem = ORIGEM_DIGITADA;
        const auto r = rbt12s.constFind(x.ano + x.mes);
        if (r != rbt12s.constEnd()) {
            x.rbt12 = formatos::formata(QStringLiteral("#,##0.00"), r->rbt12);
            const auto p = rbt12::Partilha::de(x.ano.toInt(), x.mes.toInt(), r->rbt12);
            if (p && p->pis() == pis && p->cofins() == cofins) x.origem = r->ehExtrato() ? ORIGEM_EXTRATO : ORIGEM_LISTA;
        }
        l.append(x);
    }
    return l;
}

Resultado salva(int projeto, qint64 id, const QString &mesDigitado, const QString &anoDigitado, Decimal pis,
                Decimal cofins)
{
    if (texto::vazio(mesDigitado)) return Resultado::SemMes;
    if (texto::vazio(anoDigitado)) return Resultado::SemAno;
    // "5" and "05" are one month: the reports look it up as "05"
    const std::optional<int> mesValido = Competencia::mesDigitado(mesDigitado);
    if (!mesValido) return Resultado::MesInvalido;
    const std::optional<int> anoValido = Competencia::anoDigitado(anoDigitado);
    if (!anoValido) return Resultado::AnoInvalido;
    const Competencia periodo = *Competencia::de(*anoValido, *mesValido);
    const QString mes = periodo.textoMes();
    const QString ano = periodo.textoAno();
    // The write and its check in one transaction, the write first: it waits for
    // any other writer of the file, and the month's unique key then refuses a
    // period another row holds, saved before or by that writer meanwhile.
    Transacao t;
    Consulta q;
    if (id != 0) {
        q.sql(QStringLiteral(" update or ignore FATURAMENTO set  ANO =:ANO ,  MES =:MES,   PROJETO =:PROJETO,  PIS =:PIS, "
                             " COFINS =:COFINS  where ID =:OLD_ID"));
        q.bind(QStringLiteral("OLD_ID"), id);
    } else {
        q.sql(QStringLiteral("insert into FATURAMENTO (ANO, MES, PROJETO, PIS, COFINS)  values (:ANO, :MES, :PROJETO, "
                             ":PIS, :COFINS) on conflict (PROJETO, ANO, MES) do nothing"));
    }
    // decimals go in as text with a point; the REAL column stores the number
    q.bind(QStringLiteral("ANO"), ano).bind(QStringLiteral("MES"), mes).bind(QStringLiteral("PROJETO"), projeto);
    q.bind(QStringLiteral("PIS"), pis.textoPonto(9)).bind(QStringLiteral("COFINS"), cofins.textoPonto(9)).executa();
    if (q.query().numRowsAffected() > 0) {
        t.confirma();
        return Resultado::Salvo;
    }
    q.fecha();
    if (id == 0) return Resultado::PeriodoExiste;
    // nothing updated: the row is gone, or its new period is another row's
    Consulta existe(QStringLiteral("select ID from FATURAMENTO where ID = :OLD_ID"));
    existe.bind(QStringLiteral("OLD_ID"), id).executa();
    return existe.proximo() ? Resultado::PeriodoExiste : Resultado::NadaAlterado;
}

std::optional<Taxas> doMes(int projeto, const QString &ano, const QString &mes)
{
    Consulta q(QStringLiteral("select PIS, COFINS from FATURAMENTO where ANO = :ANO and MES = :MES and PROJETO = :PROJETO "
                              "order by ID desc limit 1"));
    q.bind(QStringLiteral("ANO"), ano).bind(QStringLiteral("MES"), mes).bind(QStringLiteral("PROJETO"), projeto).executa();
    if (!q.proximo()) return std::nullopt;
    return Taxas{q.decimal(QStringLiteral("PIS")), q.decimal(QStringLiteral("COFINS"))};
}

QHash<QString, Taxas> porMes(int projeto)
{
    QHash<QString, Taxas> r;
    Consulta q(QStringLiteral("select ANO, MES, PIS, COFINS from FATURAMENTO where PROJETO = :PROJETO order by ID desc"));
    q.bind(QStringLiteral("PROJETO"), projeto).executa();
    while (q.proximo()) {
        const QString chave = q.texto(QStringLiteral("ANO")) + q.texto(QStringLiteral("MES"));
        if (!r.contains(chave)) r.insert(chave, {q.decimal(QStringLiteral("PIS")), q.decimal(QStringLiteral("COFINS"))});
    }
    return r;
}

bool exclui(qint64 id)
{
    Consulta q(QStringLiteral("delete from FATURAMENTO where ID =:OLD_ID"));
    q.bind(QStringLiteral("OLD_ID"), id).executa();
    return q.query().numRowsAffected() > 0;
}

QString mensagem(Resultado r)
{
    switch (r) {
    case Resultado::SemMes: return QStringLiteral("Informe o mês de competência!");
    case Resultado::SemAno: return QStringLiteral("Informe o ano de competência!");
    case Resultado::MesInvalido: return QStringLiteral("Mês de competência inválido: informe de 01 a 12!");
    case Resultado::AnoInvalido: return QStringLiteral("Ano de competência inválido: informe o ano com quatro dígitos (AAAA)!");
    case Resultado::PeriodoExiste: return QStringLiteral("Este período já existe para este projeto. REVEJA!");
    case Resultado::NadaAlterado: return textosTabelas::SELECIONADO_NAO_EXISTE;
    case Resultado::Salvo: break;
    }
    return {};
}

}
