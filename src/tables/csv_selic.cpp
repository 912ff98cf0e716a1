#include "tables/csv_selic.h"

#include "base/competencia.h"
#include "base/formatos.h"
#include "base/texto.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

QString anomesDeTexto(const QString &texto)
{
    static const QRegularExpression reData(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})$"));
    const QString t = texto::apara(texto);
    std::optional<Competencia> c = Competencia::doMesAno(t);
    if (const auto d = reData.match(t); !c && d.hasMatch()) {
        // the Banco Central's series dates each month by its first day
        if (!QDate(d.captured(3).toInt(), d.captured(2).toInt(), d.captured(1).toInt()).isValid()) return {};
        c = Competencia::de(d.captured(3).toInt(), d.captured(2).toInt());
    }
    if (!c || c->ano() < 1900 || c->ano() > 2999) return {};
    return c->anoMes();
}

QList<LinhaSelic> leConteudoSelic(const QByteArray &bytes, const QString &nomeArquivo)
{
    auto erro = [&](const QString &problema) {
        return ErroArquivo(QStringLiteral("Arquivo ") + nomeArquivo + QStringLiteral(", ") + problema);
    };
    QList<RegistroCsv> registros;
    try {
        registros = leCsv(paraUtf8(bytes), ';');
    } catch (const ErroArquivo &e) {
        throw erro(e.texto());
    }

    QList<LinhaSelic> linhas;
    QSet<QString> vistos;
    bool primeira = true;
    for (const RegistroCsv &r : registros) {
        bool vazia = true;
        for (const QString &campo : r.campos)
            if (!texto::vazio(campo)) vazia = false;
        if (vazia) continue;
        const QString mes = anomesDeTexto(r.campos.value(0));
        // a first line that names no month is the title ("MES/ANO;TAXA", "data";"valor")
        if (primeira && mes.isEmpty()) {
            primeira = false;
            continue;
        }
        primeira = false;
        const QString prefixo = QStringLiteral("linha %1: ").arg(r.linha);
        if (mes.isEmpty())
            throw erro(prefixo + QStringLiteral("\"%1\" não é um mês MM/AAAA.").arg(texto::apara(r.campos.value(0))));
        if (r.campos.size() < 2)
            throw erro(prefixo + QStringLiteral("falta a taxa; cada linha é MM/AAAA;taxa."));
        const QString textoTaxa = texto::apara(r.campos[1]);
        const auto taxa = formatos::leNumero(textoTaxa);
        if (!taxa)
            throw erro(prefixo + QStringLiteral("taxa \"%1\" não é um número com vírgula decimal.").arg(textoTaxa));
        if (*taxa < Decimal() || *taxa >= Decimal::deInteiro(100) || *taxa != taxa->arredondado(4))
            throw erro(prefixo + QStringLiteral("taxa \"%1\" fora do esperado (de 0 a 99,9999 % a.m.).").arg(textoTaxa));
        if (vistos.contains(mes))
            throw erro(prefixo + QStringLiteral("o mês %1 aparece mais de uma vez.")
                                     .arg(Competencia::mesAnoDe(mes)));
        vistos.insert(mes);
        linhas.append({r.linha, mes, *taxa});
    }
    if (linhas.isEmpty()) throw erro(QStringLiteral("nenhum mês com taxa no arquivo."));
    return linhas;
}

QList<LinhaSelic> leArquivoSelic(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.exists()) throw ErroArquivo(QStringLiteral("Arquivo não encontrado: %1").arg(QDir::toNativeSeparators(caminho)));
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ErroArquivo(QStringLiteral("Não foi possível abrir o arquivo %1: %2")
                              .arg(QDir::toNativeSeparators(caminho), arquivo.errorString()));
    return leConteudoSelic(arquivo.readAll(), QFileInfo(caminho).fileName());
}
