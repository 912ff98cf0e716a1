#pragma once
#include "janelas/janelas_ui.h"

#include <QUrl>
#include <functional>

class Download;
class QLabel;
class QProgressBar;

// Seams of the update window: starting the installer as a process of its own,
// ending the program after it, and handing the site to the browser.
using IniciadorPrograma = std::function<bool(const QString &programa)>;
using EncerramentoPrograma = std::function<void(int codigo)>;
using AbridorEndereco = std::function<bool(const QUrl &endereco)>;
void defineIniciadorPrograma(IniciadorPrograma iniciador);
void defineEncerramentoPrograma(EncerramentoPrograma encerra);
void defineAbridorEndereco(AbridorEndereco abridor);

namespace textosAtualizador {
inline const QString ADMINISTRADOR = QStringLiteral(" EXECUTE O APLICATIVO COMO ADMINISTRADOR ! ");
inline const QString FECHANDO = QStringLiteral("o sistema será fechado para atualização");
inline const QString NAO_VERIFICADA = QStringLiteral(
    "A atualização baixada não pôde ser verificada e foi apagada; nada foi instalado.\n"
    "Tente novamente mais tarde ou baixe a nova versão no site oficial.");
inline const QString CAPTION = QStringLiteral("Atualização de Versão");
}

// Shows the installed version beside the one offered on the download site and,
// on request, downloads the installer, checks it against the site's hash,
// starts it and ends the program.
class TFAtualizador : public JanelaFilha {
    Q_OBJECT
public:
    // pastaPrograma: the folder of the executable whose version is shown.
    explicit TFAtualizador(QWidget *parent = nullptr, const QString &pastaPrograma = QString());

    void aoMostrar() override;
    // Reads the installed version and downloads the version file.
    void Versao1();
    void btnDownloadClick();
    void btnSiteClick();

private:
    // Into `tabs`, from the site's `caminho`, with this window's progress display.
    void preparaDownload(Download &d, const QString &arquivo, const QString &caminho);

    QString m_pastaPrograma;
    QString m_hash;   // of the installer, from the version file just downloaded
    QLabel *m_atual = nullptr;
    QLabel *m_disponivel = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_barra = nullptr;
};
