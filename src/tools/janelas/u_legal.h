#pragma once
#include "janelas/janelas_ui.h"

class QButtonGroup;
class QStackedWidget;

// The legal texts the calculation rests on and the program's licence, one page
// each; the page tabs wrap onto more rows when the window is narrow.
class TFLegal : public JanelaFilha {
    Q_OBJECT
public:
    explicit TFLegal(QWidget *parent = nullptr);

    int paginaAtual() const;
    void mostraPagina(int indice);
    int quantidadePaginas() const;
    QString tituloPagina(int indice) const;
    QWidget *pagina(int indice) const;

private:
    QButtonGroup *m_abas = nullptr;
    QStackedWidget *m_paginas = nullptr;
};
