#pragma once
#include <QDialog>
#include <QIcon>
#include <QString>
#include <QWidget>
#include <functional>

// Kinds of windows the main window opens in tabs, one tab per kind.
enum class TipoJanela {
    DadosBasicos,
    Aliquotas,
    XmlNfe,
    XmlNfce,
    ProdutosImportados,
    ResultadoPeriodo,
    Profissional,
    NcmMonofasicos,
    Cfop,
    AtualizarVersao,
    BaseLegal,
};

// Kinds of modal dialogs the main window shows.
enum class TipoModal {
    NovoProjeto,
    BuscaProjeto,
    CalculadoraSimples,
    Backup,
    Sobre,
};

// Base of the windows shown in tabs: the caption is windowTitle(), the tab icon
// windowIcon(). aoMostrar is the window's load step (FormShow): it runs when the
// window is first shown, never again on its own, so what the user typed survives
// tab switches, a detach and a detached window shown again; a window reloads
// explicitly where it must. podeFechar is the window's own close query.
class JanelaFilha : public QWidget {
    Q_OBJECT
public:
    explicit JanelaFilha(QWidget *parent = nullptr);
    virtual bool podeFechar() { return true; }
    virtual void aoMostrar() {}
    void setVisible(bool visivel) override;

Q_SIGNALS:
    // The window's own close glyph: the main window closes the active tab.
    void pedeFechar();

private:
    bool m_carregada = false;
};

// Marks a long action (an import) in progress: while one runs, the main window
// does not close under it.
class AcaoLonga {
public:
    AcaoLonga();
    ~AcaoLonga();
    AcaoLonga(const AcaoLonga &) = delete;
    AcaoLonga &operator=(const AcaoLonga &) = delete;
    static bool emAndamento();
};

using FabricaJanela = std::function<JanelaFilha *(QWidget *dono)>;
using FabricaModal = std::function<QDialog *(QWidget *pai)>;

// The one place where windows are registered. A kind without a factory is a
// window still to come: its command and tree node are shown disabled.
FabricaJanela fabricaJanela(TipoJanela tipo);
FabricaModal fabricaModal(TipoModal tipo);
// The registry itself (registro_janelas_ui.cpp).
FabricaJanela fabricaJanelaRegistrada(TipoJanela tipo);
FabricaModal fabricaModalRegistrada(TipoModal tipo);
// Tests put their own window in place of a kind; an empty factory removes it.
void substituiFabricaJanela(TipoJanela tipo, FabricaJanela fabrica);
void limpaSubstituicoes();

// Seam for modal dialogs: production runs exec(); tests drive the dialog's
// widgets and return its result.
using ExibidorModal = std::function<int(QDialog *)>;
void defineExibidorModal(ExibidorModal exibidor);
int exibeModal(QDialog *dialogo);

// The title strip every child window carries: a caption on grey with a close
// glyph at its right end, which emits the window's pedeFechar.
QWidget *criaFaixaTitulo(JanelaFilha *janela, const QString &texto);
