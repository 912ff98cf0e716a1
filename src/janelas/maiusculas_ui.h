#pragma once

class QLineEdit;
class QComboBox;

// Makes an edit turn what is typed or pasted into upper case as it comes in,
// keeping the cursor where it was. Texts the program puts in with setText()
// pass through the same rule and are upper-cased too.
void ligaMaiusculas(QLineEdit *edit);
