#include "tables/janelas/tabela_anexo_ui.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int MARGEM_MARCADOR = 22;   // room for the marker at the left
constexpr int FOLGA = 10;             // horizontal padding of a cell
}

TabelaAnexo::TabelaAnexo(const QStringList &titulos, const QList<QStringList> &linhas, QWidget *parent)
    : QWidget(parent), m_titulos(titulos), m_linhas(linhas)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QStringList texto;
    for (const QStringList &l : linhas) texto << l.join(QStringLiteral(", "));
    setAccessibleName(QStringLiteral("Tabela do anexo: ") + titulos.join(QStringLiteral(", ")));
    setAccessibleDescription(texto.join(QStringLiteral("; ")));
}

void TabelaAnexo::marca(int linha)
{
    m_marcada = (linha >= 0 && linha < m_linhas.size()) ? linha : -1;
    update();
}

int TabelaAnexo::alturaLinha() const { return fontMetrics().height() + 6; }

QList<int> TabelaAnexo::larguras() const
{
    QFont negrito = font();
    negrito.setBold(true);
    const QFontMetrics fmN(negrito);
    QList<int> w;
    for (const QString &t : m_titulos) w << fmN.horizontalAdvance(t) + 2 * FOLGA;
    for (const QStringList &l : m_linhas)
        for (int c = 0; c < l.size() && c < w.size(); ++c) w[c] = qMax(w[c], fontMetrics().horizontalAdvance(l[c]) + 2 * FOLGA);
    return w;
}

QSize TabelaAnexo::sizeHint() const
{
    int largura = MARGEM_MARCADOR + 1;
    for (int w : larguras()) largura += w;
    return {largura, alturaLinha() * int(m_linhas.size() + 1) + 1};
}

QRect TabelaAnexo::retanguloLinha(int linha) const
{
    const int h = alturaLinha();
    return {MARGEM_MARCADOR, h * (linha + 1), sizeHint().width() - MARGEM_MARCADOR - 1, h};
}

QPoint TabelaAnexo::pontaMarcador() const
{
    if (m_marcada < 0) return {};
    const QRect r = retanguloLinha(m_marcada);
    return {MARGEM_MARCADOR - 3, r.center().y()};
}

void TabelaAnexo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QList<int> w = larguras();
    const int h = alturaLinha();
    const int direita = sizeHint().width() - 1;

    // title row
    QFont negrito = font();
    negrito.setBold(true);
    p.fillRect(QRect(MARGEM_MARCADOR, 0, direita - MARGEM_MARCADOR, h), QColor(0x1e, 0x5a, 0x9e));
    p.setFont(negrito);
    p.setPen(Qt::white);
    int x = MARGEM_MARCADOR;
    for (int c = 0; c < m_titulos.size(); ++c) {
        p.drawText(QRect(x, 0, w[c], h), Qt::AlignCenter, m_titulos[c]);
        x += w[c];
    }

    // bracket rows
    p.setFont(font());
    for (int i = 0; i < m_linhas.size(); ++i) {
        const QRect r = retanguloLinha(i);
        QColor fundo = i % 2 ? QColor(0xee, 0xf3, 0xfa) : QColor(Qt::white);
        if (i == m_marcada) fundo = QColor(0xff, 0xf2, 0xa8);
        p.fillRect(r, fundo);
        p.setPen(Qt::black);
        QFont f = font();
        f.setBold(i == m_marcada);
        p.setFont(f);
        x = MARGEM_MARCADOR;
        for (int c = 0; c < m_linhas[i].size() && c < w.size(); ++c) {
            const Qt::Alignment a = c == 0 ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter);
            p.drawText(QRect(x + FOLGA / 2, r.top(), w[c] - FOLGA, h), a, m_linhas[i][c]);
            x += w[c];
        }
    }

    // grid lines
    p.setPen(QColor(0x9a, 0xa6, 0xb4));
    const int fundoTabela = h * int(m_linhas.size() + 1);
    for (int i = 0; i <= m_linhas.size() + 1; ++i) p.drawLine(MARGEM_MARCADOR, i * h, direita, i * h);
    x = MARGEM_MARCADOR;
    p.drawLine(x, 0, x, fundoTabela);
    for (int c : w) {
        x += c;
        p.drawLine(x, 0, x, fundoTabela);
    }

    // the red marker pointing at the bracket found
    if (m_marcada >= 0) {
        const QPoint ponta = pontaMarcador();
        QPainterPath seta;
        seta.moveTo(ponta);
        seta.lineTo(2, ponta.y() - 7);
        seta.lineTo(2, ponta.y() + 7);
        seta.closeSubpath();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.fillPath(seta, QColor(0xd0, 0x10, 0x10));
    }
}
