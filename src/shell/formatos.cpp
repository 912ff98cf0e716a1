#include "shell/formatos.h"

#include <QRegularExpression>

namespace formatos {

QString formata(const QString &padrao, Decimal valor)
{
    const QChar milhar = padrao.contains(u',') ? QChar(u'.') : QChar();
    return valor.formata(2, u',', milhar);
}

QString formata(const QString &padrao, double valor)
{
    return formata(padrao, Decimal::deDouble(valor));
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
