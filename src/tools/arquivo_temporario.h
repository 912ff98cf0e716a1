#pragma once
// The temporary file of a write now lives on the ground floor, where the
// download uses it too.
#include "base/arquivo_temporario.h"
