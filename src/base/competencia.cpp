/*
 * Turns the written forms of a month into a checked year and month, and back into text. The text
 * readers cut their input into a year and a month part, ano4 and mes12 check those, and dePartes
 * passes them to Competencia::de, which has the last word on the range. A refusal at any step
 * travels on as an empty optional.
 */
#include "base/competencia.h"

#include "base/texto.h"

namespace {

// ASCII digits only: toInt would also take a sign or blanks
bool digitos(QStringView t)
{
    for (const QChar c : t)
        if (c < u'0' || c > u'9') return false;
    return !t.isEmpty();
}

std::optional<int> ano4(QStringView t)
{
    // The size is tested first, so front() never sees an empty text.
    if (t.size() != 4 || !digitos(t) || t.front() == u'0') return std::nullopt;
    return t.toInt();
}

std::optional<int> mes12(QStringView t)
{
    // "5" and "05" both give 5; "00" and "13" pass this test and fall at the range below.
    if (t.size() < 1 || t.size() > 2 || !digitos(t)) return std::nullopt;
    const int m = t.toInt();
    if (m < 1 || m > 12) return std::nullopt;
    return m;
}

std::optional<Competencia> dePartes(std::optional<int> ano, std::optional<int> mes)
{
    if (!ano || !mes) return std::nullopt;
    return Competencia::de(*ano, *mes);
}

QString doisDigitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

}

std::optional<Competencia> Competencia::de(int ano, int mes)
{
    if (ano < 1000 || ano > 9999 || mes < 1 || mes > 12) return std::nullopt;
    return Competencia(ano, mes);
}

std::optional<Competencia> Competencia::doInteiro(int aaaamm)
{
    if (aaaamm < 0) return std::nullopt;
    // 202305 splits into 2023 and 5; 202300 gives month 0, which de refuses.
    return de(aaaamm / 100, aaaamm % 100);
}

std::optional<Competencia> Competencia::doAnoMes(QStringView aaaamm)
{
    if (aaaamm.size() != 6) return std::nullopt;
    return dePartes(ano4(aaaamm.left(4)), mes12(aaaamm.mid(4)));
}

std::optional<Competencia> Competencia::doMesAno(QStringView mmaaaa)
{
    const qsizetype barra = mmaaaa.indexOf(u'/');
    if (barra < 0) return std::nullopt;
    // A second slash stays in the year part, so "05/2023/1" fails on its length.
    return dePartes(ano4(mmaaaa.mid(barra + 1)), mes12(mmaaaa.left(barra)));
}

std::optional<Competencia> Competencia::doAnoBarraMes(QStringView aaaamm)
{
    const qsizetype barra = aaaamm.indexOf(u'/');
    if (barra < 0) return std::nullopt;
    return dePartes(ano4(aaaamm.left(barra)), mes12(aaaamm.mid(barra + 1)));
}

std::optional<int> Competencia::anoDigitado(const QString &ano) { return ano4(texto::apara(ano)); }

std::optional<int> Competencia::mesDigitado(const QString &mes) { return mes12(texto::apara(mes)); }

std::optional<Competencia> Competencia::digitada(const QString &ano, const QString &mes)
{
    return dePartes(anoDigitado(ano), mesDigitado(mes));
}

QString Competencia::anoMes() const { return textoAno() + textoMes(); }

QString Competencia::textoAno() const { return QString::number(m_ano); }

QString Competencia::textoMes() const { return doisDigitos(m_mes); }

QString Competencia::mesAno() const { return textoMes() + u'/' + textoAno(); }

QString Competencia::anoBarraMes() const { return textoAno() + u'/' + textoMes(); }

Competencia Competencia::somaMeses(int n) const
{
    // The index counts months with January as 0: 12/2023 is 2023 * 12 + 11 = 24287, and one more,
    // 24288, divides into year 2024, remainder 0, month 1.
    const int i = indice() + n;
    return Competencia(i / 12, i % 12 + 1);
}

QString Competencia::mesAnoDe(const QString &aaaamm) { return aaaamm.mid(4, 2) + u'/' + aaaamm.left(4); }
