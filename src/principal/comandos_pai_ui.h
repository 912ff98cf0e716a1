#pragma once
#include "janelas/botoes_ui.h"
#include "principal/registro_janelas.h"

#include <optional>

class TFPai;
class QMenuBar;
class QTabWidget;

// The main window's commands. One row drives a menu entry and a tool-strip
// button (either may be missing), and both do the same. A row that opens a
// window or a dialog is enabled only while that kind is registered; a row with
// a semProjeto text needs a current project and shows that warning without one.
// A new command is one more row of COMANDOS in comandos_pai_ui.cpp.
enum class MenuPai { Nenhum, Projeto, Tabela, Relatorio, Ferramenta, Sobre };
enum class PaginaFaixa { Nenhuma, Projeto, Tabela };

struct ComandoPai {
    MenuPai menu = MenuPai::Nenhum;
    const char *entrada = nullptr;       // caption of the menu entry
    const char *nomeAcao = nullptr;      // its object name
    bool separadorAntes = false;         // a menu separator before the entry
    PaginaFaixa pagina = PaginaFaixa::Nenhuma;
    const char *botao = nullptr;         // caption of the tool-strip button
    EstiloBotao cor = EstiloBotao::Azul;
    std::optional<TipoJanela> janela;    // opens this window in a tab
    std::optional<TipoModal> modal;      // shows this dialog
    void (*executa)(TFPai &) = nullptr;  // what it does, when more than opening janela/modal
    const char *semProjeto = nullptr;    // warning shown when no project is current
};

// Builds the menus and the tool strip's pages from the table.
void montaComandos(TFPai &pai, QMenuBar *menu, QTabWidget *faixa);

// The tree of work steps: a top node and, under it, a node that opens a window
// (none yet where janela is empty: the node is shown disabled).
struct NoPainel {
    const char *grupo;
    const char *texto;
    std::optional<TipoJanela> janela;
};
const QList<NoPainel> &nosPainel();
