#include "tables/selic.h"

#include "app/u_dm.h"
#include "base/formatos.h"

#include <QUrlQuery>

namespace selic {


QString formataTaxa(Decimal taxa) { return formatos::formata(QStringLiteral("#,##0.00##"), taxa); }

QList<Registro> lista()
{
    Consulta q(QStringLiteral("select ID, ANOMES, TAXA, DIGITADO from SELIC order by ANOMES"));
    q.executa();
    QList<Registro> r;
    while (q.proximo())
        r.append({q.valor(0).toLongLong(), q.texto(QStringLiteral("ANOMES")), q.decimal(QStringLiteral("TAXA")),
                  q.texto(QStringLiteral("DIGITADO"))});
    return r;
}

QMap<QString, Decimal> taxas()
{
    Consulta q(QStringLiteral("select ANOMES, TAXA from SELIC"));
    q.executa();
    QMap<QString, Decimal> r;
    while (q.proximo()) r.insert(q.texto(QStringLiteral("ANOMES")), q.decimal(QStringLiteral("TAXA")));
    return r;
}

QString mensagem(Resultado r)
{
    switch (r) {
    case Resultado::Salvo: return QStringLiteral("Registro salvo com sucesso.");
    case Resultado::MesInvalido: return QStringLiteral("Informe o mês no formato MM/AAAA.");
    case Resultado::TaxaInvalida:
        return QStringLiteral("Informe a taxa do mês em % a.m., com vírgula decimal (de 0 a 99,9999).");
    case Resultado::MesRepetido:
        return QStringLiteral("Este mês já está na tabela SELIC. Selecione-o na grade para corrigir a taxa.");
    }
    return {};
}

Resultado salva(qint64 id, const QString &textoMes, const QString &textoTaxa)
{
    const QString anomes = anomesDeTexto(textoMes);
    if (anomes.isEmpty()) return Resultado::MesInvalido;
    const auto taxa = formatos::leNumero(textoTaxa);
    if (!taxa || *taxa < Decimal() || *taxa >= Decimal::deInteiro(100) || *taxa != taxa->arredondado(4))
        return Resultado::TaxaInvalida;
    Consulta outro(QStringLiteral("select ID from SELIC where ANOMES = :ANOMES and ID <> :ID"));
    outro.bind(QStringLiteral("ANOMES"), anomes).bind(QStringLiteral("ID"), id).executa();
    if (outro.proximo()) return Resultado::MesRepetido;
    outro.fecha();
    Consulta q;
    if (id != 0) {
        q.sql(QStringLiteral("update SELIC set ANOMES = :ANOMES, TAXA = :TAXA, DIGITADO = 'S' where ID = :OLD_ID"));
        q.bind(QStringLiteral("OLD_ID"), id);
    } else {
        q.sql(QStringLiteral("insert into SELIC (ANOMES, TAXA, DIGITADO) values (:ANOMES, :TAXA, 'S')"));
    }
    q.bind(QStringLiteral("ANOMES"), anomes).bind(QStringLiteral("TAXA"), taxa->textoPonto(4)).executa();
    return Resultado::Salvo;
}

void exclui(qint64 id)
{
    Consulta(QStringLiteral("delete from SELIC where ID = :OLD_ID")).bind(QStringLiteral("OLD_ID"), id).executa();
}

int importa(const QList<LinhaSelic> &linhas, const Progresso &progresso)
{
    const int total = int(linhas.size());
    Transacao t;
    Consulta q(QStringLiteral("insert into SELIC (ANOMES, TAXA, DIGITADO) values (:ANOMES, :TAXA, 'N') "
                              "on conflict (ANOMES) do update set TAXA = excluded.TAXA, DIGITADO = 'N'"));
    for (int i = 0; i < total; ++i) {
        q.bind(QStringLiteral("ANOMES"), linhas[i].anomes).bind(QStringLiteral("TAXA"), linhas[i].taxa.textoPonto(4)).executa();
        if (progresso) progresso(i + 1, total);
    }
    t.confirma();
    return total;
}

int importaArquivo(const QString &caminho, const Progresso &progresso)
{
    return importa(leArquivoSelic(caminho), progresso);
}

namespace fonte {

QString endereco()
{
    QString e = qEnvironmentVariable("QUIRANTO_SELIC").trimmed();
    if (e.isEmpty()) e = OFICIAL;
    while (e.endsWith(u'/')) e.chop(1);
    return e;
}

QUrl url(const QDate &hoje)
{
    QUrl u(endereco() + CAMINHO);
    QUrlQuery consulta;
    consulta.addQueryItem(QStringLiteral("formato"), QStringLiteral("csv"));
    consulta.addQueryItem(QStringLiteral("dataInicial"), QDate(hoje.year() - 9, 1, 1).toString(QStringLiteral("dd/MM/yyyy")));
    consulta.addQueryItem(QStringLiteral("dataFinal"), hoje.toString(QStringLiteral("dd/MM/yyyy")));
    u.setQuery(consulta);
    return u;
}

QList<LinhaSelic> fechados(const QList<LinhaSelic> &linhas, const QDate &hoje)
{
    const QString atual = QStringLiteral("%1%2").arg(hoje.year()).arg(hoje.month(), 2, 10, QLatin1Char('0'));
    QList<LinhaSelic> r;
    for (const LinhaSelic &l : linhas)
        if (l.anomes < atual) r.append(l);
    return r;
}

}

}
