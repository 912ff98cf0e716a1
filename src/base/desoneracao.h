#pragma once
#include "base/decimal.h"

// The amount to relieve: the monophasic revenue `base` times the month's rate
// `taxa` (PIS + COFINS, in percent) over 100, computed exactly and rounded
// once, halves away from zero, to `casas` decimals. The caller states where
// the figure is rounded: the consolidated claim rounds each month to cents
// (2), the preview adds its months whole (Decimal::CASAS) and rounds the sum.
// ErroCalculo when the result is beyond Decimal's range.
Decimal valorADesonerar(Decimal base, Decimal taxa, int casas);
