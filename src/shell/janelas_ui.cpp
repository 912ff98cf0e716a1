#include "shell/janelas_ui.h"

#include "shell/icones_ui.h"

#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QToolButton>

JanelaFilha::JanelaFilha(QWidget *parent) : QWidget(parent)
{
    setWindowIcon(icones::janela());
}

void JanelaFilha::setVisible(bool visivel)
{
    // Only explicit show()/hide() land here (a detach hides and shows too); a tab
    // page being switched does not.
    QWidget::setVisible(visivel);
    if (visivel && !m_carregada) {
        m_carregada = true;
        aoMostrar();
    }
}

namespace {
int g_acoesLongas = 0;
}

AcaoLonga::AcaoLonga() { ++g_acoesLongas; }
AcaoLonga::~AcaoLonga() { --g_acoesLongas; }
bool AcaoLonga::emAndamento() { return g_acoesLongas > 0; }

namespace {
ExibidorModal g_exibidor;
QHash<int, FabricaJanela> g_substitutas;
}

FabricaJanela fabricaJanela(TipoJanela tipo)
{
    const auto it = g_substitutas.constFind(int(tipo));
    return it != g_substitutas.constEnd() ? *it : fabricaJanelaRegistrada(tipo);
}

FabricaModal fabricaModal(TipoModal tipo) { return fabricaModalRegistrada(tipo); }

void substituiFabricaJanela(TipoJanela tipo, FabricaJanela fabrica) { g_substitutas.insert(int(tipo), std::move(fabrica)); }

void limpaSubstituicoes() { g_substitutas.clear(); }

void defineExibidorModal(ExibidorModal exibidor) { g_exibidor = std::move(exibidor); }

int exibeModal(QDialog *dialogo)
{
    if (g_exibidor) return g_exibidor(dialogo);
    return dialogo->exec();
}

QWidget *criaFaixaTitulo(JanelaFilha *janela, const QString &texto)
{
    auto *faixa = new QWidget(janela);
    faixa->setObjectName(QStringLiteral("faixaTitulo"));
    faixa->setAutoFillBackground(true);
    faixa->setStyleSheet(QStringLiteral("#faixaTitulo { background: #6b6b6b; }"));
    auto *lay = new QHBoxLayout(faixa);
    lay->setContentsMargins(8, 4, 4, 4);
    auto *rotulo = new QLabel(texto, faixa);
    rotulo->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    lay->addWidget(rotulo, 1);
    auto *fechar = new QToolButton(faixa);
    fechar->setObjectName(QStringLiteral("btnFecharJanela"));
    fechar->setText(QStringLiteral("X"));
    fechar->setToolTip(QStringLiteral("Fechar"));
    fechar->setAccessibleName(QStringLiteral("Fechar"));
    fechar->setAutoRaise(true);
    fechar->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    lay->addWidget(fechar);
    QObject::connect(fechar, &QToolButton::clicked, janela, &JanelaFilha::pedeFechar);
    return faixa;
}
