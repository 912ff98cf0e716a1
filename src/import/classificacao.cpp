#include "import/classificacao.h"

#include "base/erro.h"
#include "app/u_dm.h"

#include <QDate>
#include <algorithm>

QStringView semBrancos(QStringView t)
{
    // Blanks are the space and the control characters below it.
    qsizetype i = 0, f = t.size();
    while (i < f && t[i].unicode() <= u' ') ++i;
    while (f > i && t[f - 1].unicode() <= u' ') --f;
    return t.mid(i, f - i);
}

std::vector<LinhaMono> carregarNCM()
{
    std::vector<LinhaMono> linhas;
    Consulta q(QStringLiteral("select NCM,INICIO,TERMINO,EX,EXCLUSO from MONO"));
    q.executa();
    QSqlQuery &r = q.query();
    while (r.next()) {
        LinhaMono l;
        l.ncm = r.value(0).toString();
        l.inicio = r.value(1).toString();
        l.termino = r.value(2).toString();
        l.ex = r.value(3).toString();
        l.excluso = r.value(4).toString();
        linhas.push_back(std::move(l));
    }
    return linhas;
}

namespace {

int digito(QChar c) { return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1; }

// Value of the digits t[i, i+n); -1 when any is not a digit.
int numero(QStringView t, qsizetype i, qsizetype n)
{
    int v = 0;
    for (qsizetype k = i; k < i + n; ++k) {
        const int d = digito(t[k]);
        if (d < 0) return -1;
        v = v * 10 + d;
    }
    return v;
}

// yyyymm of a dd/mm/yyyy date; -1 when the text is not such a date.
int anoMesDeData(QStringView t)
{
    if (t.size() != 10 || t[2] != u'/' || t[5] != u'/') return -1;
    const int dia = numero(t, 0, 2), mes = numero(t, 3, 2), ano = numero(t, 6, 4);
    if (dia < 0 || mes < 0 || ano < 0 || !QDate::isValid(ano, mes, dia)) return -1;
    return ano * 100 + mes;
}

}

int anoMesItem(QStringView anoMes)
{
    const int v = anoMes.size() == 6 ? numero(anoMes, 0, 6) : -1;
    if (v < 0)
        throw ErroConversao(QStringLiteral("\"%1\" não é um ano e mês válido (aaaamm)").arg(anoMes.toString()));
    return v;
}

int anoMesData(QStringView data)
{
    const int v = anoMesDeData(data);
    if (v < 0) throw ErroConversao(QStringLiteral("\"%1\" não é uma data válida (dd/mm/aaaa)").arg(data.toString()));
    return v;
}

TabelaMono::TabelaMono(std::vector<LinhaMono> linhas) : m_linhas(std::move(linhas))
{
    m_nos.emplace_back();
    m_vigencias.reserve(m_linhas.size());
    for (int i = 0; i < int(m_linhas.size()); ++i) {
        const LinhaMono &l = m_linhas[size_t(i)];
        int no = 0;
        for (QChar c : semBrancos(l.ncm)) {
            int f = filho(no, c.unicode());
            if (f < 0) {
                f = int(m_nos.size());
                m_nos[size_t(no)].filhos.emplace_back(c.unicode(), f);
                m_nos.emplace_back();
            }
            no = f;
        }
        // Rows arrive in table order: the first to end here is the one that counts.
        if (m_nos[size_t(no)].primeira < 0) m_nos[size_t(no)].primeira = i;

        Vigencia v;
        v.inicio = anoMesDeData(l.inicio);
        v.inicioValido = v.inicio >= 0;
        if (semBrancos(l.termino).isEmpty()) {
            v.fim = 0;
            v.fimValido = true;
        } else {
            v.fim = anoMesDeData(l.termino);
            v.fimValido = v.fim >= 0;
        }
        m_vigencias.push_back(v);
    }
}

int TabelaMono::filho(int no, char16_t c) const
{
    for (const auto &[letra, destino] : m_nos[size_t(no)].filhos)
        if (letra == c) return destino;
    return -1;
}

int TabelaMono::primeiraCorrespondencia(QStringView ncm) const
{
    if (m_nos.empty()) return -1;
    int melhor = m_nos[0].primeira;
    int no = 0;
    for (QChar c : ncm) {
        no = filho(no, c.unicode());
        if (no < 0) break;
        const int p = m_nos[size_t(no)].primeira;
        if (p >= 0 && (melhor < 0 || p < melhor)) melhor = p;
    }
    return melhor;
}

int TabelaMono::primeiraCorrespondenciaVarredura(QStringView ncm) const
{
    for (int i = 0; i < int(m_linhas.size()); ++i) {
        const QStringView t = semBrancos(m_linhas[size_t(i)].ncm);
        if (ncm.size() >= t.size() && ncm.left(t.size()) == t) return i;
    }
    return -1;
}

Classificacao TabelaMono::classifica(QStringView ncm, int item, Marca marca) const
{
    Classificacao r;
    r.marca = marca;
    const int i = primeiraCorrespondencia(ncm);
    if (i < 0) return r;
    r.casou = true;

    const LinhaMono &linha = m_linhas[size_t(i)];
    const Vigencia &v = m_vigencias[size_t(i)];
    if (!v.inicioValido) anoMesData(linha.inicio);
    if (!v.fimValido) anoMesData(linha.termino);

    if (item < v.inicio || (v.fim != 0 && item > v.fim)) {
        r.marca = Marca::ForaVigencia;
        r.contador = 4;
        return r;
    }
    r.candidato = true;
    const bool temEx = !linha.ex.isEmpty();   // a blank is a code too
    if (marca == Marca::SalvaSim) {
        r.marca = Marca::Mono;
        r.contador = 1;
    } else if (!temEx && linha.excluso == u"N") {
        r.marca = Marca::Mono;
        r.contador = 1;
    } else if (temEx && linha.excluso == u"N") {
        r.marca = Marca::ExTipi;
        r.contador = 2;
    } else if (temEx && linha.excluso == u"S") {
        r.marca = Marca::Excluso;
        r.contador = 3;
    }
    return r;
}
