#include "janelas/edit_numerico_ui.h"

#include "base/formatos.h"
#include "base/texto.h"

#include <QRegularExpressionValidator>

EditNumerico::EditNumerico(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^-?[0-9.]*(,[0-9]{0,2})?$")), this));
}

std::optional<Decimal> EditNumerico::valor() const
{
    if (texto::vazio(text())) return Decimal();
    return formatos::leNumero(text());
}
