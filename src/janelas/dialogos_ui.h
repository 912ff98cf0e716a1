#pragma once
#include "base/dialogos.h"

class QWidget;

// The production dialogs: modal QMessageBoxes over the active window.
class DialogosQt : public ServicoDialogos {
public:
    Resposta caixa(const QString &texto, const QString &titulo, Estilo estilo) override;
    void simples(const QString &texto, const QString &titulo) override;
    Resposta porTipo(const QString &texto, int tipo, bool simNao) override;
    bool erroNaoTratado(const QString &texto, const QString &titulo) override;
};
