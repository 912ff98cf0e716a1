#pragma once
// Everything a window unit needs from the shell, in one include: the tab window
// base, the registry of window kinds with the modal seam, the long-action guard.
#include "shell/acao_longa.h"
#include "shell/janela_filha_ui.h"
#include "shell/registro_janelas_ui.h"
