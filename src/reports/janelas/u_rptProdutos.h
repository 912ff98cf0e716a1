#pragma once
#include "app/projeto_atual.h"
#include "janelas/janelas_ui.h"

// The check listing of every item saved in the current project.
class TfrmProdutosImportados : public JanelaFilha {
    Q_OBJECT
public:
    explicit TfrmProdutosImportados(const ProjetoAtual &projeto, QWidget *parent = nullptr);

    void SpeedButton1Click();

private:
    const ProjetoAtual &m_projeto;
};
