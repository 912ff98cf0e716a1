#pragma once
#include "janelas/dialogo_modal_ui.h"
#include "janelas/janela_filha_ui.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

// Kinds of windows the main window opens in tabs, one tab per kind.
enum class TipoJanela {
    DadosBasicos,
    Aliquotas,
    XmlNfe,
    XmlNfce,
    XmlCfe,
    ProdutosImportados,
    ResultadoPeriodo,
    Profissional,
    NcmMonofasicos,
    Cfop,
    AtualizarVersao,
    BaseLegal,
    CorrecaoXml,
    TabelaSelic,
    EspelhoRetificacao,
};

// Kinds of modal dialogs the main window shows.
enum class TipoModal {
    NovoProjeto,
    BuscaProjeto,
    CalculadoraSimples,
    Backup,
    Sobre,
};

class ProjetoAtual;

// A factory gets the window's owner and the main window's current project,
// which the window keeps a reference to (it does not own it) when it works on a
// project and ignores otherwise.
using FabricaJanela = std::function<JanelaFilha *(QWidget *dono, ProjetoAtual &projeto)>;
using FabricaModal = std::function<QDialog *(QWidget *pai, ProjetoAtual &projeto)>;

// The one place where windows are registered. A kind without a factory is a
// window still to come: its command and tree node are shown disabled.
FabricaJanela fabricaJanela(TipoJanela tipo);
FabricaModal fabricaModal(TipoModal tipo);
// The registry itself (registro_janelas.cpp).
FabricaJanela fabricaJanelaRegistrada(TipoJanela tipo);
FabricaModal fabricaModalRegistrada(TipoModal tipo);
// Tests put their own window in place of a kind; an empty factory removes it.
void substituiFabricaJanela(TipoJanela tipo, FabricaJanela fabrica);
void limpaSubstituicoes();

// Shows the registered dialog of a kind and hands back its result; nothing when
// the kind has no dialog yet. R is the result struct the dialog derives with.
template<typename R>
std::optional<R> exibeModalRegistrado(TipoModal tipo, QWidget *pai, ProjetoAtual &projeto)
{
    const FabricaModal fabrica = fabricaModal(tipo);
    if (!fabrica) return std::nullopt;
    std::unique_ptr<QDialog> dialogo(fabrica(pai, projeto));
    auto *tipado = dynamic_cast<DialogoModal<R> *>(dialogo.get());
    if (!tipado) throw std::logic_error("modal dialog of another result type");
    return exibeModal(*tipado);
}
