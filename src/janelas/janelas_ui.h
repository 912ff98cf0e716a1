#pragma once
// Everything a window unit needs from the shell, in one include: the tab window
// base, the registry of window kinds with the modal seam, the long-action guard.
#include "base/acao_longa.h"
#include "janelas/janela_filha_ui.h"
#include "janelas/registro_janelas_ui.h"
