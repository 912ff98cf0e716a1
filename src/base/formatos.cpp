#include "base/formatos.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdio>

namespace formatos {

namespace {

struct Padrao {
    QString antes, depois;        // literal text around the number
    int minInteiro = 0;           // '0' before the point
    int minCasas = 0, maxCasas = 0;
    bool agrupa = false;
};

bool ehDoNumero(QChar c) { return c == u'#' || c == u'0' || c == u',' || c == u'.'; }

Padrao lePadrao(const QString &p)
{
    Padrao r;
    bool viuNumero = false;
    QChar aspas;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        QString &literal = viuNumero ? r.depois : r.antes;
        if (!aspas.isNull()) {
            if (c == aspas) aspas = QChar();
            else literal += c;
        } else if (c == u'"' || c == u'\'') {
            aspas = c;
        } else if (!viuNumero && (c == u'#' || c == u'0' || (ehDoNumero(c) && i + 1 < p.size() && ehDoNumero(p[i + 1])))) {
            viuNumero = true;
            bool fracao = false;
            for (; i < p.size() && ehDoNumero(p[i]); ++i) {
                const QChar n = p[i];
                if (n == u'.') {
                    fracao = true;
                } else if (fracao) {
                    if (n == u'#' || n == u'0') ++r.maxCasas;
                    if (n == u'0') r.minCasas = r.maxCasas;
                } else if (n == u',') {
                    r.agrupa = true;
                } else if (n == u'0') {
                    ++r.minInteiro;
                }
            }
            --i;
        } else {
            literal += c;
        }
    }
    return r;
}

QString agrupado(const QString &digitos)
{
    QString r;
    const qsizetype n = digitos.size();
    for (qsizetype k = 0; k < n; ++k) {
        if (k > 0 && (n - k) % 3 == 0) r += u'.';
        r += digitos[k];
    }
    return r;
}

// A number's significant digits without leading or trailing zeros, and the
// power of ten of the first one: 0.0065 is "65" and -3.
struct Digitos {
    bool negativo = false;
    QString d;
    int expoente = 0;
};

// Keeps at most 15 significant digits, halves away from zero.
void arredonda15(Digitos &x)
{
    constexpr int MAX = 15;
    if (x.d.size() > MAX) {
        const bool sobe = x.d[MAX] >= u'5';
        x.d.truncate(MAX);
        if (sobe) {
            int k = MAX - 1;
            while (k >= 0 && x.d[k] == u'9') x.d[k--] = u'0';
            if (k >= 0) {
                x.d[k] = QChar(x.d[k].unicode() + 1);
            } else {
                x.d.prepend(u'1');
                x.d.truncate(MAX);
                ++x.expoente;
            }
        }
    }
    while (x.d.endsWith(u'0')) x.d.chop(1);
}

QString textoGeral(Digitos x)
{
    arredonda15(x);
    if (x.d.isEmpty()) return QStringLiteral("0");
    QString r = x.negativo ? QStringLiteral("-") : QString();
    const int e = x.expoente;
    if (e >= 15 || e < -5) {
        r += x.d[0];
        if (x.d.size() > 1) r += u',' + x.d.mid(1);
        return r + u'E' + QString::number(e);
    }
    if (e < 0) return r + QStringLiteral("0,") + QString(-e - 1, u'0') + x.d;
    QString inteiro = x.d.left(e + 1);
    inteiro += QString(e + 1 - inteiro.size(), u'0');
    r += inteiro;
    if (x.d.size() > e + 1) r += u',' + x.d.mid(e + 1);
    return r;
}

}

QString formata(const QString &padrao, Decimal valor)
{
    if (padrao.isEmpty()) return geral(valor);
    const Padrao p = lePadrao(padrao);
    // Decimal holds nine decimals: further places can only be zeros.
    QString t = valor.formata(qMin(p.maxCasas, Decimal::CASAS), u',');
    const bool negativo = t.startsWith(u'-');
    if (negativo) t.remove(0, 1);
    const qsizetype virgula = t.indexOf(u',');
    QString inteiro = virgula < 0 ? t : t.left(virgula);
    QString fracao = virgula < 0 ? QString() : t.mid(virgula + 1);
    fracao += QString(qMax(0, int(p.minCasas - fracao.size())), u'0');
    while (fracao.size() > p.minCasas && fracao.endsWith(u'0')) fracao.chop(1);
    if (inteiro == u"0" && p.minInteiro == 0) inteiro.clear();
    inteiro.prepend(QString(qMax(0, int(p.minInteiro - inteiro.size())), u'0'));

    QString r = negativo ? QStringLiteral("-") : QString();
    r += p.antes;
    r += p.agrupa ? agrupado(inteiro) : inteiro;
    if (!fracao.isEmpty()) r += u',' + fracao;
    return r + p.depois;
}

QString formata(const QString &padrao, double valor)
{
    // A share of an empty total (0/0) is shown as zero, as it always was.
    return formata(padrao, std::isfinite(valor) ? Decimal::deDouble(valor) : Decimal());
}

QString geral(Decimal valor)
{
    Digitos x;
    QString t = valor.formata(Decimal::CASAS, u'.');
    x.negativo = t.startsWith(u'-');
    if (x.negativo) t.remove(0, 1);
    const qsizetype ponto = t.indexOf(u'.');
    x.d = t.left(ponto) + t.mid(ponto + 1);
    int zeros = 0;
    while (zeros < x.d.size() && x.d[zeros] == u'0') ++zeros;
    x.d.remove(0, zeros);
    x.expoente = int(ponto) - zeros - 1;
    return textoGeral(x);
}

QString geral(double valor)
{
    if (std::isnan(valor)) return QStringLiteral("NAN");
    if (std::isinf(valor)) return valor < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // %.14e rounds to 15 significant digits: d.dddddddddddddde±x
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", valor);
    const QString t = QString::fromLatin1(buf);
    Digitos x;
    x.negativo = t.startsWith(u'-');
    const qsizetype e = t.indexOf(u'e');
    x.d = t.left(e).remove(u'-').remove(u'.');
    x.expoente = t.mid(e + 1).toInt();
    if (valor == 0) x.d.clear();
    return textoGeral(x);
}

QString data(const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

QString dataHora(const QDateTime &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

QString dataHoraBanco(const QString &texto)
{
    const QDateTime d = QDateTime::fromString(texto.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return d.isValid() ? dataHora(d) : texto;
}

std::optional<Decimal> leNumero(const QString &texto)
{
    static const QRegularExpression agrupado(
        QStringLiteral("^\\s*[-+]?\\d{1,3}(\\.\\d{3})+(,\\d*)?\\s*$"));
    QString t = texto;
    if (agrupado.match(t).hasMatch()) t.remove(u'.');
    else if (t.contains(u'.')) return std::nullopt;
    return Decimal::le(QStringView(t), u',');
}

}
