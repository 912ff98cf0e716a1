#pragma once
#include "import/janelas/u_nfe.h"

// "Importar XML (NFCE)": the import window built from the NFC-e description
// (model 65, value vProd - vDesc, items saved with TIPO "NFCE").
class TFrmNFCE : public TFrmNFE {
    Q_OBJECT
public:
    explicit TFrmNFCE(const ProjetoAtual &projeto, QWidget *parent = nullptr);
};
