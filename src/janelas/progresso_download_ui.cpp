#include "janelas/progresso_download_ui.h"

#include "base/download.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <limits>

namespace {

// A bar holds int positions: files beyond 2 GB are shown in kilobytes.
int escala(qint64 total) { return total > std::numeric_limits<int>::max() ? 1024 : 1; }

void posiciona(QProgressBar *barra, qint64 aBaixar, qint64 baixados)
{
    const int e = escala(aBaixar);
    if (aBaixar > 0) barra->setMaximum(int(aBaixar / e));
    barra->setValue(int(qMin(baixados / e, qint64(barra->maximum()))));
}

}

void ligaProgresso(Download &download, QProgressBar *barra, QLabel *status)
{
    QPointer<QProgressBar> b(barra);
    QPointer<QLabel> s(status);
    Download *d = &download;
    download.aoStatus = [b, s, d](Download::Razao razao, qint64 aBaixar, qint64 baixados) {
        if (!b || !s) return;
        switch (razao) {
        case Download::Razao::Conectou:
            b->setValue(b->minimum());
            break;
        case Download::Razao::LeuBloco:
            posiciona(b, aBaixar, baixados);
            break;
        case Download::Razao::Fechou:
            switch (d->estado()) {
            case Download::Estado::Baixando:
                s->setText(QStringLiteral("Download Finalizado com Sucesso"));
                // position and maximum 0: an empty bar (a Qt bar with maximum 0 would spin)
                b->setRange(0, 1);
                b->setValue(0);
                break;
            case Download::Estado::Parado:
                b->setValue(b->minimum());
                s->setText(QStringLiteral("Download Encerrado..."));
                break;
            case Download::Estado::Pausado:
                s->setText(QStringLiteral("Download Pausado..."));
                break;
            }
            break;
        }
    };
    download.aoMonitor = [b, s](const Download::Monitor &m) {
        if (!b || !s) return;
        posiciona(b, m.aBaixar, m.baixados);
        s->setText(textoMonitor(m));
    };
}
