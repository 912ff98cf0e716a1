#include "reports/espelho_grafico.h"

#include "base/competencia.h"
#include "base/formatos.h"
#include "reports/espelho.h"
#include "reports/relatorio.h"

#include <QBrush>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <algorithm>
#include <cmath>

namespace espelhoGrafico {

QList<Barra> barras(const espelho::Espelho &e)
{
    const bool selic = !e.selicAte.isEmpty() && e.erroSelic.isEmpty();
    QList<Barra> r;
    for (const espelho::Periodo &p : e.periodos) {
        Barra b;
        b.mes = p.mesAno();
        if (!p.apurado()) {
            b.marca = Marca::NaoApurado;
        } else {
            b.valor = selic && p.atualizado ? p.creditoFederalAtualizado : p.creditoFederal;
            if (selic && p.prescrito) b.marca = Marca::Prescrito;
            else if (p.faltamNotas) b.marca = Marca::FaltamNotas;
            else if (b.valor < Decimal()) b.marca = Marca::APagar;
        }
        r << b;
    }
    return r;
}

QString legendaValor(const espelho::Espelho &e)
{
    if (!e.selicAte.isEmpty() && e.erroSelic.isEmpty())
        return QStringLiteral("crédito federal (PIS + COFINS) atualizado pela SELIC até %1").arg(Competencia::mesAnoDe(e.selicAte));
    return QStringLiteral("crédito federal (PIS + COFINS), sem atualização");
}

QColor cor(Marca m)
{
    switch (m) {
    case Marca::Credito: return QColor(0x2b, 0x6c, 0xb0);
    case Marca::FaltamNotas: return QColor(0xdd, 0x6b, 0x20);
    case Marca::APagar: return QColor(0xc5, 0x30, 0x30);
    case Marca::Prescrito: return QColor(0xa0, 0xae, 0xc0);
    case Marca::NaoApurado: break;
    }
    return QColor(0x4a, 0x55, 0x68);
}

QString legenda(Marca m)
{
    switch (m) {
    case Marca::Credito: return QStringLiteral("crédito federal");
    case Marca::FaltamNotas: return QStringLiteral("notas abaixo do declarado (faltam XML)");
    case Marca::APagar: return QStringLiteral("a pagar: retificação aumenta o devido");
    case Marca::Prescrito: return QStringLiteral("PRESCRITO (fora dos totais)");
    case Marca::NaoApurado: break;
    }
    return QStringLiteral("não apurado: sem extrato ou a importar de novo");
}

namespace {

QFont fonte(int pixels, bool negrito = false) { return relatorio::fonteQt(relatorio::Fonte{false, pixels, negrito, false}); }

void preenche(QPainter &p, const QRectF &r, Marca m)
{
    p.setPen(QPen(cor(m).darker(130), 0.6));
    p.setBrush(cor(m));
    p.drawRect(r);
    if (m == Marca::Prescrito) {
        // hatched, so that it reads apart also in grey print
        p.setBrush(QBrush(QColor(0x4a, 0x55, 0x68), Qt::BDiagPattern));
        p.drawRect(r);
    }
}

// The month without an extract: a cross standing on the axis.
void cruz(QPainter &p, QPointF c, double t)
{
    p.setPen(QPen(cor(Marca::NaoApurado), 1.6));
    p.drawLine(c + QPointF(-t, -t), c + QPointF(t, t));
    p.drawLine(c + QPointF(-t, t), c + QPointF(t, -t));
}

// A step of 1, 2 or 5 times a power of ten giving about five intervals.
double passo(double amplitude)
{
    if (amplitude <= 0) return 1;
    const double bruto = amplitude / 5;
    const double mag = std::pow(10.0, std::floor(std::log10(bruto)));
    const double n = bruto / mag;
    return (n <= 1 ? 1 : n <= 2 ? 2 : n <= 5 ? 5 : 10) * mag;
}

QString textoEixo(double v, double passo)
{
    return formatos::formata(passo < 1 ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0"), v);
}

// The marks the legend names: the credit always, the others where a bar has them.
QList<Marca> marcasMostradas(const QList<Barra> &barras)
{
    QList<Marca> marcas{Marca::Credito};
    for (Marca m : {Marca::FaltamNotas, Marca::APagar, Marca::Prescrito, Marca::NaoApurado})
        if (std::any_of(barras.begin(), barras.end(), [m](const Barra &b) { return b.marca == m; })) marcas << m;
    return marcas;
}

// A legend entry's width: its sample, its text and the gap to the next.
double larguraItem(const QFontMetricsF &fm, Marca m) { return 18 + fm.horizontalAdvance(legenda(m)) + 18; }

// The legend's marks in rows no wider than `largura` (a row holds one at least).
QList<QList<Marca>> linhasDaLegenda(const QList<Marca> &marcas, const QFontMetricsF &fm, double largura)
{
    QList<QList<Marca>> linhas{{}};
    double usada = 0;
    for (Marca m : marcas) {
        const double w = larguraItem(fm, m);
        if (usada + w > largura && !linhas.last().isEmpty()) {
            linhas.append(QList<Marca>());
            usada = 0;
        }
        linhas.last() << m;
        usada += w;
    }
    return linhas;
}

// The legend at the foot of `area`: the marks the chart shows, in rows. Gives its height.
double pintaLegenda(QPainter &p, const QRectF &area, const QList<Barra> &barras)
{
    const QFont fLegenda = fonte(10);
    const QFontMetricsF fmL(fLegenda);
    const QList<QList<Marca>> linhas = linhasDaLegenda(marcasMostradas(barras), fmL, area.width());
    const double alturaLegenda = 16.0 * linhas.size() + 6;
    double yl = area.bottom() - alturaLegenda + 6;
    p.setFont(fLegenda);
    for (const QList<Marca> &l : linhas) {
        double x = area.left() + 4;
        for (Marca m : l) {
            const QRectF amostra(x, yl + 2, 12, 10);
            if (m == Marca::NaoApurado) cruz(p, amostra.center(), 4);
            else preenche(p, amostra, m);
            p.setPen(Qt::black);
            const QString t = legenda(m);
            p.drawText(QRectF(x + 18, yl, fmL.horizontalAdvance(t) + 4, 14), Qt::AlignLeft | Qt::AlignVCenter, t);
            x += larguraItem(fmL, m);
        }
        yl += 16;
    }
    return alturaLegenda;
}

// The value axis: from `base` to `topo` in steps of `intervalo`, both
// multiples of it, over the chart's height; zero always in it.
struct Escala {
    QRectF grafico;
    double intervalo, base, topo;

    double y(double v) const { return grafico.bottom() - (v - base) / (topo - base) * grafico.height(); }
    // the line of zero, whatever rounding the steps gathered
    bool ehZero(double v) const { return std::abs(v) < intervalo / 2; }
};

Escala escala(const QRectF &grafico, const QList<Barra> &barras)
{
    double maximo = 0, minimo = 0;
    for (const Barra &b : barras) {
        maximo = std::max(maximo, b.valor.paraDouble());
        minimo = std::min(minimo, b.valor.paraDouble());
    }
    if (maximo == 0 && minimo == 0) maximo = 1;
    const double d = passo(maximo - minimo);
    return Escala{grafico, d, std::floor(minimo / d + 1e-9) * d, std::ceil(maximo / d - 1e-9) * d};
}

// The grid, the axis' values at its left and the vertical axis.
void pintaGrade(QPainter &p, const QRectF &area, const Escala &e, const QFont &fEixo)
{
    const double d = e.intervalo;
    p.setFont(fEixo);
    for (double v = e.base; v <= e.topo + d / 2; v += d) {
        const double yy = e.y(v);
        p.setPen(QPen(e.ehZero(v) ? Qt::black : QColor(0xd0, 0xd5, 0xdd), e.ehZero(v) ? 1.0 : 0.5));
        p.drawLine(QPointF(e.grafico.left(), yy), QPointF(e.grafico.right(), yy));
        p.setPen(Qt::black);
        p.drawText(QRectF(area.left(), yy - 7, 70, 14), Qt::AlignRight | Qt::AlignVCenter, textoEixo(e.ehZero(v) ? 0 : v, d));
    }
    p.setPen(QPen(Qt::black, 1.0));
    p.drawLine(e.grafico.topLeft(), e.grafico.bottomLeft());
}

// One month's bar standing on zero (a cross where it was not computed), with
// its value over or under it where the value fits the month's width.
void pintaBarra(QPainter &p, const Escala &e, const Barra &b, double cx, double faixa, double largBarra, const QFont &fValor,
                const QFontMetricsF &fmV)
{
    const double zero = e.y(0);
    if (b.marca == Marca::NaoApurado) {
        cruz(p, QPointF(cx, zero - 6), std::min(5.0, largBarra / 2));
        return;
    }
    if (b.valor.ehZero()) return;
    const double yy = e.y(b.valor.paraDouble());
    preenche(p, QRectF(QPointF(cx - largBarra / 2, std::min(yy, zero)), QPointF(cx + largBarra / 2, std::max(yy, zero))), b.marca);
    const QString t = formatos::formata(QStringLiteral("#,##0.00"), b.valor);
    if (fmV.horizontalAdvance(t) + 2 > faixa) return;
    p.setFont(fValor);
    p.setPen(Qt::black);
    const bool acima = b.valor > Decimal();
    p.drawText(QRectF(cx - faixa / 2, acima ? yy - 13 : yy + 1, faixa, 12), Qt::AlignHCenter | Qt::AlignVCenter, t);
}

// The bars, a month's label under every k-th of them, as many as fit.
void pintaBarras(QPainter &p, const Escala &e, const QList<Barra> &barras, const QFont &fEixo)
{
    const int n = int(barras.size());
    if (n == 0) return;
    const QRectF &grafico = e.grafico;
    const double faixa = grafico.width() / n;
    const double largBarra = std::min(40.0, faixa * 0.7);
    const bool longo = faixa >= 46;
    const double largRotulo = QFontMetricsF(fEixo).horizontalAdvance(longo ? QStringLiteral("00/0000") : QStringLiteral("00/00")) + 6;
    const int k = std::max(1, int(std::ceil(largRotulo / faixa)));
    const QFont fValor = fonte(8);
    const QFontMetricsF fmV(fValor);
    for (int i = 0; i < n; ++i) {
        const Barra &b = barras[i];
        const double cx = grafico.left() + faixa * (i + 0.5);
        pintaBarra(p, e, b, cx, faixa, largBarra, fValor, fmV);
        if (i % k != 0) continue;
        p.setFont(fEixo);
        p.setPen(Qt::black);
        const QString m = longo ? b.mes : b.mes.left(3) + b.mes.right(2);
        p.drawText(QRectF(cx - largRotulo / 2, grafico.bottom() + 4, largRotulo, 14), Qt::AlignHCenter | Qt::AlignTop, m);
    }
}

}

void pinta(QPainter &p, const QRectF &area, const QList<Barra> &barras)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    const double alturaLegenda = pintaLegenda(p, area, barras);
    const QFont fEixo = fonte(9);
    const Escala e = escala(QRectF(area.left() + 74, area.top() + 16, area.width() - 82, area.height() - 16 - 30 - alturaLegenda), barras);
    pintaGrade(p, area, e, fEixo);
    pintaBarras(p, e, barras, fEixo);
}

}
