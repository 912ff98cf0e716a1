#include "import/janelas/u_nfce.h"

TFrmNFCE::TFrmNFCE(const ProjetoAtual &projeto, QWidget *parent) : TFrmNFE(descricaoNfce(), projeto, parent) {}
