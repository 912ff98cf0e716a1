// Look-up of the registry with the replacements tests put in place.
#include "principal/registro_janelas.h"

#include <QHash>

namespace {
QHash<int, FabricaJanela> g_substitutas;
}

FabricaJanela fabricaJanela(TipoJanela tipo)
{
    const auto it = g_substitutas.constFind(int(tipo));
    return it != g_substitutas.constEnd() ? *it : fabricaJanelaRegistrada(tipo);
}

FabricaModal fabricaModal(TipoModal tipo) { return fabricaModalRegistrada(tipo); }

void substituiFabricaJanela(TipoJanela tipo, FabricaJanela fabrica) { g_substitutas.insert(int(tipo), std::move(fabrica)); }

void limpaSubstituicoes() { g_substitutas.clear(); }
