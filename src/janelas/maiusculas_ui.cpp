#include "janelas/maiusculas_ui.h"

#include <QLineEdit>
#include <QValidator>

namespace {

// A validator may rewrite the input in place: every keystroke and paste passes
// through it, and undo keeps working.
class ValidadorMaiusculas : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &entrada, int &pos) const override
    {
        const QString maiusculo = entrada.toUpper();
        if (maiusculo.size() == entrada.size()) {
            entrada = maiusculo;
        } else {
            // a letter that grows in upper case (ß -> SS) moves the cursor along
            const int antes = int(entrada.left(pos).toUpper().size());
            entrada = maiusculo;
            pos = antes;
        }
        return Acceptable;
    }
};

}

void ligaMaiusculas(QLineEdit *edit)
{
    edit->setValidator(new ValidadorMaiusculas(edit));
}
