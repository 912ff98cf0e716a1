#pragma once

class QLineEdit;
class QComboBox;

// Makes an edit turn what is typed into upper case as it is typed, keeping the
// cursor where it was. Texts put in by the program are left as they are.
void ligaMaiusculas(QLineEdit *edit);
