#include "base/relogio.h"

#include <QMutex>

namespace relogio {
namespace {
QMutex trava;
QDateTime fixado;
}

QDateTime agora()
{
    {
        QMutexLocker l(&trava);
        if (fixado.isValid()) return fixado;
    }
    return QDateTime::currentDateTime();
}

void fixa(const QDateTime &momento)
{
    QMutexLocker l(&trava);
    fixado = momento;
}

Fixo::Fixo(const QDateTime &momento)
{
    QMutexLocker l(&trava);
    m_anterior = fixado;
    fixado = momento;
}

Fixo::~Fixo() { fixa(m_anterior); }

}
