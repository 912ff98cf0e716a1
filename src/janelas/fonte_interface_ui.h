#pragma once
#include <QFont>

// The font of the windows. Windows names its dialog font (Segoe UI, or MS Shell
// Dlg for Tahoma); where that font is missing (Wine without its own fonts, a
// trimmed system) Qt falls back to the first family it knows, often a serif
// that reads badly. DejaVu Sans, the font of the reports and of the Linux
// windows, installed with the program, then stands in at the same size.
QFont fonteInterface(const QFont &sistema);

// Sets the application's font to fonteInterface of the current one.
void ajustaFonteInterface();
