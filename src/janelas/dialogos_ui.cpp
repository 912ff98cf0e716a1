#include "janelas/dialogos_ui.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon iconeEstilo(Estilo e)
{
    switch (e) {
    case Estilo::Erro: return QMessageBox::Critical;
    case Estilo::Aviso:
    case Estilo::AvisoSimNao: return QMessageBox::Warning;
    case Estilo::Informacao: return QMessageBox::Information;
    case Estilo::Pergunta: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::Icon iconeTipo(int tipo)
{
    switch (tipo) {
    case 0: return QMessageBox::Warning;
    case 1: return QMessageBox::Critical;
    case 2: return QMessageBox::Information;
    default: return QMessageBox::Question;
    }
}

void traduzBotoes(QMessageBox &box)
{
    if (auto *b = box.button(QMessageBox::Yes)) b->setText(QStringLiteral("&Sim"));
    if (auto *b = box.button(QMessageBox::No)) b->setText(QStringLiteral("&Não"));
}

Resposta mostra(QMessageBox::Icon icone, const QString &texto, const QString &titulo, bool simNao)
{
    QMessageBox box(icone, titulo, texto, QMessageBox::NoButton, QApplication::activeWindow());
    if (simNao) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    traduzBotoes(box);
    const int r = box.exec();
    if (!simNao) return Resposta::Ok;
    return r == QMessageBox::Yes ? Resposta::Sim : Resposta::Nao;
}

}

Resposta DialogosQt::caixa(const QString &texto, const QString &titulo, Estilo estilo)
{
    return mostra(iconeEstilo(estilo), texto, titulo, simNao(estilo));
}

void DialogosQt::simples(const QString &texto, const QString &titulo)
{
    mostra(QMessageBox::NoIcon, texto, titulo, false);
}

Resposta DialogosQt::porTipo(const QString &texto, int tipo, bool simNao)
{
    return mostra(iconeTipo(tipo), texto, legendaTipo(tipo), simNao);
}

bool DialogosQt::erroNaoTratado(const QString &texto, const QString &titulo)
{
    QMessageBox box(QMessageBox::Critical, titulo, texto, QMessageBox::NoButton, QApplication::activeWindow());
    auto *continuar = box.addButton(QStringLiteral("&Continuar"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("&Encerrar o programa"), QMessageBox::DestructiveRole);
    box.setDefaultButton(continuar);
    box.setEscapeButton(continuar);
    box.exec();
    return box.clickedButton() == continuar;
}
