#pragma once
#include <QString>
#include <QWidget>

class QVBoxLayout;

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

// The title strip every child window carries: a caption on grey with a close
// glyph at its right end, which emits the window's pedeFechar.
QWidget *criaFaixaTitulo(JanelaFilha *janela, const QString &texto);
// The window's own layout, edge to edge, with the title strip on top.
QVBoxLayout *criaLayoutComFaixa(JanelaFilha *janela, const QString &texto);
