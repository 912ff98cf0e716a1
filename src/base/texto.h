#pragma once
#include <QString>

// Text checks shared by the windows' validations.
namespace texto {

// The text without spaces and control characters (code points up to U+0020) at
// either end; other blanks, such as a no-break space, stay.
QString apara(const QString &t);

// True when nothing but spaces and control characters remains.
inline bool vazio(const QString &t) { return apara(t).isEmpty(); }

// The text on one line: each line break, with the blanks around it, becomes
// " - ". For outputs that read one message per line.
QString umaLinha(const QString &t);

// "1 item salvo", "1.822 itens salvos": the count, grouped the Brazilian way,
// and the words for one or for many.
QString contagem(qint64 n, const QString &um, const QString &varios);

}
