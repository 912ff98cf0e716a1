#pragma once
#include "app/projeto_atual.h"
#include "principal/registro_janelas.h"
#include "base/download.h"

#include <QMainWindow>
#include <QPointer>

class QLabel;
class QMenu;
class QMenuBar;
class QStackedWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// Texts shared with the windows and tests.
namespace textosPai {
inline const QString TITULO_DESENHO = QStringLiteral("QUIRANTO - {PIS/COFINS}");
inline const QString CAPTION_AVISO = QStringLiteral("Quiranto 0.1");
inline const QString SITE_OFICIAL = site::OFICIAL;
}

// The main window: tool strip, menus, navigation tree, tabbed child windows and
// status bar. Closing it ends the program.
class TFPai : public QMainWindow {
    Q_OBJECT
public:
    // pastaPrograma: the folder whose "quiranto" executable gives the version.
    explicit TFPai(const QString &pastaPrograma, QWidget *parent = nullptr);
    ~TFPai() override;

    // Opens the window of a kind in a tab, or brings its tab forward.
    JanelaFilha *abreFormulario(TipoJanela tipo);
    // Closes the active tab after its window's close query; false if refused.
    bool mnuFechar();
    void mnuDesacoplarFormulario();
    // Closes every tab, each after its window's close query unless `perguntar`
    // is false (the project's data is gone anyway); stops at the first refusal
    // and gives false.
    bool fechaTodas(bool perguntar = true);
    // Every tab's close query, without closing any; false at the first refusal.
    bool podemFechar();
    // Closes the tabs, then the project; false, with the project still open,
    // when a window refused.
    bool fechaProjeto(bool perguntar = true);
    void montaPainel();
    // Reads the professional into the panel; a failed read throws.
    void setaPerito();

    // Shows a registered dialog whose result nobody reads.
    void abreModal(TipoModal tipo);
    // Text of the project node at the top of the tree.
    void atualizaNoProjeto(const QString &texto);

    // The current project, handed to the windows through the registry's factories.
    ProjetoAtual &projetoAtual() { return m_projeto; }

    QString tituloBase() const { return m_tituloBase; }
    QString versao() const { return m_versao; }
    QTreeWidget *painel() const { return m_painel; }
    QTabWidget *pageControl() const { return m_pageControl; }
    QWidget *panel2() const { return m_panel2; }
    QLabel *painelVersao() const { return m_stVersao; }
    QLabel *painelPerito() const { return m_stPerito; }
    // The window held by a tab (also while it is detached).
    JanelaFilha *janelaDaAba(int indice) const;
    // Clicks a tree node as the user would.
    void clicaNo(QTreeWidgetItem *no);

protected:
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void criaFaixaComandos();
    void criaCentro();
    void criaBarraStatus();
    void defineTitulo(const QString &novo);
    void PageControlChange(int indice);
    void PainelClick(QTreeWidgetItem *no);
    bool fechaAba(int indice, bool perguntar = true);
    void descarta(QWidget *pagina);
    void atualizaPainelInicial();
    // setaPerito on showing and activation, its failure reported once per failure.
    void atualizaPerito();

    ProjetoAtual m_projeto;
    QString m_versao;
    QString m_tituloBase;
    QString m_tituloGuardado;
    QTreeWidget *m_painel = nullptr;
    QTabWidget *m_pageControl = nullptr;
    QStackedWidget *m_centro = nullptr;
    QWidget *m_panel2 = nullptr;
    QMenu *m_popup = nullptr;
    QMenuBar *m_menu = nullptr;
    QLabel *m_stVersao = nullptr;
    QLabel *m_stPerito = nullptr;
    QLabel *m_stSite = nullptr;
    bool m_peritoFalhou = false;
    // closed tab pages waiting for their deferred delete
    QList<QPointer<QWidget>> m_descartadas;
};
