#pragma once
// Everything a window unit needs from the kit, in one include: the tab window
// base, the modal seam, the long-action guard.
#include "base/acao_longa.h"
#include "janelas/dialogo_modal_ui.h"
#include "janelas/janela_filha_ui.h"
