#include "base/desoneracao.h"

Decimal valorADesonerar(Decimal base, Decimal taxa, int casas)
{
    return base.multiplicaDivide(taxa, Decimal::deInteiro(100), casas);
}
