#include "base/acao_longa.h"

namespace {
int g_acoesLongas = 0;
}

AcaoLonga::AcaoLonga() { ++g_acoesLongas; }
AcaoLonga::~AcaoLonga() { --g_acoesLongas; }
bool AcaoLonga::emAndamento() { return g_acoesLongas > 0; }
