#pragma once
#include "import/janelas/u_nfe.h"

// "Importar XML (CF-e SAT)": the import window built from the CF-e SAT
// description (model 59, value vItem, items saved with TIPO "CFE").
class TFrmCFE : public TFrmNFE {
    Q_OBJECT
public:
    explicit TFrmCFE(const ProjetoAtual &projeto, QWidget *parent = nullptr);
};
