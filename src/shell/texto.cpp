#include "shell/texto.h"

namespace texto {

QString apara(const QString &t)
{
    qsizetype ini = 0;
    qsizetype fim = t.size();
    while (ini < fim && t.at(ini).unicode() <= 0x20) ++ini;
    while (fim > ini && t.at(fim - 1).unicode() <= 0x20) --fim;
    return t.mid(ini, fim - ini);
}

}
