#include "base/texto.h"

#include <QLocale>

namespace texto {

QString apara(const QString &t)
{
    qsizetype ini = 0;
    qsizetype fim = t.size();
    while (ini < fim && t.at(ini).unicode() <= 0x20) ++ini;
    while (fim > ini && t.at(fim - 1).unicode() <= 0x20) --fim;
    return t.mid(ini, fim - ini);
}

QString umaLinha(const QString &t)
{
    QString saida;
    qsizetype ini = 0;
    while (ini <= t.size()) {
        qsizetype fim = ini;
        while (fim < t.size() && t.at(fim) != u'\n' && t.at(fim) != u'\r') ++fim;
        const QString parte = apara(t.mid(ini, fim - ini));
        if (!parte.isEmpty()) {
            if (!saida.isEmpty()) saida += QStringLiteral(" - ");
            saida += parte;
        }
        ini = fim + 1;
    }
    return saida;
}

QString contagem(qint64 n, const QString &um, const QString &varios)
{
    const QString numero = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n);
    return numero + u' ' + (n == 1 ? um : varios);
}

}
