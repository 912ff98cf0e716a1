#include "janelas/icones_ui.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

QPixmap pasta(const QColor &cor, int lado = 16)
{
    QPixmap p(lado, lado);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(cor.darker(160));
    g.setBrush(cor);
    const qreal u = lado / 16.0;
    g.drawRoundedRect(QRectF(1 * u, 4 * u, 14 * u, 10 * u), 1.5 * u, 1.5 * u);
    g.drawRect(QRectF(2 * u, 2.5 * u, 5 * u, 2 * u));
    return p;
}

QPixmap documento(int lado = 16)
{
    QPixmap p(lado, lado);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QColor(60, 90, 140));
    g.setBrush(QColor(235, 242, 252));
    const qreal u = lado / 16.0;
    g.drawRect(QRectF(3 * u, 1 * u, 10 * u, 14 * u));
    for (int i = 0; i < 4; ++i) g.drawLine(QPointF(5 * u, (4 + 3 * i) * u), QPointF(11 * u, (4 + 3 * i) * u));
    return p;
}

}

namespace icones {

QIcon programa()
{
    QIcon i;
    for (int lado : {16, 32, 64}) i.addPixmap(produto(lado));
    return i;
}

QIcon no()
{
    QIcon i(pasta(QColor(240, 200, 90)));
    i.addPixmap(pasta(QColor(90, 150, 230)), QIcon::Selected);
    return i;
}

QIcon noProjeto()
{
    const QPixmap p = pasta(QColor(240, 200, 90));
    QIcon i(p);
    i.addPixmap(p, QIcon::Selected);
    return i;
}

QIcon janela() { return QIcon(documento()); }

QPixmap produto(int lado)
{
    QPixmap p(lado, lado);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient grad(0, 0, 0, lado);
    grad.setColorAt(0, QColor(30, 110, 190));
    grad.setColorAt(1, QColor(15, 60, 120));
    g.setPen(Qt::NoPen);
    g.setBrush(grad);
    g.drawRoundedRect(QRectF(0, 0, lado, lado), lado * 0.18, lado * 0.18);
    // a "Q" over a small rising bar chart
    g.setPen(QPen(Qt::white, lado * 0.09));
    g.setBrush(Qt::NoBrush);
    const QRectF anel(lado * 0.2, lado * 0.16, lado * 0.6, lado * 0.6);
    g.drawEllipse(anel);
    g.drawLine(QPointF(lado * 0.58, lado * 0.6), QPointF(lado * 0.82, lado * 0.86));
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(250, 205, 60));
    const qreal b = lado * 0.08;
    for (int k = 0; k < 3; ++k) {
        const qreal h = lado * (0.1 + 0.08 * k);
        g.drawRect(QRectF(lado * 0.36 + k * (b + lado * 0.03), lado * 0.56 - h, b, h));
    }
    return p;
}

}
