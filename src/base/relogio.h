#pragma once
#include <QDateTime>

// The one source of "now" for stamps (backup names, report dates), so a test
// can fix the moment instead of depending on the machine's clock.
namespace relogio {

// The fixed moment when one is set, otherwise the machine's local time.
QDateTime agora();

// Fixes the clock; an invalid moment gives the machine's clock back.
void fixa(const QDateTime &momento);

// Fixes the clock for a scope and restores the previous one on leaving it.
class Fixo {
public:
    explicit Fixo(const QDateTime &momento);
    ~Fixo();
    Fixo(const Fixo &) = delete;
    Fixo &operator=(const Fixo &) = delete;

private:
    QDateTime m_anterior;
};

}
