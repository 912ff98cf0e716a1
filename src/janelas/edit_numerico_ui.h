#pragma once
#include "base/decimal.h"

#include <QLineEdit>
#include <optional>

// A numeric edit with two decimals in the Brazilian form (1.234,56). Only digits,
// a minus sign, thousands points and a comma with up to two decimals can be typed.
class EditNumerico : public QLineEdit {
    Q_OBJECT
public:
    explicit EditNumerico(QWidget *parent = nullptr);

    // The number shown; an empty edit is 0, a text that is not a number is nothing.
    std::optional<Decimal> valor() const;
};
