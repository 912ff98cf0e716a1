#pragma once
#include <QSet>
#include <QString>
#include <QStringList>

// Table CFOP: the codes the invoice import treats as sales.
namespace cfop {

// The codes guaranteed on every opening of the CFOP window, in order.
const QStringList &padroes();

// Inserts each default code that is missing, in the order above; a code already
// present is left alone.
void garantePadroes();

// The codes in the order the engine returns them.
QStringList lista();

// The codes as a set, for look-ups during an import.
QSet<QString> conjunto();

// Whether the code, exactly as given, is stored.
bool existe(const QString &codigo);

enum class Inclusao { Vazio, JaExiste, Incluido };
// Adds the code without the blanks around it, as the import compares it.
Inclusao inclui(const QString &codigo);

// Deletes every row holding the code exactly as given; false when none did (a
// missing code is no error).
bool exclui(const QString &codigo);

}
