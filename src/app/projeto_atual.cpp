#include "app/projeto_atual.h"

ProjetoAtual::ProjetoAtual(QObject *parent) : QObject(parent) {}

void ProjetoAtual::tornaCorrente(int projeto, const QString &tipoCalculo)
{
    const QString tipo = tipoCalculo.left(60);
    if (m_tem && m_projeto == projeto && m_tipo == tipo) return;
    m_tem = true;
    m_projeto = projeto;
    m_tipo = tipo;
    Q_EMIT mudou();
}

void ProjetoAtual::limpa()
{
    if (!m_tem) return;
    m_tem = false;
    m_projeto = 0;
    m_tipo.clear();
    Q_EMIT mudou();
}
