#include "import/janelas/u_cfe.h"

TFrmCFE::TFrmCFE(const ProjetoAtual &projeto, QWidget *parent) : TFrmNFE(descricaoCfe(), projeto, parent) {}
