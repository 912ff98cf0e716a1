#include "reports/janelas/u_rptProdutos.h"

#include "reports/produtos.h"
#include "reports/janelas/u_visualizacao.h"
#include "base/dialogos.h"
#include "janelas/botoes_ui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmProdutosImportados::TfrmProdutosImportados(const ProjetoAtual &projeto, QWidget *parent)
    : JanelaFilha(parent), m_projeto(projeto)
{
    setObjectName(QStringLiteral("frmProdutosImportados"));
    setWindowTitle(QStringLiteral("Produtos "));

    auto *lay = criaLayoutComFaixa(this, QStringLiteral("RELATORIO PRODUTOS"));

    auto *linha = new QHBoxLayout;
    linha->setContentsMargins(16, 16, 16, 16);
    auto *texto = new QLabel(QStringLiteral("Listagem de todos os itens salvos no projeto, monofásicos ou não, "
                                            "para conferência."),
                             this);
    texto->setWordWrap(true);
    auto *imprimir = criaBotao(this, QStringLiteral("SpeedButton1"), QStringLiteral("IMPRIMIR"));
    linha->addWidget(texto, 1);
    linha->addWidget(imprimir);
    lay->addLayout(linha);
    lay->addStretch(1);

    connect(imprimir, &QPushButton::clicked, this, [this] { executaAcao([this] { SpeedButton1Click(); }); });
}

void TfrmProdutosImportados::SpeedButton1Click()
{
    visualiza(produtos::prepara(m_projeto.projeto()), this);
}
