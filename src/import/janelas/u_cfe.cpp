#include "import/janelas/u_cfe.h"

TFrmCFE::TFrmCFE(QWidget *parent) : TFrmNFE(descricaoCfe(), parent) {}
