#pragma once
#include "import/importacao_nfe.h"

#include <functional>

class QProgressBar;

// One long action of a window at a time (a load, an import, a check): while it
// runs the window stays painted, the main window does not close under it, the
// window's commands are held, and a click made meanwhile finds it busy.
class OcupacaoJanela {
public:
    // `mostra` holds (true) or frees (false) the window's commands.
    explicit OcupacaoJanela(std::function<void(bool ocupada)> mostra) : m_mostra(std::move(mostra)) {}

    bool ocupada() const { return m_ocupada; }
    // Runs `acao` as one user action, its progress on `barra`; nothing when an
    // action runs already.
    void executa(QProgressBar *barra, const std::function<void(const Execucao &)> &acao);

private:
    std::function<void(bool)> m_mostra;
    bool m_ocupada = false;
};
