#pragma once
#include <QList>
#include <QStringList>
#include <QWidget>

// One of the annex tables of the calculator, drawn here: a title row, one row
// per bracket, and a red marker at the left of the bracket found.
class TabelaAnexo : public QWidget {
    Q_OBJECT
public:
    TabelaAnexo(const QStringList &titulos, const QList<QStringList> &linhas, QWidget *parent = nullptr);

    // Marks a row (0-based); -1 removes the marker.
    void marca(int linha);
    int linhaMarcada() const { return m_marcada; }
    // Where a row is drawn and where the marker's tip points.
    QRect retanguloLinha(int linha) const;
    QPoint pontaMarcador() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    int alturaLinha() const;
    QList<int> larguras() const;

    QStringList m_titulos;
    QList<QStringList> m_linhas;
    int m_marcada = -1;
};
