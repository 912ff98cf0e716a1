#pragma once
#include "janelas/janelas_ui.h"

// The check listing of every item saved in the current project.
class TfrmProdutosImportados : public JanelaFilha {
    Q_OBJECT
public:
    explicit TfrmProdutosImportados(QWidget *parent = nullptr);

    void SpeedButton1Click();
};
