#include "import/janelas/u_nfce.h"

TFrmNFCE::TFrmNFCE(QWidget *parent) : TFrmNFE(descricaoNfce(), parent) {}
