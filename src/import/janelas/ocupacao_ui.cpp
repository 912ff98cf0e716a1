#include "import/janelas/ocupacao_ui.h"

#include "base/acao_longa.h"
#include "base/dialogos.h"

#include <QCoreApplication>
#include <QProgressBar>

void OcupacaoJanela::executa(QProgressBar *barra, const std::function<void(const Execucao &)> &acao)
{
    // Clicks made meanwhile wait in the queue, as they would behind a busy window.
    if (m_ocupada) return;
    const AcaoLonga longa;
    m_ocupada = true;
    m_mostra(true);

    Execucao ex;
    ex.progresso = [barra](int posicao, int maximo) {
        barra->setRange(0, qMax(0, maximo));
        barra->setValue(posicao);
    };
    ex.pulso = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    executaAcao([&] { acao(ex); });

    m_ocupada = false;
    m_mostra(false);
}
